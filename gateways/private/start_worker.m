function worker = start_worker(id, folder, plugin_dir)
  % Local worker ID, an Octave session started without crash dumps, which
  % works in FOLDER. It is started by popen2, without a shell: its commands
  % come through its standard input, its answers go out through its
  % standard output, and every name (the folders, Octave's own path)
  % reaches it through its environment or as one argument of its own.
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  code = ['crash_dumps_octave_core(false); sigterm_dumps_octave_core(false); ' ...
          'sighup_dumps_octave_core(false); addpath(getenv(''RBFCLUSTER_HELPER'')); rbfcluster(''worker'');'];
  names = {'RBFCLUSTER_HELPER', 'RBFCLUSTER_PLUGINS', 'RBFCLUSTER_FOLDER'};
  values = {fileparts(fileparts(mfilename('fullpath'))), plugin_dir, folder};
  mask = umask(77);
  unwind_protect
    cellfun(@setenv, names, values);
    [input, output, pid] = popen2(octave, {'--norc', '--no-history', '--quiet', '--eval', code});
  unwind_protect_cleanup
    cellfun(@unsetenv, names);
    umask(mask);
  end_unwind_protect
  if pid <= 0
    error('rbfcluster:connect', 'local worker %d: could not start %s', id, octave);
  end
  % This session's ends of the pipes are closed in every process it starts
  % later (other workers, system()), so that this session's end, however
  % it ends, closes the worker's input and the worker sees it.
  fcntl(input, F_SETFD(), 1);    % FD_CLOEXEC
  fcntl(output, F_SETFD(), 1);
  worker = struct('host', sprintf('local worker %d', id), 'connection', id, 'plugins', {{}}, 'pid', pid, ...
                  'input', input, 'output', output, 'pending', '');
end
