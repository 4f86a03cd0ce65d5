function test_rbfgram()
  % Every entry is rbfpair's for that pair of columns, bit for bit, in the
  % general form and with B the very array A (each pair computed once).
  rand('seed', 17); randn('seed', 17);
  assert_same_bits_each(rbfgram([0 3; 0 4], [0; 0], 5), [1; exp(-1)], 'worked example');
  for shape = {{zeros(3, 0), zeros(3, 4), [0 4]}, {zeros(3, 5), zeros(3, 0), [5 0]}, ...
               {zeros(0, 0), zeros(0, 0), [0 0]}}
    [A, B, expected] = shape{1}{:};
    K = rbfgram(A, B, 1);
    if ~(isa(K, 'double') && isreal(K) && isequal(size(K), expected))
      error('no columns: expected a %s double, got %s %s', mat2str(expected), class(K), mat2str(size(K)));
    end
  end
  assert_same_bits_each(rbfgram(zeros(0, 3), zeros(0, 2), 2), ones(3, 2), 'no rows: every entry 1');
  assert_same_bits_each(rbfgram(zeros(0, 2), zeros(0, 2), 0), NaN(2, 2), 'no rows, sigma 0: NaN');

  % Random calls: d from 0 to past the lane widths and blocks, specials in
  % A, B and sigma, equal columns, sigma of any shape or allowed class.
  numbers = 0; compared = 0;
  for trial = 1:160
    d = mod(trial, 41);
    m = randi([0, 20]);
    n = randi([0, 9]);
    p = 0.03 * (mod(trial, 3) > 0);
    A = random_values(d, m, p);
    B = random_values(d, n, p);
    if m > 0 && n > 0
      B(:, randi(n)) = A(:, randi(m));  % kernel value 1
    end
    sigma = random_sigma();
    if mod(trial, 4) == 0
      sigma = [sigma, NaN, 0];
    elseif mod(trial, 4) == 1
      sigma = int32(sigma) + 1;
    end
    context = sprintf('trial %d, d = %d, m = %d, n = %d', trial, d, m, n);
    K = rbfgram(A, B, sigma);
    S = rbfgram(A, A, sigma);
    if ~isequal(size(K), [m n]) || ~isequal(size(S), [m m])
      error('%s: sizes %s and %s', context, mat2str(size(K)), mat2str(size(S)));
    end
    s = double(sigma(1));
    numbers = numbers + same_as_rbfpair(K, A, B, s, context) ...
                      + same_as_rbfpair(S, A, A, s, [context ', rbfgram(A, A)']);
    compared = compared + m * n + m * m;
  end
  assert_mostly_numbers(numbers, compared, 'rbfgram against rbfpair');

  % Blocks of columns around the lane widths against the plain loop, widths
  % where most values underflow or sit at the underflow boundary; the
  % symmetric form against the general one with a copy of A.
  for m = [7 8 9 16 17 33]
    for d = [1 2 3 4 5 8 13 17 40]
      A = random_values(d, m, 0.01);
      B = random_values(d, 5, 0.01);
      B(:, 2) = A(:, randi(m));
      for sigma = sqrt(2 * d ./ [4000, 745, 1])
        context = sprintf('blocks: d = %d, m = %d, sigma = %g', d, m, sigma);
        assert_same_bits_each(rbfgram(A, B, sigma), ref_rbfgram(A, B, sigma), context);
        copy = A + 0;
        copy(1) = A(1);  % its own data
        assert_same_bits_each(rbfgram(A, A, sigma), rbfgram(A, copy, sigma), [context ', symmetric']);
      end
    end
  end

  % The diagonal of a Gram matrix is exactly 1, where the idiom loses it.
  X = 1e4 + randn(3, 50);
  if ~all(diag(rbfgram(X, X, 0.5)) == 1)
    error('the diagonal of rbfgram(X, X, s) is not exactly 1');
  end

  % B with other rows than A is refused, the message naming both.
  assert_refused('rbfgram:dimensionMismatch', {'''B'' must have 3 rows', '''A''', 'got 4 rows'}, ...
                 @rbfgram, randn(3, 5), randn(4, 3), 1);
  assert_refused('rbfgram:emptyScalar', '''sigma''', @rbfgram, randn(3, 5), randn(3, 2), []);
  assert_message('rbfgram:  3 inputs required.', 1, @rbfgram, 1, 2);
  assert_message('rbfgram:  3 inputs required.', 0, @rbfgram, 1, 2, 3, 4);
  assert_message('rbfgram:  1 output required.', 0, @rbfgram, 1, 1, 1);
  assert_message('rbfgram:  1 output required.', 2, @rbfgram, 1, 1, 1);
end

function numbers = same_as_rbfpair(K, A, B, sigma, context)
  % Every entry of K against rbfpair of its columns of A and B; returns how
  % many of rbfpair's values are numbers.
  numbers = 0;
  for j = 1:columns(B)
    for i = 1:columns(A)
      numbers = numbers + assert_same_bits(K(i, j), rbfpair(A(:, i), B(:, j), sigma), ...
                                           sprintf('%s, entry %d, %d', context, i, j));
    end
  end
end
