function v = random_values(m, n, special_rate)
  % An m x n matrix of randn values with specials mixed in at special_rate:
  % NaN, infinities, signed zeros, subnormals, huge and tiny values.
  specials = [NaN, Inf, -Inf, 0, -0, 4.9e-324, -4.9e-324, 2.2e-308, 1e-170, ...
              1e154, -1e154, 1e300, realmax];
  v = randn(m, n);
  mask = rand(m, n) < special_rate;
  v(mask) = specials(randi(numel(specials), nnz(mask), 1));
end
