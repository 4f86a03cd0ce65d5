% rbfevalpoints over many points: one call here against the same points cut
% into column chunks over parcellfun's local workers (octave-parallel),
% measured in turn in the same run, best of a few. The bits must agree.
pkg load parallel
randn('seed', 3);
d = 8; n = 2000; m = 80000; s = 2;
C = randn(d, n); w = randn(n, 1); X = randn(d, m);
f = rbfevalpoints(w, C, X(:, 1:10), n, s);  % loads the plug-in, not timed
printf('| workers | chunks | ms | speedup over one call |\n|---|---|---|---|\n');
one_s = Inf;
for r = 1:3
  t = tic; one = rbfevalpoints(w, C, X, n, s); one_s = min(one_s, toc(t));
end
printf('| 1 (one call) | 1 | %.0f | 1.00 |\n', 1e3 * one_s);
for workers = [2 4]
  parts = mat2cell(X, d, repmat(m / workers, 1, workers));
  best = Inf;
  for r = 1:3
    t = tic;
    chunks = parcellfun(workers, @(P) rbfevalpoints(w, C, P, n, s), parts, ...
                        'UniformOutput', false, 'VerboseLevel', 0);
    best = min(best, toc(t));
  end
  if ~isequal(typecast(cell2mat(chunks), 'uint64'), typecast(one, 'uint64'))
    error('the chunks over %d workers differ from one call', workers);
  end
  printf('| %d | %d | %.0f | %.2f |\n', workers, workers, 1e3 * best, one_s / best);
end
