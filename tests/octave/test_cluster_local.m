function test_cluster_local()
  % rbfcluster(N, ...): N worker processes on this machine give the bits of
  % one call, rbfgradient's G and F each, on their first call and kept for
  % the next; a worker killed while the job runs is named ('lost', as a
  % host) and its chunks done by the others, with the same bits; a plug-in
  % whose split does not pay here (rbfgram) or that splits nothing
  % (rbfeval) is one call; a refused call raises the plug-in's identifier,
  % and counts, plug-ins and declarations rbfcluster cannot take its own
  % (inputs split together of other widths too);
  % names with quotes, $ and backticks reach no shell; the job's files are
  % this user's alone; the workers end with their session, even a killed
  % one, leaving nothing behind, and a dead session's folder is removed.
  job = cluster_job(31, 5, 700, 20000, 650.5, 1.7);
  [w, C, X] = deal(job.w, job.C, job.X);
  one_call = job.f;
  rbfcluster('stop');
  before = leftovers();

  [f, faults] = rbfcluster(3, 'rbfevalpoints', w, C, X, 650.5, 1.7, 'Chunks', 11);
  assert_same_bits_each(f, one_call, 'rbfcluster over 3 local workers');
  if ~isempty(faults)
    error('faults with healthy local workers: %s', faults(1).message);
  end
  % rbfgradient: G and F joined, each with one call's bits; FAULTS after
  % both; G alone when F is not asked for.
  [G, F, faults] = rbfcluster(3, 'rbfgradient', w, C, X, 650.5, 1.7, 'Chunks', 11);
  assert_same_bits_each(G, job.G, 'rbfcluster(3, ''rbfgradient'', ...): G');
  assert_same_bits_each(F, job.F, 'rbfcluster(3, ''rbfgradient'', ...): F');
  if ~isstruct(faults) || ~isempty(faults)
    error('rbfgradient over healthy local workers: expected no faults as the third output');
  end
  G = rbfcluster(2, 'rbfgradient', w, C, X, 650.5, 1.7);
  assert_same_bits_each(G, job.G, 'rbfcluster(2, ''rbfgradient'', ...), G alone');
  K = rbfcluster(4, 'rbfgram', C(:, 1:200), X(:, 1:500), 1.7);
  assert_same_bits_each(K, rbfgram(C(:, 1:200), X(:, 1:500), 1.7), 'rbfcluster(4, ''rbfgram'', ...)');
  f = rbfcluster(3, 'rbfeval', w, C, X(:, 5), 650.5, 1.7);
  assert_same_bits_each(f, rbfeval(w, C, X(:, 5), 650.5, 1.7), 'rbfcluster(3, ''rbfeval'', ...)');
  % Kept: the same workers take the next call.
  kept = workers_of(getpid());
  f = rbfcluster(3, 'rbfevalpoints', w, C, X, 650.5, 1.7, 'Chunks', 11);
  assert_same_bits_each(f, one_call, 'rbfcluster over 3 kept local workers');
  if numel(kept) ~= 3 || ~isequal(sort(kept), sort(workers_of(getpid())))
    error('expected the 3 workers kept between calls; got %s, then %s', mat2str(kept), ...
          mat2str(workers_of(getpid())));
  end

  % Counts, options and plug-ins refused, each naming what it takes.
  bad_calls = {
    {[2 3], 'rbfevalpoints'},               'rbfcluster:invalidHosts',  'a 1x2 double'
    {1e9, 'rbfevalpoints'},                 'rbfcluster:invalidHosts',  sprintf('at most %d', 2 * nproc())
    {2 * nproc() + 1, 'rbfevalpoints'},     'rbfcluster:invalidHosts',  sprintf('at most %d', 2 * nproc())
    {2, 'rbfevalpoints', 'Chunks', 1e9},    'rbfcluster:invalidOption', 'from 1 to 4096'
    {2, 'rbfevalpoints', 'Chunks', 4097},   'rbfcluster:invalidOption', 'from 1 to 4096'
  };
  for k = 1:rows(bad_calls)
    [target, plugin, options] = deal(bad_calls{k, 1}{1}, bad_calls{k, 1}{2}, bad_calls{k, 1}(3:end));
    assert_refused(bad_calls{k, 2:3}, @() rbfcluster(target, plugin, w, C, X, 650.5, 1.7, options{:}));
  end
  assert_refused('rbfcluster:invalidPlugin', 'rbfinfo.decl', @() rbfcluster(2, 'rbfinfo', 1));
  % A complex X passes the plug-in's check on no columns (an empty complex
  % array is real in Octave): the plug-in itself refuses it, before any
  % worker has its columns.
  assert_refused('rbfevalpoints:invalidType', 'complex', ...
                 @() rbfcluster(3, 'rbfevalpoints', w, C, complex(X, 0), 650.5, 1.7));
  if ~isempty(setdiff(workers_of(getpid()), kept))
    error('a refused count started workers');
  end
  job_files_private(w, C, X);

  % A worker killed by a watcher as soon as it exists: workers live only
  % during the call, each gets chunks until the job is done (40 chunks for
  % 3), so the kill lands while the job runs.
  killed_jobs = {
    'rbfevalpoints', {one_call}
    'rbfgradient',   {job.G, job.F}
  };
  for k = 1:rows(killed_jobs)
    [plugin, expected] = killed_jobs{k, :};
    rbfcluster('stop');   % so that the call starts its workers
    watcher = sprintf(['sh -c ''for i in $(seq 3000); do p=$(pgrep -P %d -f "[r]bfcluster..worker" | head -1); ' ...
                       '[ -n "$p" ] && { kill -9 $p; exit 0; }; sleep 0.02; done'' >/dev/null 2>&1 &'], getpid());
    system(watcher);
    warned = warning('off', 'rbfcluster:lost');
    results = cell(1, numel(expected));
    [results{:}, faults] = rbfcluster(3, plugin, w, C, X, 650.5, 1.7, 'Chunks', 40);
    warning(warned);
    for r = 1:numel(expected)
      assert_same_bits_each(results{r}, expected{r}, sprintf('%s over local workers, one killed: result %d', plugin, r));
    end
    if numel(faults) ~= 1 || ~strcmp(faults.reason, 'lost') || isempty(regexp(faults.host, '^local worker \d$', 'once'))
      error('%s: expected one fault, "lost" on a local worker; got %d: %s', plugin, numel(faults), ...
            strjoin(arrayfun(@(x) [x.reason ' on ' x.host], faults, 'UniformOutput', false), ', '));
    end
  end

  try
    rbfcluster(3, 'rbfevalpoints', w, C, X(1:4, :), 650.5, 1.7);
    error('a call the plug-in refuses was taken');
  catch err
    if ~strcmp(err.identifier, 'rbfevalpoints:dimensionMismatch')
      error('expected rbfevalpoints:dimensionMismatch; got %s: %s', err.identifier, err.message);
    end
  end
  rbfcluster('stop');
  after = leftovers();
  if ~isempty(setdiff(after, before))
    error('left behind: %s', strjoin(setdiff(after, before), ', '));
  end
  odd_names(job);
  split_together();
  every_declared_split();
  session_killed();
