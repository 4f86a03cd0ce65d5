function test_rbfeval()
  rand('seed', 2); randn('seed', 2);
  assert_same_bits(rbfeval([2 3], [0 1], 1, 2, 1), exp(-1) * 2 + 3, 'worked example');
  C = randn(3, 4); w = randn(1, 6); x = randn(3, 1);
  assert_same_number(rbfeval(w, C, x, 1e6, 0.7), ref_rbfeval(w, C, x, 4, 0.7), 'count capped at columns');
  assert_same_number(rbfeval(w, C, x, 2.5, 0.7), ref_rbfeval(w, C, x, 2, 0.7), 'count 2.5: two terms');
  assert_same_number(rbfeval(w, C, x, 2147483647.5, 0.7), ref_rbfeval(w, C, x, 4, 0.7), ...
                     'count truncated into int32, then capped');
  for c = [0, -4, -0.7, NaN, Inf, -Inf, 3e9]
    assert_same_bits(rbfeval(w, C, x, c, 0.7), 0, sprintf('count %g: no term', c));
  end
  assert_same_bits(rbfeval([1 2 4], zeros(0, 3), [], 3, 2), 7, 'no rows: sum of weights');
  assert_same_bits(rbfeval([], zeros(3, 0), [], 5, 2), 0, 'no columns');
  assert_same_number(rbfeval(w, C, x, int32(3), [0.7 NaN]), ref_rbfeval(w, C, x, 3, 0.7), 'int32 count, 1x2 sigma');

  % Random calls: a dictionary with spare columns and a count of those in use.
  numbers = 0;
  for trial = 1:300
    d = randi([0, 40]);
    N = randi([0, 20]);
    p = 0.03 * (mod(trial, 3) > 0);
    C = random_values(d, N, p);
    count = random_count(N);
    n = min(ref_count(count), N);
    w = random_values(max(n, 0) + randi([0, 2]), 1, p);
    if mod(trial, 2)
      w = w.';
    end
    x = random_values(1, d, p);
    sigma = random_sigma();
    numbers = numbers + assert_same_bits(rbfeval(w, C, x, count, sigma), ref_rbfeval(w, C, x, count, sigma), ...
      sprintf('trial %d, d = %d, N = %d, count = %g, sigma = %g', trial, d, N, count, sigma));
  end
  assert_mostly_numbers(numbers, 300, 'random calls');

  % Column counts around the blocks of the vectorised loops (2, 4, 8 and 16
  % centers), with widths where most kernel values underflow to zero or sit
  % at the underflow boundary, and centers placed exactly on x.
  numbers = 0;
  compared = 0;
  for N = [7 8 9 15 16 17 31 33 47 48 49]
    for d = [1 2 3 4 5 8 13]
      C = random_values(d, N, 0.01);
      x = random_values(d, 1, 0.01);
      C(:, randi(N)) = x;
      w = random_values(N, 1, 0.01);
      for sigma = sqrt(2 * d ./ [4000, 745, 1])
        numbers = numbers + assert_same_bits(rbfeval(w, C, x, N, sigma), ref_rbfeval(w, C, x, N, sigma), ...
                                             sprintf('blocks: d = %d, N = %d, sigma = %g', d, N, sigma));
        compared = compared + 1;
      end
    end
  end
  assert_mostly_numbers(numbers, compared, 'blocks');

  assert_message('rbfeval:  5 inputs required.', 1, @rbfeval, 1, 2, 3, 4);
  assert_message('rbfeval:  5 inputs required.', 0, @rbfeval);
  assert_message('rbfeval:  1 output required.', 0, @rbfeval, 1, 1, 1, 1, 1);
  assert_message('rbfeval:  1 output required.', 2, @rbfeval, 1, 1, 1, 1, 1);
end
