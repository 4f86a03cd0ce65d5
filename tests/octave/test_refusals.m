function test_refusals()
  % Every bad call is refused with its identifier, and the session goes on
  % computing exact values afterwards.
  C = randn(2, 3); w = [1 2 3]; x = [0.5; -1];
  cases = {
    'rbfpair:invalidType',       '''x''',       @rbfpair, {single([1; 2]), [1; 2], 1}
    'rbfpair:invalidType',       '''y''',       @rbfpair, {[1; 2], int32([1; 2]), 1}
    'rbfpair:invalidType',       '''sigma''',   @rbfpair, {[1; 2], [1; 2], 'a'}
    'rbfpair:invalidType',       '''sigma''',   @rbfpair, {[1; 2], [1; 2], 1 + 2i}
    'rbfpair:emptyScalar',       '''sigma''',   @rbfpair, {[1; 2], [1; 2], []}
    'rbfpair:tooShort',          '''y''',       @rbfpair, {[1; 2; 3], [1 2], 1}
    'rbfpair:tooShort',          '''x''',       @rbfpair, {zeros(2, 0), [1; 2], 1}
    'rbfeval:invalidType',       '''weights''', @rbfeval, {{1}, C, x, 3, 1}
    'rbfeval:invalidType',       '''centers''', @rbfeval, {w, sparse(C), x, 3, 1}
    'rbfeval:invalidType',       '''x''',       @rbfeval, {w, C, [1+1i; 2], 3, 1}
    'rbfeval:invalidType',       '''count''',   @rbfeval, {w, C, x, struct('a', 1), 1}
    'rbfeval:invalidType',       '''sigma''',   @rbfeval, {w, C, x, 3, @sin}
    'rbfeval:emptyScalar',       '''count''',   @rbfeval, {w, C, x, zeros(1, 0), 1}
    'rbfeval:tooShort',          '''weights''', @rbfeval, {[1 2], C, x, 3, 1}
    'rbfeval:tooShort',          '''x''',       @rbfeval, {w, C, 1, 3, 1}
    'rbfmagnitude:invalidType',  '''weights''', @rbfmagnitude, {uint8(w), C, 3, 1}
    'rbfmagnitude:invalidType',  '''count''',   @rbfmagnitude, {w, C, sparse(3), 1}
    'rbfmagnitude:emptyScalar',  '''sigma''',   @rbfmagnitude, {w, C, 3, []}
    'rbfmagnitude:tooShort',     '''weights''', @rbfmagnitude, {[1 2], C, 3, 1}
    'rbfmagnitude:countTooLarge', '''count''',  @rbfmagnitude, {w, C, 4, 1}
    'rbfeval:tooLarge',          '''centers''', @rbfeval, {w, zeros(0, 2^31), x, 1, 1}
    'rbfeval:tooLarge',          '''centers''', @rbfeval, {w, zeros(2^31, 0), x, 1, 1}
    'rbfmagnitude:tooLarge',     '''centers''', @rbfmagnitude, {w, zeros(2^31, 0), 0, 1}
    'rbfpair:tooLarge',          '''x''',       @rbfpair, {zeros(2^31, 0), 1, 1}
  };
  for i = 1:rows(cases)
    assert_refused(cases{i, 1}, cases{i, 2}, cases{i, 3}, cases{i, 4}{:});
    assert_same_bits(rbfeval(w, C, x, 3, 0.9), ref_rbfeval(w, C, x, 3, 0.9), ...
                     sprintf('exact value after refusal %d', i));
  end
end
