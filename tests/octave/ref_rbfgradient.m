function [G, F] = ref_rbfgradient(weights, centers, X, count, sigma)
  % The plain loops at each column of X in turn: each term t = w_i * k_i
  % enters F, and t times each coordinate's difference enters that
  % coordinate's sum, one rounded operation at a time.
  d = rows(centers);
  n = min(ref_count(count), columns(centers));
  sigma = double(sigma(1));
  G = zeros(d, columns(X));
  F = zeros(1, columns(X));
  for j = 1:columns(X)
    x = X(:, j);
    s = zeros(d, 1);
    f = 0;
    for i = 1:n
      t = weights(i) * ref_kernel(centers(:, i), x, d, sigma);
      f = f + t;
      for r = 1:d
        s(r) = s(r) + t * (centers(r, i) - x(r));
      end
    end
    F(j) = f;
    if n >= 1
      for r = 1:d
        G(r, j) = 2 * ((s(r) / sigma) / sigma);
      end
    end
  end
end
