function f = ref_rbfevalpoints(weights, centers, X, count, sigma)
  % The plain loop at each column of X in turn.
  f = zeros(1, columns(X));
  for j = 1:columns(X)
    f(j) = ref_rbfeval(weights, centers, X(:, j), count, sigma);
  end
end
