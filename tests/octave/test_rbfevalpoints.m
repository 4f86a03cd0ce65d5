function test_rbfevalpoints()
  % Every value is rbfeval's at that column, bit for bit.
  rand('seed', 12); randn('seed', 12);
  assert_same_bits_each(rbfevalpoints([2 3], [0 1], [1 0 0.5], 2, 1), ...
                        [exp(-1) * 2 + 3, 2 + exp(-1) * 3, exp(-0.25) * 2 + exp(-0.25) * 3], ...
                        'worked example at three points');
  f = rbfevalpoints([2 3], [0 1], zeros(1, 0), 2, 1);
  if ~(isa(f, 'double') && isequal(size(f), [1 0]))
    error('no points: expected a 1x0 double, got %s %s', class(f), mat2str(size(f)));
  end
  assert_same_bits_each(rbfevalpoints([1 2 4], zeros(0, 3), zeros(0, 2), 3, 2), [7 7], ...
                        'no rows: the sum of the weights at every point');

  % Random calls with spare columns, specials in every argument, counts that
  % are fractions, negative, NaN or beyond int32 (random_expansion_call).
  numbers = 0; compared = 0;
  for trial = 1:300
    [w, C, X, count, sigma, context] = random_expansion_call(trial, 20, 12);
    m = columns(X);
    f = rbfevalpoints(w, C, X, count, sigma);
    if ~isequal(size(f), [1 m])
      error('%s: size %s', context, mat2str(size(f)));
    end
    for j = 1:m
      expected = rbfeval(w, C, X(:, j), count, sigma);
      assert_same_bits(f(j), expected, sprintf('%s, point %d', context, j));
      numbers = numbers + (~isnan(expected) && expected ~= 0);
      compared = compared + 1;
    end
  end
  % The comparisons must be mostly of numbers that terms made.
  if numbers < compared / 3
    error('only %d of %d values compared are numbers other than 0', numbers, compared);
  end

  % Dictionaries around the lane blocks, against the plain loop; widths where
  % most kernel values underflow or sit at the underflow boundary.
  for N = [7 8 9 16 17 33]
    for d = [1 2 3 5 8 13]
      C = random_values(d, N, 0.01);
      X = random_values(d, 7, 0.01);
      X(:, 3) = C(:, randi(N));
      w = random_values(1, N, 0.01);
      for sigma = sqrt(2 * d ./ [4000, 745, 1])
        assert_same_bits_each(rbfevalpoints(w, C, X, N, sigma), ref_rbfevalpoints(w, C, X, N, sigma), ...
                              sprintf('blocks: d = %d, N = %d, sigma = %g', d, N, sigma));
      end
    end
  end

  % A transposed X is refused, its message naming both row counts.
  C = randn(3, 5); w = randn(1, 5);
  assert_refused('rbfevalpoints:dimensionMismatch', '''X'' must have 3 rows', ...
                 @rbfevalpoints, w, C, randn(4, 3), 5, 1);
  assert_refused('rbfevalpoints:dimensionMismatch', 'got 4 rows', @rbfevalpoints, w, C, randn(4, 3), 5, 1);

  assert_message('rbfevalpoints:  5 inputs required.', 1, @rbfevalpoints, 1, 2, 3, 4);
  assert_message('rbfevalpoints:  5 inputs required.', 0, @rbfevalpoints, 1, 2, 3, 4, 5, 6);
  assert_message('rbfevalpoints:  1 output required.', 0, @rbfevalpoints, 1, 1, 1, 1, 1);
  assert_message('rbfevalpoints:  1 output required.', 2, @rbfevalpoints, 1, 1, 1, 1, 1);
end
