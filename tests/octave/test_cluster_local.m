function test_cluster_local()
  % rbfcluster(N, ...): N worker processes on this machine give the bits of
  % one call; a worker killed while the job runs is named ('lost', as a
  % host) and its chunks done by the others, with the same bits; a plug-in
  % whose split does not pay here (rbfgram) is one call; a refused call
  % raises the plug-in's identifier; nothing is left behind.
  rand('seed', 31); randn('seed', 31);
  C = random_values(5, 700, 0);
  w = random_values(1, 700, 0);
  X = random_values(5, 20000, 0.002);
  X(:, 7) = C(:, 2);
  one_call = rbfevalpoints(w, C, X, 650.5, 1.7);
  if nnz(isfinite(one_call) & one_call ~= 0) < numel(one_call) / 2
    error('the points gave mostly NaN, infinite or zero values');
  end
  before = leftovers();

  [f, faults] = rbfcluster(3, 'rbfevalpoints', w, C, X, 650.5, 1.7, 'Chunks', 11);
  assert_same_bits_each(f, one_call, 'rbfcluster over 3 local workers');
  if ~isempty(faults)
    error('faults with healthy local workers: %s', faults(1).message);
  end
  K = rbfcluster(4, 'rbfgram', C(:, 1:200), X(:, 1:500), 1.7);
  assert_same_bits_each(K, rbfgram(C(:, 1:200), X(:, 1:500), 1.7), 'rbfcluster(4, ''rbfgram'', ...)');

  % A worker killed by a watcher as soon as it exists: workers live only
  % during the call, each gets chunks until the job is done (40 chunks for
  % 3), so the kill lands while the job runs.
  watcher = sprintf(['sh -c ''for i in $(seq 3000); do p=$(pgrep -P %d -f "[r]bfcluster..worker" | head -1); ' ...
                     '[ -n "$p" ] && { kill -9 $p; exit 0; }; sleep 0.02; done'' >/dev/null 2>&1 &'], getpid());
  system(watcher);
  warned = warning('off', 'rbfcluster:lost');
  [f, faults] = rbfcluster(3, 'rbfevalpoints', w, C, X, 650.5, 1.7, 'Chunks', 40);
  warning(warned);
  assert_same_bits_each(f, one_call, 'rbfcluster over local workers, one killed');
  if numel(faults) ~= 1 || ~strcmp(faults.reason, 'lost') || isempty(regexp(faults.host, '^local worker \d$', 'once'))
    error('expected one fault, "lost" on a local worker; got %d: %s', numel(faults), ...
          strjoin(arrayfun(@(x) [x.reason ' on ' x.host], faults, 'UniformOutput', false), ', '));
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
  % This session's worker processes and the workers' folders.
  [~, pids] = system(sprintf('pgrep -P %d -f "[r]bfcluster..worker"', getpid()));
  found = [strsplit(strtrim(pids), '\n'), ...
           cellstr(ls_names(glob(fullfile('/dev/shm', 'rbfcluster-*'))))];
  found = found(~cellfun(@isempty, found));
end

function names = ls_names(list)
  names = char(list);
  if isempty(names)
    names = '';
  end
end
