function worker = start_worker(id, folder, plugin_dir)
  % Local worker ID, an Octave session started without crash dumps, which
  % works in FOLDER. Every name (the folders, Octave's own path) reaches it
  % through its environment or quoted as one word: the shell parses none.
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  code = ['crash_dumps_octave_core(false); sigterm_dumps_octave_core(false); ' ...
          'sighup_dumps_octave_core(false); addpath(getenv(''RBFCLUSTER_HELPER'')); rbfcluster(''worker'');'];
  stale = fullfile(folder, sprintf('w%d', id));
  if exist(stale, 'file')
    delete(stale);   % a command left for a worker of this number that was ended
  end
  names = {'RBFCLUSTER_HELPER', 'RBFCLUSTER_PLUGINS', 'RBFCLUSTER_FOLDER', 'RBFCLUSTER_WORKER', ...
           'RBFCLUSTER_PARENT'};
  values = {fileparts(fileparts(mfilename('fullpath'))), plugin_dir, folder, sprintf('%d', id), ...
            sprintf('%d', getpid())};
  mask = umask(77);
  unwind_protect
    cellfun(@setenv, names, values);
    pid = system(sprintf('exec %s --norc --no-history --quiet --eval %s </dev/null', shell_quote(octave), ...
                         shell_quote(code)), false, 'async');
  unwind_protect_cleanup
    cellfun(@unsetenv, names);
    umask(mask);
  end_unwind_protect
  if pid <= 0
    error('rbfcluster:connect', 'local worker %d: could not start %s', id, octave);
  end
  worker = struct('host', sprintf('local worker %d', id), 'connection', id, 'plugins', {{}}, 'pid', pid);
end
