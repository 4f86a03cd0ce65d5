function f = ref_rbfeval(weights, centers, x, count, sigma)
  d = rows(centers);
  n = min(ref_count(count), columns(centers));
  sigma = double(sigma(1));
  f = 0;
  for i = 1:n
    f = f + ref_kernel(centers(:, i), x, d, sigma) * weights(i);
  end
end
