% rbfcluster(N, ...) on this machine against one call, measured in turn in
% the same run (best of 3), the bits checked each time: rbfevalpoints and
% rbfgradient (G and F), whose results are small beside their work, over N
% local worker processes, kept between calls (the first call of each N,
% which starts them, shown apart), and the fixed cost of a call over 12
% kept workers (a call of 48 points);
% and for rbfgram, whose result is as large as its work, one call against
% the least a split over N workers costs: its share of the work plus
% moving the result through memory files once (raw doubles written and
% read in /dev/shm, as the workers do), which rbfcluster(N, 'rbfgram', ...) therefore does
% not pay: it makes one call.
randn('seed', 4);
d = 8; n = 2000; m = 200000; s = 2;
C = randn(d, n); w = randn(n, 1); X = randn(d, m);
[~, cores] = system('nproc');
[~, load_before] = system('cat /proc/loadavg');
info = rbfinfo(0);
workers = [4 8 12];
% Each plug-in split, with the number of its results asked for: all of them.
split = {'rbfevalpoints', 1; 'rbfgradient', 2};
for p = 1:rows(split)
  [plugin, results] = split{p, :};
  one = cell(1, results);
  [one{:}] = feval(plugin, w, C, X(:, 1:10), n, s);  % loads the plug-in, not timed
  printf('%s, exp %s, d = %d, %d centers x %d points, %d results (%s cores, load %s)\n', ...
         plugin, info.exp, d, n, m, results, strtrim(cores), strtrim(load_before));
  printf('| workers | first call s (starts them) | kept s | speedup over one call (kept) |\n|---|---|---|---|\n');
  best = Inf(1, numel(workers) + 1);
  first = zeros(1, numel(workers));
  for r = 1:3
    t = tic; [one{:}] = feval(plugin, w, C, X, n, s); best(1) = min(best(1), toc(t));
    for k = 1:numel(workers)
      if r == 1
        rbfcluster('stop');
      end
      got = cell(1, results);
      t = tic; [got{:}, faults] = rbfcluster(workers(k), plugin, w, C, X, n, s);
      if r == 1
        first(k) = toc(t);
      else
        best(k + 1) = min(best(k + 1), toc(t));
      end
      same = cellfun(@(a, b) isequal(typecast(a(:), 'uint64'), typecast(b(:), 'uint64')), got, one);
      if ~isempty(faults) || ~all(same)
        error('rbfcluster over %d local workers differs from one call of %s', workers(k), plugin);
      end
    end
  end
  printf('| 1 (one call) | | %.3f | 1.00 |\n', best(1));
  for k = 1:numel(workers)
    printf('| %d | %.3f | %.3f | %.2f |\n', workers(k), first(k), best(k + 1), best(1) / best(k + 1));
  end
  printf('\n');
end
% The fixed cost of a call over 12 kept workers: a call of 48 points,
% whose work is nothing beside it, the median of 40, with the default
% chunks (2 a worker) and with one chunk a worker.
tiny = X(:, 1:48);
one = rbfevalpoints(w, C, tiny, n, s);
rbfcluster('start', 12);
fixed = zeros(2, 40);
for r = 1:columns(fixed)
  for k = 1:rows(fixed)
    options = {{}, {'Chunks', 12}}{k};
    t = tic; f = rbfcluster(12, 'rbfevalpoints', w, C, tiny, n, s, options{:}); fixed(k, r) = toc(t);
    if ~isequal(typecast(f, 'uint64'), typecast(one, 'uint64'))
      error('rbfcluster(12, ...) on 48 points differs from one call');
    end
  end
end
printf(['rbfcluster(12, ''rbfevalpoints'', ...) on 48 points, kept workers, median of %d calls: ' ...
        '%.1f ms (the default, 24 chunks), %.1f ms (''Chunks'', 12)\n'], ...
       columns(fixed), 1e3 * median(fixed(1, :)), 1e3 * median(fixed(2, :)));
rbfcluster('stop');
[~, load_after] = system('cat /proc/loadavg');
printf('load after: %s\n', strtrim(load_after));

A = randn(d, 6000);
K = rbfgram(A(:, 1:10), A(:, 1:10), s);
gram_best = Inf(1, 3);
folder = tempname('/dev/shm');
mkdir(folder);
for r = 1:2
  t = tic; K = rbfgram(A, A, s); gram_best(1) = min(gram_best(1), toc(t));
  t = tic;
  fid = fopen(fullfile(folder, 'K.bin'), 'w'); fwrite(fid, K, 'double'); fclose(fid);
  fid = fopen(fullfile(folder, 'K.bin'), 'r'); moved = fread(fid, size(K), 'double'); fclose(fid);
  gram_best(2) = min(gram_best(2), toc(t));
  t = tic; G = rbfcluster(8, 'rbfgram', A, A, s); gram_best(3) = min(gram_best(3), toc(t));
  if ~isequal(typecast(G(:), 'uint64'), typecast(K(:), 'uint64'))
    error('rbfcluster(8, ''rbfgram'', ...) differs from one call');
  end
end
confirm_recursive_rmdir(false);
rmdir(folder, 's');
printf('\nrbfgram(A, A), d = %d, 6000 x 6000: one call %.2f s; moving its result once %.2f s, so a split over 8 workers costs at least %.2f s (%.2f times one call); rbfcluster(8, ...) %.2f s\n', ...
       d, gram_best(1), gram_best(2), gram_best(1) / 8 + gram_best(2), ...
       (gram_best(1) / 8 + gram_best(2)) / gram_best(1), gram_best(3));
