function test_rbfpair()
  rand('seed', 1); randn('seed', 1);
  % Worked example and fixed shapes.
  assert_same_bits(rbfpair([0; 0], [3; 4], 5), exp(-1), 'worked example');
  assert_same_bits(rbfpair([0 9 9 9 9], [2 7], 1), exp(-4), '1x5 x: d = 1');
  assert_same_bits(rbfpair(zeros(0, 3), [], 2), 1, 'x with no rows');
  assert_same_bits(rbfpair([0; 0], [3; 4], [5 NaN 0]), exp(-1), 'only sigma(1) counts');
  assert_same_bits(rbfpair([1; 2], [1; 2], 0), NaN, 'zero sigma, same point');
  assert_same_bits(rbfpair([1; 2], [1; 3], -0), 0, 'zero sigma, apart');
  assert_same_bits(rbfpair(1, 2, single(4)), exp(-((1 / 4) / 4)), 'single sigma');

  % Random calls against the plain loop, with specials and odd shapes:
  % y may be any shape holding at least d values.
  numbers = 0;
  for trial = 1:300
    d = randi([0, 40]);
    p = 0.05 * (mod(trial, 3) > 0);
    x = random_values(d, randi([1, 3]), p);
    y = random_values(1, d + randi([0, 2]), p);
    if mod(trial, 2)
      y = y.';
    end
    sigma = random_sigma();
    numbers = numbers + assert_same_bits(rbfpair(x, y, sigma), ref_rbfpair(x, y, sigma), ...
                                         sprintf('trial %d, d = %d, sigma = %g', trial, d, sigma));
  end
  assert_mostly_numbers(numbers, 300, 'random pairs');

  % The fixed messages, in their order: inputs before outputs.
  assert_message('rbfpair:  3 inputs required.', 1, @rbfpair, 1, 2);
  assert_message('rbfpair:  3 inputs required.', 1, @rbfpair, 1, 2, 3, 4);
  assert_message('rbfpair:  3 inputs required.', 0, @rbfpair, 1, 2);
  assert_message('rbfpair:  1 output required.', 0, @rbfpair, 1, 2, 3);
  assert_message('rbfpair:  1 output required.', 2, @rbfpair, 1, 2, 3);
end
