function test_cluster_local()
  % rbfcluster(N, ...): N worker processes on this machine give the bits of
  % one call, rbfgradient's G and F each; a worker killed while the job
  % runs is named ('lost', as a host) and its chunks done by the others,
  % with the same bits; a plug-in whose split does not pay here (rbfgram)
  % is one call; a refused call raises the plug-in's identifier; nothing is
  % left behind.
  job = cluster_job(31, 5, 700, 20000, 650.5, 1.7);
  [w, C, X] = deal(job.w, job.C, job.X);
  one_call = job.f;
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

  % A worker killed by a watcher as soon as it exists: workers live only
  % during the call, each gets chunks until the job is done (40 chunks for
  % 3), so the kill lands while the job runs.
  killed_jobs = {
    'rbfevalpoints', {one_call}
    'rbfgradient',   {job.G, job.F}
  };
  for k = 1:rows(killed_jobs)
    [plugin, expected] = killed_jobs{k, :};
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
  after = leftovers();
  if ~isempty(setdiff(after, before))
    error('left behind: %s', strjoin(setdiff(after, before), ', '));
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
