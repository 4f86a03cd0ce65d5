function [w, C, X, count, sigma, context] = random_expansion_call(trial, max_rows, max_points)
  % The arguments of a random call of a plug-in over many points
  % (weights, centers, X, count, sigma): up to max_rows rows, up to 24
  % centers with spare columns, up to max_points points with one on a
  % center, specials in every argument on two trials in three, and on
  % every fourth trial a count that is a fraction, negative, NaN or beyond
  % int32. context names the call for a failure's message.
  counts = [2.5, -1, NaN, 3e9, Inf, -Inf, 0, 2^31 - 1];
  d = randi([0, max_rows]);
  N = randi([0, 24]);
  m = randi([0, max_points]);
  p = 0.03 * (mod(trial, 3) > 0);
  C = random_values(d, N, p);
  if mod(trial, 4) == 0
    count = counts(randi(numel(counts)));
  else
    count = random_count(N);
  end
  n = min(ref_count(count), N);
  w = random_values(max(n, 0) + randi([0, 2]), 1, p);
  if mod(trial, 2)
    w = w.';
  end
  X = random_values(d, m, p);
  if m > 0 && n > 0 && d > 0
    X(:, randi(m)) = C(:, randi(n));  % a point on a center: kernel value 1
  end
  sigma = random_sigma();
  context = sprintf('trial %d, d = %d, N = %d, m = %d, count = %g, sigma = %g', trial, d, N, m, count, sigma);
end
