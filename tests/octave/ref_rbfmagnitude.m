function r = ref_rbfmagnitude(weights, centers, count, sigma)
  d = rows(centers);
  n = ref_count(count);
  sigma = double(sigma(1));
  total = 0;
  for i = 1:n
    for j = 1:n
      kv = ref_kernel(centers(:, i), centers(:, j), d, sigma);
      total = total + kv * (weights(i) * weights(j));
    end
  end
  r = sqrt(total);
end
