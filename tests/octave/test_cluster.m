function test_cluster()
  % Points split across a cluster of octave-parallel's servers give the same
  % bits as one call. One server is started here, and the only address ever
  % connected to is the loopback address 127.0.0.1. pconnect reaches servers
  % on octave-parallel's ports only (12502 for commands, 12501 for data), so
  % those are the ports. ctest runs this in a network namespace of its own
  % (tests/build/in_private_network.sh), where only the loopback interface exists:
  % the server runs without TLS, which this package build offers no key tool
  % for, and takes commands from anyone who reaches it, so it must be
  % reachable from nowhere else, and under a host name of its own, so that
  % the server's pid file /tmp/.octave-<host>.pid is this run's alone. It
  % lives for at most `lifetime` seconds: it is stopped when the test ends,
  % and a watchdog started beside it stops it in any case.
  skip_without_package('parallel');
  skip_where_server_aborts();
  lifetime = 600;   % a backstop beyond ctest's time limit
  server = '/usr/libexec/octave-pserver';  % where Debian's octave-parallel puts it
  if ~exist(server, 'file')
    error('%s not found: the cluster server of octave-parallel is missing', server);
  end
  pidfile = sprintf('/tmp/.octave-%s.pid', gethostname());
  if exist(pidfile, 'file')
    error('%s exists: a cluster server already runs on this machine', pidfile);
  end
  % The server refuses to run as root; it then runs as nobody, and its
  % sessions work in a copy of the plug-ins that nobody can read.
  here = pwd();
  as_user = '';
  served = fileparts(which('rbfevalpoints'));
  if getuid() == 0
    as_user = 'setpriv --reuid=nobody --regid=nogroup --clear-groups ';
    served = served_plugin_folder('nobody');
    copied = onCleanup(@() remove_tree(served));
  end
  cd(served);
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  [status, output] = system(sprintf('%s%s --octave-binary=%s --no-auth', as_user, server, octave));
  if status ~= 0
    error('the cluster server did not start: %s', output);
  end
  pid = wait_for_pid(pidfile);
  watchdog = sprintf(['sh -c ''t=0; while [ $t -lt %d ] && grep -qs octave-pserver /proc/%d/cmdline; ' ...
                      'do sleep 1; t=$((t+1)); done; grep -qs octave-pserver /proc/%d/cmdline && kill %d'' ' ...
                      '>/dev/null 2>&1 &'], lifetime, pid, pid, pid);
  system(watchdog);
  sockets = [];
  unwind_protect
    % The server takes the client's current folder as its own when that
    % folder exists there: from the plug-ins' folder, its sessions find them.
    sockets = pconnect({'127.0.0.1'}, struct('use_tls', false));
    network_set(sockets, 'nlocaljobs', 2);

    rand('seed', 8); randn('seed', 8);
    C = random_values(4, 80, 0.01);
    w = random_values(1, 80, 0.01);
    X = random_values(4, 2500, 0.01);
    X(:, 9) = C(:, 2);
    parts = mat2cell(X, rows(X), [600 900 1 999]);
    remote = netcellfun(sockets(2), @(P) rbfevalpoints(w, C, P, 80, 1.1), parts, ...
                        'UniformOutput', false);
    one_call = rbfevalpoints(w, C, X, 80, 1.1);
    assert_same_bits_each(cell2mat(remote), one_call, 'rbfevalpoints over a loopback cluster server');
    if nnz(isfinite(one_call) & one_call ~= 0) < numel(one_call) / 2
      error('the points gave mostly NaN, infinite or zero values');
    end
  unwind_protect_cleanup
    if ~isempty(sockets)
      sclose(sockets);
    end
    cd(here);
    kill(pid, 15);
  end_unwind_protect
end

function pid = wait_for_pid(pidfile)
  % The server writes its process id once it listens.
  % A deadline long enough for a machine under any load.
  started = time();
  while time() - started < 60
    if exist(pidfile, 'file')
      pid = str2double(fileread(pidfile));
      if pid > 0
        return;
      end
    end
    pause(0.05);
  end
  error('the cluster server wrote no %s within 60 s', pidfile);
end
