function assert_same_number(actual, expected, context)
  % As assert_same_bits, where a finite number is meant: a NaN or infinite
  % expected value means the comparison would not test what it was written for.
  if ~isfinite(expected)
    error('%s: the expected value is %g, where a finite number is meant', context, expected);
  end
  assert_same_bits(actual, expected, context);
end
