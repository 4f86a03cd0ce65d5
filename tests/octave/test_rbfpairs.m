function test_rbfpairs()
  % Every entry is rbfpair's for that pair of columns, bit for bit; shapes
  % around the lane widths and blocks, and the underflow boundary.
  rand('seed', 23); randn('seed', 23);
  assert_same_bits_each(rbfpairs([0 1; 0 0], [3 1; 4 2], 5), [exp(-1), rbfpair([1; 0], [1; 2], 5)], ...
                        'worked example');
  K = rbfpairs(zeros(3, 0), zeros(3, 0), 1);
  if ~(isa(K, 'double') && isequal(size(K), [1 0]))
    error('no columns: expected a 1x0 double, got %s %s', class(K), mat2str(size(K)));
  end
  assert_same_bits_each(rbfpairs(zeros(0, 3), zeros(0, 3), 2), ones(1, 3), 'no rows: every entry 1');

  numbers = 0; compared = 0;
  for trial = 1:120
    d = mod(trial, 41);
    m = randi([0, 70]);
    p = 0.03 * (mod(trial, 3) > 0);
    X = random_values(d, m, p);
    Y = random_values(d, m, p);
    if m > 0
      Y(:, randi(m)) = X(:, randi(m));
    end
    sigma = random_sigma();
    if mod(trial, 4) == 1
      sigma = int32(sigma) + 1;
    end
    K = rbfpairs(X, Y, sigma);
    s = double(sigma(1));
    context = sprintf('trial %d, d = %d, m = %d', trial, d, m);
    for j = 1:m
      assert_same_bits_each(K(j), rbfpair(X(:, j), Y(:, j), s), sprintf('%s, column %d', context, j));
    end
    numbers = numbers + sum(~isnan(K));
    compared = compared + m;
  end
  assert_mostly_numbers(numbers, compared, 'rbfpairs against rbfpair');

  for m = [1 7 8 9 16 17 33 100]
    for d = [1 2 3 8 13 40]
      X = random_values(d, m, 0.01);
      Y = X + random_values(d, m, 0) / 10;
      for sigma = sqrt(2 * d ./ [4000, 745, 1])
        assert_same_bits_each(rbfpairs(X, Y, sigma), ref_rbfpairs(X, Y, sigma), ...
                              sprintf('blocks: d = %d, m = %d, sigma = %g', d, m, sigma));
      end
    end
  end

  assert_refused('rbfpairs:dimensionMismatch', {'''Y'' must have 4 columns', '''X''', 'got 3 columns'}, ...
                 @rbfpairs, randn(2, 4), randn(2, 3), 1);
  assert_refused('rbfpairs:dimensionMismatch', {'''Y'' must have 2 rows', 'got 3 rows'}, ...
                 @rbfpairs, randn(2, 4), randn(3, 4), 1);
end
