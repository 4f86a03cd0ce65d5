function assert_same_number(actual, expected, context)
  % As assert_same_bits_each, where finite numbers are meant: a NaN or
  % infinite expected value means the comparison would not test what it was
  % written for.
  if ~all(isfinite(expected(:)))
    error('%s: the expected value is %s, where a finite number is meant', context, ...
          mat2str(expected));
  end
  assert_same_bits_each(actual, expected, context);
end
