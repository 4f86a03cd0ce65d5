function test_cluster_hosts()
  % rbfevalpoints_cluster over four simulated machines (network, host name,
  % mounts and processes of their own, cluster_host.sh) on a bridge inside
  % this test's own network namespace (tests/build/in_private_network.sh):
  % the addresses exist only in there. Servers run as nobody, without TLS.
  % Checks: the bits of one local call over 3 hosts; a host without the
  % plug-ins is named; a session killed mid-job and a link dropped mid-job
  % are each named and the job ends on the others with the same bits.
  % Host names carry this process's id, so that the servers' pid files
  % (/tmp/.octave-<host>.pid) are this run's alone; every machine ends when
  % the test ends, or after `lifetime` seconds in any case.
  pkg load parallel
  lifetime = 150;
  script = fullfile(fileparts(mfilename('fullpath')), '..', 'build', 'cluster_host.sh');
  run_id = sprintf('rbf%d', getpid());
  names = arrayfun(@(k) sprintf('%sh%d', run_id, k), 1:4, 'UniformOutput', false);
  served = served_plugin_folder('nobody');
  here = pwd();
  machines = [];
  unwind_protect
    % Every machine must resolve every name: a hosts file of this test's own,
    % over /etc/hosts in its own mount namespace.
    hosts_file = fullfile(served, 'hosts');
    text = sprintf('%s\n10.77.0.1 %s\n', fileread('/etc/hosts'), gethostname());
    for k = 1:4
      text = [text sprintf('10.77.0.%d %s\n', 10 + k, names{k})];
    end
    write_file(hosts_file, text);
    shell(sprintf('mount --bind ''%s'' /etc/hosts', hosts_file));
    shell(sprintf('''%s'' bridge %sbr 10.77.0.1/24', script, run_id));
    cd(served);    % the servers' sessions start in the client's folder
    for k = 1:4
      hide = '';
      if k == 4
        hide = served;   % the fourth machine sees an empty folder there
      end
      machines(k) = str2double(shell(sprintf('''%s'' start %s 10.77.0.%d/24 %sbr %d nobody %s', ...
                                             script, names{k}, 10 + k, run_id, lifetime, hide)));
    end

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
    [f, faults] = rbfevalpoints_cluster(names(1:3), w, C, X, 1400.5, 2.5, 'Chunks', 7);
    assert_same_bits_each(f, one_call, 'rbfevalpoints_cluster over 3 hosts');
    if ~isempty(faults)
      error('faults on a healthy cluster: %s', faults(1).message);
    end

    % A host that does not find the plug-in is named.
    expect_error(@() rbfevalpoints_cluster(names([1 4]), w, C, X, 1400.5, 2.5), ...
                 'rbfevalpoints_cluster:noplugin', names{4});
    % A call the plug-in refuses is refused here, with its own identifier.
    expect_error(@() rbfevalpoints_cluster(names(1:3), w, C, X(1:7, :), 1400.5, 2.5), ...
                 'rbfevalpoints:dimensionMismatch', 'X');

    % A session killed and a link dropped while the job runs: named, and the
    % job finished on the others. Kept links, so the fault lands mid-job.
    faults_of = {'lost', 'timeout'};
    for trial = 1:2
      links = rbfevalpoints_cluster('connect', names(1:3));
      victim = names{trial + 1};
      if trial == 1
        fault = sprintf('''%s'' kill-sessions %d', script, machines(2));
      else
        fault = sprintf('''%s'' drop-link %s', script, names{3});
      end
      shell(sprintf('(sleep 0.4; %s) >/dev/null 2>&1 &', fault));
      warned = warning('off', ['rbfevalpoints_cluster:' faults_of{trial}]);
      [f, faults] = rbfevalpoints_cluster(links, w, C, [X X X], 1400.5, 2.5, ...
                                          'Chunks', 24, 'ChunkTimeout', 3);
      warning(warned);
      rbfevalpoints_cluster('close', links);
      assert_same_bits_each(f, [one_call one_call one_call], ...
                            sprintf('rbfevalpoints_cluster after a fault on %s', victim));
      if numel(faults) ~= 1 || ~strcmp(faults.host, victim) || ~strcmp(faults.reason, faults_of{trial})
        error('expected one fault, "%s" on %s; got %s', faults_of{trial}, victim, describe(faults));
      end
    end
  unwind_protect_cleanup
    cd(here);
    for k = find(machines > 0)
      system(sprintf('''%s'' stop %d', script, machines(k)));
    end
    system('umount /etc/hosts 2>/dev/null');
    remove_tree(served);
    system(sprintf('rm -f /tmp/.octave-%sh*.pid /tmp/octave_error-%sh*.log', run_id, run_id));
  end_unwind_protect
  for k = 1:4
    if exist(sprintf('/tmp/.octave-%s.pid', names{k}), 'file') || exist(sprintf('/proc/%d', machines(k)), 'dir')
      error('machine %s is still there after the test', names{k});
    end
  end
end

function output = shell(command)
  [status, output] = system(command);
  if status ~= 0
    error('%s failed (%d): %s', command, status, output);
  end
end

function write_file(name, text)
  fid = fopen(name, 'w');
  fputs(fid, text);
  fclose(fid);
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

function text = describe(faults)
  text = strjoin(arrayfun(@(x) sprintf('%s on %s (%s)', x.reason, x.host, x.message), faults, ...
                          'UniformOutput', false), '; ');
  if isempty(text)
    text = 'none';
  end
end