end

function every_declared_split()
  % Every declared plug-in whose split pays here, over 2 workers, gives one
  % call's bits in each of its results: its valid call with the split
  % inputs' columns repeated, so that the chunks cut them; and the same
  % inputs as arrays of three dimensions (d x 8 x 5c), whose columns the
  % plug-ins take as those of the matrix.
  for decl = plugin_declarations()
    if isempty(decl.split) || ~isequal(decl.split_local_pays, true)
      continue;
    end
    for shape = {'a matrix', 'an array'}
      args = decl.example;
      for k = find(ismember({decl.inputs.name}, decl.split))
        args{k} = repmat(args{k}, 1, 40) .* (1 + (0:40 * columns(args{k}) - 1) / 97);
        if strcmp(shape{1}, 'an array')
          args{k} = reshape(args{k}, rows(args{k}), 8, []);
        end
      end
      outputs = numel(decl.outputs);
      wanted = every_result(decl.name, args, outputs);
      got = cell(1, outputs);
      [got{:}] = rbfcluster(2, decl.name, args{:}, 'Chunks', 5);
      for r = 1:outputs
        assert_same_bits_each(got{r}, wanted{r}, sprintf('%s over 2 workers, split inputs as %s, result %d', ...
                                                         decl.name, shape{1}, r));
      end
    end
  end
  rbfcluster('stop');
end

function split_together()
  % Inputs split together must agree in their columns: a copy of the
  % plug-ins whose rbfgram declaration splits A and B together refuses
  % A and B of other widths, naming both, before any worker is used.
  base = tempname();
  mkdir(base);
  cleanup = onCleanup(@() remove_tree(base));
  run_shell(sprintf('cp -R %s/. %s', shell_word(fileparts(which('rbfcluster'))), shell_word(base)));
  declaration = fullfile(base, 'rbfgram.decl');
  text = regexprep(fileread(declaration), 'RBF_SPLIT\(B\)', 'RBF_SPLIT(A, B)');
  if isempty(strfind(text, 'RBF_SPLIT(A, B)'))
    error('rbfgram.decl has no RBF_SPLIT(B) to change');
  end
  fid = fopen(declaration, 'w');
  fputs(fid, text);
  fclose(fid);
  code = ['try, rbfcluster(2, ''rbfgram'', zeros(2, 3), zeros(2, 4), 1); exit(2); catch err, ' ...
          'disp(err.message); exit(3 * ~(strcmp(err.identifier, ''rbfcluster:invalidArguments'') ' ...
          '&& ~isempty(regexp(err.message, ''A has 3 columns and B 4'', ''once'')))); end'];
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  [status, output] = system(sprintf('%s --norc --no-history --quiet --path %s --eval %s 2>&1', shell_word(octave), ...
                                    shell_word(base), shell_word(code)));
  if status ~= 0
    error('inputs split together with 3 and 4 columns: expected rbfcluster:invalidArguments naming A and B (status %d): %s', ...
          status, output);
  end
