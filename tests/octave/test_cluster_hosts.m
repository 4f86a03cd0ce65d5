function test_cluster_hosts()
  % rbfcluster over six simulated machines (network, host name, mounts and
  % processes of their own, cluster_host.sh) on a bridge inside this test's
  % own network namespace (tests/build/in_private_network.sh): the
  % addresses exist only in there. Servers run as nobody, without TLS.
  % Machine 4 sees no plug-ins; machine 5's server runs with glibc told the
  % CPU has no FMA (its libm exp is then the other variant, as on a CPU of
  % another kind); machine 6 serves an older build (plug-ins without a
  % build identity, as every build before identities). Checks: the bits of
  % one local call over 3 hosts; a host without the plug-ins, one that does
  % not resolve, one whose packets vanish at connect (bounded, and Ctrl-C
  % taken), and hosts of another exp or build are named and dropped with
  % the bits unchanged; bad host lists and options are refused naming the
  % argument; a session killed mid-job and a link dropped mid-job are each
  % named and the job ends on the others with the same bits; rbfgradient's
  % G and F joined alike, and its probe telling the other exp; the servers
  % started, the firewall loaded and reloaded and a server stopped by
  % doc/scale-out.md's own commands. Host names
  % carry this run's host name, so that the servers' pid files
  % (/tmp/.octave-<host>.pid) are this run's alone; every machine ends when
  % the test ends, or after `lifetime` seconds in any case.
  skip_without_package('parallel');
  skip_where_server_aborts();
  lifetime = 600;   % a backstop beyond ctest's time limit
  script = fullfile(fileparts(mfilename('fullpath')), '..', 'build', 'cluster_host.sh');
  run_id = gethostname();   % this run's own (in_private_network.sh)
  names = arrayfun(@(k) sprintf('%sh%d', run_id, k), 1:6, 'UniformOutput', false);
  served = served_plugin_folder('nobody');
  older = fullfile(served, 'older-build');
  mkdir(older);
  copyfile(fullfile(served, '*.mex'), older);
  delete(fullfile(older, 'rbfinfo.mex'));  % a build from before rbfinfo said its identity
  system(sprintf('chmod -R a+rX ''%s''', older));
  views = struct('cover', {'', '', '', 'empty', '', older}, ...
                 'env', {'', '', '', '', 'GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA', ''});
  here = pwd();
  machines = [];
  unwind_protect
    machines = simulated_machines(script, run_id, names, served, lifetime, views);
    cd(served);    % the servers' sessions start in the client's folder
    % A host whose packets vanish: its name resolves to an address whose
    % link-layer address nobody has, so its SYNs go unanswered.
    silent = [run_id 'silent'];
    fid = fopen(fullfile(served, 'hosts'), 'a');
    fprintf(fid, '10.77.0.99 %s\n', silent);
    fclose(fid);
    run_shell(sprintf('ip neigh replace 10.77.0.99 lladdr 02:00:00:00:00:99 dev %sbr nud permanent', run_id));
    firewall(script, machines(1:3), [run_id 'out'], run_id, served);

    job = cluster_job(20, 8, 1500, 30000, 1400.5, 2.5);
    [w, C, X] = deal(job.w, job.C, job.X);
    one_call = job.f;

    % Three hosts: the same bits, nothing dropped.
    [f, faults] = rbfcluster(names(1:3), 'rbfevalpoints', w, C, X, 1400.5, 2.5, 'Chunks', 7);
    assert_same_bits_each(f, one_call, 'rbfcluster over 3 hosts');
    if ~isempty(faults)
      error('faults on a healthy cluster: %s', faults(1).message);
    end
    % rbfgradient: G and F joined, each with one call's bits, FAULTS third.
    [G, F, faults] = rbfcluster(names(1:3), 'rbfgradient', w, C, X, 1400.5, 2.5, 'Chunks', 7);
    assert_same_bits_each(G, job.G, 'rbfgradient over 3 hosts: G');
    assert_same_bits_each(F, job.F, 'rbfgradient over 3 hosts: F');
    if ~isstruct(faults) || ~isempty(faults)
      error('rbfgradient on a healthy cluster: expected no faults as the third output');
    end
    % rbfgram split over the columns of B: the same bits as one call.
    K = rbfcluster(names(1:3), 'rbfgram', C(:, 1:300), X(:, 1:900), 2.5, 'Chunks', 5);
    assert_same_bits_each(K, rbfgram(C(:, 1:300), X(:, 1:900), 2.5), 'rbfgram over 3 hosts');

    % A host that does not find the plug-in is named: it raises, or it is
    % dropped and the job done on the other.
    assert_refused('rbfcluster:noplugin', names{4}, ...
                   @() rbfcluster(names([1 4]), 'rbfevalpoints', w, C, X, 1400.5, 2.5, 'OnFault', 'error'));
    warned = warning('off', 'rbfcluster:noplugin');
    [f, faults] = rbfcluster(names([4 1]), 'rbfevalpoints', w, C, X, 1400.5, 2.5);
    warning(warned);
    assert_same_bits_each(f, one_call, 'rbfcluster without the host lacking the plug-in');
    expect_fault(faults, names{4}, 'noplugin');
    % A host no connection reaches (its name resolves nowhere) is named.
    nowhere = [run_id 'nowhere'];
    assert_refused('rbfcluster:connect', nowhere, ...
                   @() rbfcluster({nowhere}, 'rbfevalpoints', w, C, X, 1400.5, 2.5));
    % A host whose packets vanish: bounded by ConnectTimeout (pconnect alone
    % would wait minutes for TCP and then say 'connect'), and Ctrl-C taken
    % while it waits.
    assert_refused('rbfcluster:timeout', silent, ...
                   @() rbfcluster({silent}, 'rbfevalpoints', w, C, X, 1400.5, 2.5, 'ConnectTimeout', 2));
    interrupt_connect(silent);

    % Another exp (glibc's exp without FMA) and an older build: named and
    % dropped, the bits unchanged; or raised with OnFault 'error'. Under
    % the correctly rounded exp the CPU changes nothing: that host is kept.
    identity = fileread(fullfile(served, 'build-identity.txt'));
    [~, cpu] = system('grep -m1 -ow fma /proc/cpuinfo');
    other_exp = isempty(strfind(identity, 'exp: correctly_rounded')) && ~isempty(strtrim(cpu));
    warned = warning('off', 'rbfcluster:otherbits');
    [f, faults] = rbfcluster(names([5 1 6]), 'rbfevalpoints', w, C, X, 1400.5, 2.5);
    [K, gram_faults] = rbfcluster(names([6 5 2]), 'rbfgram', C(:, 1:300), X(:, 1:900), 2.5);
    [G, F, gradient_faults] = rbfcluster(names([1 5 6]), 'rbfgradient', w, C, X, 1400.5, 2.5);
    warning(warned);
    assert_same_bits_each(G, job.G, 'rbfgradient beside hosts of another exp and build: G');
    assert_same_bits_each(F, job.F, 'rbfgradient beside hosts of another exp and build: F');
    assert_same_bits_each(f, one_call, 'rbfcluster beside hosts of another exp and build');
    assert_same_bits_each(K, rbfgram(C(:, 1:300), X(:, 1:900), 2.5), 'rbfgram beside hosts of another exp and build');
    if other_exp
      expect_faults(faults, names([5 6]), {'otherbits', 'otherbits'}, {'other bits', 'another build'});
      expect_faults(gram_faults, names([6 5]), {'otherbits', 'otherbits'}, {'another build', 'other bits'});
      expect_faults(gradient_faults, names([5 6]), {'otherbits', 'otherbits'}, {'other bits', 'another build'});
      assert_refused('rbfcluster:otherbits', names{5}, ...
                     @() rbfcluster(names([1 5]), 'rbfevalpoints', w, C, X, 1400.5, 2.5, 'OnFault', 'error'));
    else
      fprintf('a host of another exp: skipped, %s\n', ...
              ifelse_text(isempty(strtrim(cpu)), 'this CPU has no FMA (glibc already takes its exp without FMA)', ...
                          'the correctly rounded exp gives the same bits on every CPU: that host is kept'));
      expect_faults(faults, names(6), {'otherbits'}, {'another build'});
      expect_faults(gradient_faults, names(6), {'otherbits'}, {'another build'});
    end
    assert_refused('rbfcluster:otherbits', names{6}, ...
                   @() rbfcluster(names([1 6]), 'rbfgram', C(:, 1:30), X(:, 1:90), 2.5, 'OnFault', 'error'));

    % Lists of hosts and options it cannot take, refused naming the argument.
    bad_calls = {
      {names([1 2 1])},                        'rbfcluster:invalidHosts', 'HOSTS{3}'
      {{names{1}, 42}},                        'rbfcluster:invalidHosts', 'HOSTS{2}'
      {42.5},                                  'rbfcluster:invalidHosts', 'HOSTS'
      {struct('a', 1)},                        'rbfcluster:invalidHosts', 'HOSTS'
      {{'h1; rm -rf /'}},                      'rbfcluster:invalidHosts', 'HOSTS{1}'
      {names(1), 'ChunkTimeout', 'abc'},       'rbfcluster:invalidOption', 'ChunkTimeout'
      {names(1), 'ConnectTimeout', -1},        'rbfcluster:invalidOption', 'ConnectTimeout'
      {names(1), 'Chunks', 2.5},               'rbfcluster:invalidOption', 'Chunks'
      {names(1), 'OnFault', 'ignore'},         'rbfcluster:invalidOption', 'OnFault'
      {names(1), 'Chunk', 4},                  'rbfcluster:invalidOption', 'Chunk'
      {names(1), 'ChunkTimeout'},              'rbfcluster:invalidOption', 'pairs'
    };
    for k = 1:rows(bad_calls)
      args = bad_calls{k, 1};
      assert_refused(bad_calls{k, 2:3}, ...
                     @() rbfcluster(args{1}, 'rbfevalpoints', w, C, X, 1400.5, 2.5, args{2:end}));
    end

    % A call the plug-in refuses is refused here, with its own identifier.
    assert_refused('rbfevalpoints:dimensionMismatch', 'X', ...
                   @() rbfcluster(names(1:3), 'rbfevalpoints', w, C, X(1:7, :), 1400.5, 2.5));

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
    stop_recipe(script, machines(1), names{1}, served, job);
  unwind_protect_cleanup
    cd(here);
    stop_machines(script, machines, served, run_id);
  end_unwind_protect
  for k = 1:numel(names)
    if exist(sprintf('/tmp/.octave-%s.pid', names{k}), 'file') || exist(sprintf('/proc/%d', machines(k)), 'dir') ...
       || ~isempty(glob(sprintf('/tmp/octave_error-%s[._]*', names{k})))
      error('machine %s is still there after the test', names{k});
    end
  end
end

function firewall(script, machines, outsider_name, run_id, served)
  % The nftables table of doc/scale-out.md and its load command, taken from
  % there as they stand, with this cluster's addresses in the set (the
  % client, 10.77.0.1, and the servers, 10.77.0.11-16), loaded on the given
  % machines: first with a machine outside the cluster (10.77.0.50) in the
  % set too, which then reaches their port 12502; then edited without it
  % and loaded again, after which it reaches neither port and the table
  % holds each rule once (replaced, not added to). The rest of the test
  % then runs through it.
  if system('command -v nft >/dev/null') ~= 0
    fprintf('the firewall rule: skipped, nft not found (bash scripts/install-deps.sh nftables)\n');
    return;
  end
  table = recipe_block('rbfcluster.nft');
  cluster = '10.77.0.1, 10.77.0.11, 10.77.0.12, 10.77.0.13, 10.77.0.14, 10.77.0.15, 10.77.0.16';
  with_outsider = regexprep(table, 'elements = \{[^}]*\}', ['elements = { ' cluster ', 10.77.0.50 }']);
  edited = regexprep(table, 'elements = \{[^}]*\}', ['elements = { ' cluster ' }']);
  if strcmp(edited, table) || isempty(strfind(edited, cluster))
    error('the table of doc/scale-out.md has no "elements = { ... }" to put the addresses in');
  end
  outsider = str2double(run_shell(sprintf('''%s'' outsider %s 10.77.0.50/24 %sbr 600', script, ...
                                          outsider_name, run_id)));
  reaches = @(k, port) system(sprintf('''%s'' reaches %d 10.77.0.%d %d', script, outsider, 10 + k, port)) == 0;
  for k = 1:numel(machines)
    if ~reaches(k, 12502)
      error('the machine outside reaches no server before the firewall: its refusal would prove nothing');
    end
  end
  load = @(k) system(sprintf('''%s'' run %d %s %s', script, machines(k), shell_word(served), ...
                             shell_word(recipe_block('load'))));
  write_file(fullfile(served, 'rbfcluster.nft'), with_outsider);
  if load(1) ~= 0
    fprintf('the firewall rule: skipped, nft cannot load a table here (no nf_tables in this kernel?)\n');
    return;
  end
  for k = 2:numel(machines)
    if load(k) ~= 0
      error('the load command of doc/scale-out.md failed on machine %d', k);
    end
  end
  if ~reaches(1, 12502)
    error('the machine outside, in the set, does not reach the server through the firewall');
  end
  write_file(fullfile(served, 'rbfcluster.nft'), edited);
  for k = 1:numel(machines)
    if load(k) ~= 0
      error('the load command of doc/scale-out.md failed on machine %d after the edit', k);
    end
  end
  rules = run_shell(sprintf('''%s'' run %d / %s', script, machines(1), ...
                            shell_word('nft list table inet rbfcluster | grep -c dport')));
  if str2double(rules) ~= 2
    error('after the reload the table holds %s rules on the ports; expected 2 (added to, not replaced?)', ...
          strtrim(rules));
  end
  % All at once: each that is dropped waits out the probe's 5 s.
  tries = '';
  for k = 1:numel(machines)
    for port = [12502 12501]
      tries = [tries sprintf('(''%s'' reaches %d 10.77.0.%d %d && echo "port %d of server %d") & ', ...
                             script, outsider, 10 + k, port, port, k)];
    end
  end
  [~, reached] = system([tries 'wait']);
  if ~isempty(strtrim(reached))
    error('a machine taken out of the set reaches, through the reloaded firewall: %s', strtrim(reached));
  end
end

function stop_recipe(script, machine, name, served, job)
  % doc/scale-out.md's stop block, as it stands there, on a server with a
  % connected session: no process of its user is left, nor its pid file,
  % and the kept link is lost.
  links = rbfcluster('connect', {name});
  stop = strrep(recipe_block('stop'), 'user=rbfserver', 'user=nobody');
  run_shell(sprintf('''%s'' run %d %s %s', script, machine, shell_word(served), shell_word(stop)));
  % (Zombies aside: the machine's first process, a sleep, reaps nothing.)
  [status, left] = system(sprintf('''%s'' run %d / %s', script, machine, ...
                                  shell_word('ps -u nobody -o stat=,pid=,args= | grep -v "^Z"')));
  if status == 0
    error('the stop block of doc/scale-out.md left processes on %s: %s', name, left);
  end
  if exist(sprintf('/tmp/.octave-%s.pid', name), 'file')
    error('the stop block of doc/scale-out.md left the pid file of %s', name);
  end
  warned = warning('off', 'rbfcluster:lost');
  assert_refused('rbfcluster:lost', name, ...
                 @() rbfcluster(links, 'rbfevalpoints', job.w, job.C, job.X, job.count, job.sigma));
  warning(warned);
  rbfcluster('close', links);
end

function write_file(file, text)
  fid = fopen(file, 'w');
  fputs(fid, text);
  fclose(fid);
end

function word = shell_word(text)
  word = ['''' strrep(text, '''', '''\'''''), ''''];
end

function interrupt_connect(silent)
  % A session of its own waits at the connect to the silent host with a
  % limit of 200 s and is sent SIGINT once its probe of the port runs; it
  % must end long before that limit, leaving no probe behind.
  code = sprintf(['pkg load parallel; rbfcluster({''%s''}, ''rbfevalpoints'', 1, zeros(2, 1), ' ...
                  'zeros(2, 3), 1, 1, ''ConnectTimeout'', 200);'], silent);
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  session = system(sprintf('exec ''%s'' --norc --no-history --quiet --path ''%s'' --eval "%s" >/dev/null 2>&1', ...
                           octave, fileparts(which('rbfcluster')), code), false, 'async');
  probe = sprintf('pgrep -f "^timeout 200 bash -c .*%s"', silent);
  unwind_protect
    started = time();
    while system([probe ' >/dev/null']) ~= 0
      if time() - started > 120 || waitpid(session, WNOHANG()) == session
        error('the session never reached the connect to %s', silent);
      end
      pause(0.05);
    end
    kill(session, 2);
    sent = time();
    while waitpid(session, WNOHANG()) ~= session
      if time() - sent > 100
        error('Ctrl-C did not stop the connect to %s within 100 s (its limit was 200 s)', silent);
      end
      pause(0.05);
    end
    session = 0;
    for attempt = 1:100
      if system([probe ' >/dev/null']) ~= 0
        break;
      end
      pause(0.05);
    end
    if system([probe ' >/dev/null']) == 0
      error('the probe of %s outlived the interrupted session', silent);
    end
  unwind_protect_cleanup
    if session > 0
      kill(session, 9);
    end
  end_unwind_protect
end

function text = ifelse_text(condition, yes, no)
  if condition
    text = yes;
  else
    text = no;
  end
end

function expect_faults(faults, hosts, reasons, words)
  % The faults, in order, each on its host, for its reason, its message
  % holding its words.
  ok = numel(faults) == numel(hosts);
  for k = 1:numel(hosts) * ok
    ok = ok && strcmp(faults(k).host, hosts{k}) && strcmp(faults(k).reason, reasons{k}) ...
         && ~isempty(strfind(faults(k).message, words{k}));
  end
  if ~ok
    error('expected %s; got %s', strjoin(strcat(reasons, {' on '}, hosts, {' ('}, words, {')'}), ', '), ...
          describe(faults));
  end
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
