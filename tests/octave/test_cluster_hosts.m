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
  skip_without_package('parallel');
  lifetime = 150;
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
    % job finished on the others. Kept links, so the fault lands mid-job.
    faults_of = {'lost', 'timeout'};
    for trial = 1:2
      links = rbfcluster('connect', names(1:3));
      victim = names{trial + 1};
      if trial == 1
        fault = sprintf('''%s'' kill-sessions %d', script, machines(2));
      else
        fault = sprintf('''%s'' drop-link %s', script, names{3});
      end
      system(sprintf('(sleep 0.4; %s) >/dev/null 2>&1 &', fault));
      warned = warning('off', ['rbfcluster:' faults_of{trial}]);
      [f, faults] = rbfcluster(links, 'rbfevalpoints', w, C, [X X X], 1400.5, 2.5, ...
                                          'Chunks', 24, 'ChunkTimeout', 3);
      warning(warned);
      rbfcluster('close', links);
      assert_same_bits_each(f, [one_call one_call one_call], ...
                            sprintf('rbfcluster after a fault on %s', victim));
      expect_fault(faults, victim, faults_of{trial});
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
