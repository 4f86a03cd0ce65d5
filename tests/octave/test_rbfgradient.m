function test_rbfgradient()
  % G against the plain loops in Octave's language, bit for bit, and F
  % against rbfevalpoints.
  rand('seed', 25); randn('seed', 25);
  % f(x) = 2 k(0, x) + 3 k(1, x), sigma = 1, at x = 1 and 0.
  [G, F] = rbfgradient([2 3], [0 1], [1 0], 2, 1);
  assert_same_bits_each(G, [2 * ((exp(-1) * 2) * -1), 2 * ((exp(-1) * 3) * 1)], 'worked example');
  assert_same_bits_each(F, [exp(-1) * 2 + 3, 2 + exp(-1) * 3], 'worked example: F');
  [G, F] = rbfgradient([2 3], [0 1; 1 0], zeros(2, 0), 2, 1);
  if ~(isequal(size(G), [2 0]) && isequal(size(F), [1 0]))
    error('no points: expected 2x0 and 1x0, got %s and %s', mat2str(size(G)), mat2str(size(F)));
  end
  [G, F] = rbfgradient([1 2 4], zeros(0, 3), zeros(0, 2), 3, 2);
  if ~isequal(size(G), [0 2])
    error('no rows: expected 0x2, got %s', mat2str(size(G)));
  end
  assert_same_bits_each(F, [7 7], 'no rows: F the sum of the weights');
  [G, F] = rbfgradient(1, [1; 2], [0.5 1; 3 2], 0, 0);
  assert_same_bits_each([G(:); F(:)], zeros(6, 1), 'no terms: +0 whatever sigma');

  % Random calls with spare columns, specials in every argument, counts that
  % are fractions, negative, NaN or beyond int32 (random_expansion_call).
  numbers = 0; compared = 0;
  for trial = 1:200
    [w, C, X, count, sigma, context] = random_expansion_call(trial, 12, 6);
    m = columns(X);
    [G, F] = rbfgradient(w, C, X, count, sigma);
    [G_ref, F_ref] = ref_rbfgradient(w, C, X, count, sigma);
    if ~isequal(size(G), [rows(C) m]) || ~isequal(size(F), [1 m])
      error('%s: sizes %s and %s', context, mat2str(size(G)), mat2str(size(F)));
    end
    assert_same_bits_each(G, G_ref, context);
    assert_same_bits_each(F, F_ref, [context ': F']);
    assert_same_bits_each(F, rbfevalpoints(w, C, X, count, sigma), [context ': F against rbfevalpoints']);
    assert_same_bits_each(rbfgradient(w, C, X, count, sigma), G, [context ': one output']);
    numbers = numbers + sum(~isnan(G_ref(:)) & G_ref(:) ~= 0);
    compared = compared + numel(G_ref);
  end
  if numbers < compared / 3
    error('only %d of %d gradient entries compared are numbers other than 0', numbers, compared);
  end

  % Dictionaries around the lane blocks and coordinates around the lane
  % widths, against the plain loops; widths where most kernel values
  % underflow or sit at the underflow boundary.
  for N = [7 8 9 16 17 33]
    for d = [1 2 3 4 5 8 9 13]
      C = random_values(d, N, 0.01);
      X = random_values(d, 5, 0.01);
      X(:, 3) = C(:, randi(N));
      w = random_values(1, N, 0.01);
      for sigma = sqrt(2 * d ./ [4000, 745, 1])
        [G, F] = rbfgradient(w, C, X, N, sigma);
        [G_ref, F_ref] = ref_rbfgradient(w, C, X, N, sigma);
        assert_same_bits_each([G; F], [G_ref; F_ref], sprintf('blocks: d = %d, N = %d, sigma = %g', d, N, sigma));
      end
    end
  end

  C = randn(3, 5); w = randn(1, 5);
  assert_refused('rbfgradient:dimensionMismatch', '''X'' must have 3 rows', ...
                 @rbfgradient, w, C, randn(4, 3), 5, 1);
  assert_refused('rbfgradient:tooShort', '''weights''', @rbfgradient, w(1:2), C, randn(3, 2), 5, 1);

  assert_message('rbfgradient:  5 inputs required.', 1, @rbfgradient, 1, 2, 3, 4);
  assert_message('rbfgradient:  5 inputs required.', 0, @rbfgradient, 1, 2, 3, 4, 5, 6);
  assert_message('rbfgradient:  1 or 2 outputs required.', 0, @rbfgradient, 1, 1, 1, 1, 1);
  assert_message('rbfgradient:  1 or 2 outputs required.', 3, @rbfgradient, 1, 1, 1, 1, 1);
end
