function test_rbfmagnitude()
  rand('seed', 3); randn('seed', 3);
  assert_same_bits(rbfmagnitude(-3.25, [0.5; -2], 1, 0.8), 3.25, 'one term: |w|');
  assert_same_bits(rbfmagnitude([1 -1], [1 1; 2 2], 2, 0.5), 0, 'cancelling twins');
  assert_same_bits(rbfmagnitude([1 -1], [1 1; 2 2], 2, 0), NaN, 'zero sigma');
  C = randn(2, 3); w = randn(3, 1);
  assert_same_number(rbfmagnitude(w, C, 2.7, 1.1), ref_rbfmagnitude(w, C, 2, 1.1), 'count 2.7: two terms');
  for c = [0, -1, NaN, Inf, -Inf, 3e9]
    assert_same_bits(rbfmagnitude(w, C, c, 1.1), 0, sprintf('count %g: no term', c));
  end

  % Random calls within the columns in use.
  numbers = 0;
  for trial = 1:200
    d = randi([0, 40]);
    N = randi([0, 12]);
    p = 0.03 * (mod(trial, 3) > 0);
    C = random_values(d, N, p);
    count = random_count(N);
    if ref_count(count) > N
      count = N;
    end
    w = random_values(1, max(ref_count(count), 0) + randi([0, 2]), p);
    sigma = random_sigma();
    numbers = numbers + assert_same_bits(rbfmagnitude(w, C, count, sigma), ref_rbfmagnitude(w, C, count, sigma), ...
      sprintf('trial %d, d = %d, N = %d, count = %g, sigma = %g', trial, d, N, count, sigma));
  end
  assert_mostly_numbers(numbers, 200, 'random calls');

  % Column counts around the blocks of the vectorised loops, with widths
  % where most kernel values underflow or sit at the underflow boundary.
  numbers = 0;
  compared = 0;
  for N = [7 9 15 16 17 33]
    for d = [1 2 3 5]
      C = random_values(d, N, 0.01);
      w = random_values(1, N, 0.01);
      for sigma = sqrt(2 * d ./ [4000, 745])
        numbers = numbers + assert_same_bits(rbfmagnitude(w, C, N, sigma), ref_rbfmagnitude(w, C, N, sigma), ...
                                             sprintf('blocks: d = %d, N = %d, sigma = %g', d, N, sigma));
        compared = compared + 1;
      end
    end
  end
  assert_mostly_numbers(numbers, compared, 'blocks');

  assert_message('rbfmagnitude:  4 inputs required.', 1, @rbfmagnitude, 1, 2, 3);
  assert_message('rbfmagnitude:  4 inputs required.', 0, @rbfmagnitude, 1, 2, 3, 4, 5);
  assert_message('rbfmagnitude:  1 output required.', 0, @rbfmagnitude, 1, 1, 1, 1);
  assert_message('rbfmagnitude:  1 output required.', 2, @rbfmagnitude, 1, 1, 1, 1);
end