end

function pids = workers_of(parent)
  [~, text] = system(sprintf('pgrep -P %d -f "[r]bfcluster..worker"', parent));
  pids = str2double(strsplit(strtrim(text), '\n'));
  pids = pids(~isnan(pids));
end

function job_files_private(w, C, X)
  % Every folder and file of a job, seen while it runs, is this user's
  % alone: folders 0700, files 0600. A watcher lists them with their modes
  % until the call has ended; the call is repeated until the watcher saw a
  % file (which proves it looked while the job ran).
  log = [tempname() '.modes'];
  done = [log '.done'];
  cleanup = onCleanup(@() delete_files({log, done}));
  for attempt = 1:20
    system(sprintf(['sh -c ''while [ ! -e "$1" ]; do find /dev/shm/rbfcluster-%d-* -printf "%%m %%y %%p\\n" ' ...
                    '>>"$2" 2>/dev/null; done'' sh %s %s &'], getpid(), shell_word(done), shell_word(log)));
    f = rbfcluster(3, 'rbfevalpoints', w, C, [X X X], 650.5, 1.7, 'Chunks', 300);
    fclose(fopen(done, 'w'));
    pause(0.2);
    seen = strsplit(strtrim(fileread(log)), "\n");
    delete(done);
    if any(~cellfun(@isempty, regexp(seen, '^\d+ f ')))
      break;
    end
  end
  if ~any(~cellfun(@isempty, regexp(seen, '^\d+ f ')))
    error('the watcher never saw a job''s files in 20 calls: the check proves nothing');
  end
  open = unique(seen(cellfun(@isempty, regexp(seen, '^(700 d|600 f) '))));
  if ~isempty(open)
    error('%d job files or folders readable by others, e.g. %s', numel(open), strjoin(open(1:min(3, end)), '; '));
  end
end

