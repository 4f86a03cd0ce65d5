function test_cluster_hosts()
  % rbfcluster over four simulated machines (network, host name,
  % mounts and processes of their own, cluster_host.sh) on a bridge inside
  % this test's own network namespace (tests/build/in_private_network.sh):
  % the addresses exist only in there. Servers run as nobody, without TLS.
  % Checks: the bits of one local call over 3 hosts; a host without the
  % plug-ins and one that cannot be reached are named; a session killed mid-job and a link dropped mid-job
  % are each named and the job ends on the others with the same bits.
  % Host names carry this run's host name, so that the servers' pid files
  % (/tmp/.octave-<host>.pid) are this run's alone; every machine ends when
  % the test ends, or after `lifetime` seconds in any case.
  pkg load parallel
  lifetime = 600;   % a backstop beyond ctest's time limit
  script = fullfile(fileparts(mfilename('fullpath')), '..', 'build', 'cluster_host.sh');
  run_id = gethostname();   % this run's own (in_private_network.sh)
  names = arrayfun(@(k) sprintf('%sh%d', run_id, k), 1:4, 'UniformOutput', false);
  served = served_plugin_folder('nobody');
  here = pwd();
  machines = [];
  unwind_protect
    machines = simulated_machines(script, run_id, names, served, lifetime, 4);
    cd(served);    % the servers' sessions start in the client's folder

    rand('seed', 20); randn('seed', 20);
    C = random_values(8, 1500, 0);
    w = random_values(1, 1500, 0);
    X = random_values(8, 30000, 0.002);
    X(:, 11) = C(:, 3);
    one_call = rbfevalpoints(w, C, X, 1400.5, 2.5);
    if nnz(isfinite(one_call) & one_call ~= 0) < numel(one_call) / 2
      error('the points gave mostly NaN, infinite or zero values');
    end

    % Three hosts: the same bits, nothing dropped.
    [f, faults] = rbfcluster(names(1:3), 'rbfevalpoints', w, C, X, 1400.5, 2.5, 'Chunks', 7);
    assert_same_bits_each(f, one_call, 'rbfcluster over 3 hosts');
    if ~isempty(faults)
      error('faults on a healthy cluster: %s', faults(1).message);
    end
    % rbfgram split over the columns of B: the same bits as one call.
    K = rbfcluster(names(1:3), 'rbfgram', C(:, 1:300), X(:, 1:900), 2.5, 'Chunks', 5);
    assert_same_bits_each(K, rbfgram(C(:, 1:300), X(:, 1:900), 2.5), 'rbfgram over 3 hosts');

    % A host that does not find the plug-in is named: it raises, or it is
    % dropped and the job done on the other.
    expect_error(@() rbfcluster(names([1 4]), 'rbfevalpoints', w, C, X, 1400.5, 2.5, 'OnFault', 'error'), ...
                 'rbfcluster:noplugin', names{4});
    warned = warning('off', 'rbfcluster:noplugin');
    [f, faults] = rbfcluster(names([4 1]), 'rbfevalpoints', w, C, X, 1400.5, 2.5);
    warning(warned);
    assert_same_bits_each(f, one_call, 'rbfcluster without the host lacking the plug-in');
    expect_fault(faults, names{4}, 'noplugin');
    % A host no connection reaches (its name resolves nowhere) is named.
    nowhere = [run_id 'nowhere'];
    expect_error(@() rbfcluster({nowhere}, 'rbfevalpoints', w, C, X, 1400.5, 2.5), ...
                 'rbfcluster:connect', nowhere);
    % A call the plug-in refuses is refused here, with its own identifier.
    expect_error(@() rbfcluster(names(1:3), 'rbfevalpoints', w, C, X(1:7, :), 1400.5, 2.5), ...
                 'rbfevalpoints:dimensionMismatch', 'X');

    % A session killed and a link dropped while the job runs: named, and the
    % job finished on the others with the same bits. The victim's sessions
    % are held (SIGSTOP) before the job, so that its chunk waits there
    % unanswered however fast the other hosts are, and the fault comes once
    % the job's data has reached the held session (wait-unread): it lands
    % mid-job on any machine under any load. The data sent to the held
    % session stays within its sockets' buffers (small centers and chunks).
    % The dropped link's session is released after the drop: over a working
    % link its answer would come long before ChunkTimeout.
    Cs = C(:, 1:200);
    ws = w(1:200);
    small_call = rbfevalpoints(ws, Cs, X, 200, 2.5);
    chunks = 60;
    job_bytes = 8 * (numel(ws) + numel(Cs) + rows(X) * floor(columns(X) / chunks));
    faults_of = {'lost', 'timeout'};
    chunk_limits = [120, 5];   % a killed session is seen at once, a dropped link only by the limit
    for trial = 1:2
      links = rbfcluster('connect', names(1:3));
      victim = trial + 1;
      on_victim = @(action) sprintf('''%s'' %s %d', script, action, machines(victim));
      if trial == 1
        fault = on_victim('kill-sessions');
      else
        fault = sprintf('''%s'' drop-link %s', script, names{victim});
      end
      run_shell(on_victim('hold-sessions'));
      system(sprintf('(%s %d 120 && %s; %s) >/dev/null 2>&1 &', on_victim('wait-unread'), job_bytes, ...
                     fault, on_victim('release-sessions')));
      warned = warning('off', ['rbfcluster:' faults_of{trial}]);
      [f, faults] = rbfcluster(links, 'rbfevalpoints', ws, Cs, X, 200, 2.5, ...
                               'Chunks', chunks, 'ChunkTimeout', chunk_limits(trial));
      warning(warned);
      rbfcluster('close', links);
      assert_same_bits_each(f, small_call, sprintf('rbfcluster after a fault on %s', names{victim}));
      expect_fault(faults, names{victim}, faults_of{trial});
    end
  unwind_protect_cleanup
    cd(here);
    stop_machines(script, machines, served, run_id);
  end_unwind_protect
  for k = 1:4
    if exist(sprintf('/tmp/.octave-%s.pid', names{k}), 'file') || exist(sprintf('/proc/%d', machines(k)), 'dir') ...
       || ~isempty(glob(sprintf('/tmp/octave_error-%s[._]*', names{k})))
      error('machine %s is still there after the test', names{k});
    end
  end
end

function run_shell(command)
  [status, output] = system(command);
  if status ~= 0
    error('%s failed (%d): %s', command, status, output);
  end
end

function expect_error(call, identifier, named)
  try
    f = call();
  catch err
    if ~strcmp(err.identifier, identifier) || isempty(strfind(err.message, named))
      error('expected %s naming "%s"; got %s: %s', identifier, named, err.identifier, err.message);
    end
    return;
  end
  error('expected %s naming "%s"; the call succeeded', identifier, named);
end

function expect_fault(faults, host, reason)
  if numel(faults) ~= 1 || ~strcmp(faults.host, host) || ~strcmp(faults.reason, reason)
    error('expected one fault, "%s" on %s; got %s', reason, host, describe(faults));
  end
end

function text = describe(faults)
  text = strjoin(arrayfun(@(x) sprintf('%s on %s (%s)', x.reason, x.host, x.message), faults, ...
                          'UniformOutput', false), '; ');
  if isempty(text)
    text = 'none';
  end
end
