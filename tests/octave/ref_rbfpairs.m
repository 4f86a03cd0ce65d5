function K = ref_rbfpairs(X, Y, sigma)
  % The plain loop: each entry the kernel of a column of X and the same
  % column of Y, X's first.
  d = rows(X);
  K = zeros(1, columns(X));
  for j = 1:columns(X)
    K(j) = ref_kernel(X(:, j), Y(:, j), d, sigma(1));
  end
end