function odd_names(job)
  % The plug-ins in a folder, and TMPDIR, named with quotes, $ and command
  % substitutions: a session there gives one call's bits over 2 workers,
  % and no command in the names runs (no X, no Y appears where the session
  % runs), nor does any file appear there (a worker's octave-workspace).
  base = tempname();
  odd = 'a b''c"d $HOME $(touch X) `touch Y`;e';
  plugins = fullfile(base, odd);
  temporary = fullfile(base, ['tmp ' odd]);
  here = fullfile(base, 'here');
  cellfun(@mkdir, {plugins, temporary, here});
  cleanup = onCleanup(@() remove_tree(base));
  source = fileparts(which('rbfcluster'));
  run_shell(sprintf('cp -R %s/. %s', shell_word(source), shell_word(plugins)));   % copyfile quotes no name
  save('-binary', fullfile(base, 'job.bin'), 'job');
  code = ['job = load(getenv(''RBF_JOB'')).job; ' ...
          'f = rbfcluster(2, ''rbfevalpoints'', job.w, job.C, job.X, job.count, job.sigma); ' ...
          'ok = isequal(typecast(f, ''uint64''), typecast(rbfevalpoints(job.w, job.C, job.X, job.count, job.sigma), ''uint64'')); ' ...
          'found = which(''rbfevalpoints''); exit(2 * ~ok + 3 * ~strncmp(found, getenv(''RBF_PLUGINS''), numel(getenv(''RBF_PLUGINS''))));'];
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  [status, output] = system(sprintf(['cd %s && RBF_JOB=%s RBF_PLUGINS=%s TMPDIR=%s %s --norc --no-history ' ...
                                     '--quiet --path %s --eval %s 2>&1'], shell_word(here), ...
                                    shell_word(fullfile(base, 'job.bin')), shell_word(plugins), ...
                                    shell_word(temporary), shell_word(octave), shell_word(plugins), ...
                                    shell_word(code)));
  if status ~= 0
    error('rbfcluster(2, ...) from a folder named %s: status %d (2: other bits, 3: other plug-ins): %s', ...
          odd, status, output);
  end
  made = [glob(fullfile(base, '*', 'X')); glob(fullfile(base, '*', 'Y')); glob(fullfile(here, '*'))];
  if ~isempty(made)
    error('files made from the folder''s name or by the workers: %s', strjoin(made', ', '));
  end
end

function session_killed()
  % A session killed (SIGKILL) with its workers kept: they see it gone and
  % end, removing its folder; a folder of a session gone without that
  % (its workers killed too) is removed by the next pool made. Workers
  % ended by SIGTERM leave no octave-workspace where the session runs.
  here = tempname();
  mkdir(here);
  cleanup = onCleanup(@() remove_tree(here));
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  % A call first, each of its 9 chunks one column: every worker takes one
  % at once, so all three are past their start (a signal during Octave's
  % start may be lost) when the session says it is ready.
  code = ['f = rbfcluster(3, ''rbfevalpoints'', 1, 0, 1:9, 1, 1); ' ...
          'fclose(fopen(''ready'', ''w'')); pause(600);'];
  session = system(sprintf('cd %s && exec %s --norc --no-history --quiet --path %s --eval %s', shell_word(here), ...
                           shell_word(octave), shell_word(fileparts(which('rbfcluster'))), shell_word(code)), ...
                   false, 'async');
  wait_for(@() glob(fullfile(here, 'ready')), 1, 'the session''s first call');
  delete(fullfile(here, 'ready'));
  workers = wait_for(@() workers_of(session), 3, 'the session''s 3 workers');
  folders = glob(sprintf('/dev/shm/rbfcluster-%d-*', session));
  if numel(folders) ~= 1
    error('expected one folder of the session; got %d', numel(folders));
  end
  kill(workers(1), 15);
  wait_for(@() workers_of(session), 2, 'a worker ended by SIGTERM');
  kill(session, 9);
  waitpid(session);
  wait_for(@() workers(arrayfun(@(p) running(p), workers)), 0, 'the workers'' end after their session''s');
  if exist(folders{1}, 'dir')
    error('the killed session''s folder %s is left', folders{1});
  end
  if ~isempty(glob(fullfile(here, '*')))
    error('files left where the session ran: %s', strjoin(glob(fullfile(here, '*'))', ', '));
  end
  % A dead session's folder, its workers gone too: a pid above the
  % system's largest, which no process has (a pid that has just ended may
  % be another process's already on a busy machine).
  gone = str2double(fileread('/proc/sys/kernel/pid_max')) + 1;
  namespace = regexp(readlink('/proc/self/ns/pid'), '\[(\d+)\]', 'tokens', 'once'){1};
  stale = sprintf('/dev/shm/rbfcluster-%d-n%s-stale', gone, namespace);
  % One of another pid namespace (a session there, sharing /dev/shm, is no
  % pid here): kept.
  foreign = sprintf('/dev/shm/rbfcluster-%d-n1-foreign', gone);
  mkdir(foreign);
  mkdir(stale);
  fclose(fopen(fullfile(stale, 'shared.bin'), 'w'));
  rbfcluster('start', 2);
  rbfcluster('stop');
  kept_foreign = exist(foreign, 'dir');
  remove_tree(foreign);
  if ~kept_foreign
    error('a folder of another pid namespace was removed as a dead session''s');
  end
  if exist(stale, 'dir')
    remove_tree(stale);
    error('the folder of a session gone was not removed by the next pool');
  end
end

function yes = running(pid)
  % Alive and not a zombie waiting for a parent that does not reap it.
  [status, state] = system(sprintf('ps -o stat= -p %d', pid));
  yes = status == 0 && isempty(strfind(state, 'Z'));
end

function found = wait_for(list, count, what)
  % A deadline long enough for a machine under any load.
  % (LIST answers the processes or files found.)
  started = time();
  found = list();
  while numel(found) ~= count
    if time() - started > 60
      error('%s: expected %d within 60 s; got %d', what, count, numel(found));
    end
    pause(0.05);
    found = list();
  end
end

function word = shell_word(text)
  word = ['''' strrep(text, '''', '''\'''''), ''''];
end

function delete_files(files)
  for k = 1:numel(files)
    if exist(files{k}, 'file')
      delete(files{k});
    end
  end
end

function found = leftovers()
  % This session's worker processes and its workers' folders (another
  % session's, a test run beside this one, are its own).
  [~, pids] = system(sprintf('pgrep -P %d -f "[r]bfcluster..worker"', getpid()));
  found = [strsplit(strtrim(pids), '\n'), ...
           cellstr(ls_names(glob(fullfile('/dev/shm', sprintf('rbfcluster-%d-*', getpid())))))'];
  found = found(~cellfun(@isempty, found));
end

function names = ls_names(list)
  names = char(list);
  if isempty(names)
    names = '';
  end
end
