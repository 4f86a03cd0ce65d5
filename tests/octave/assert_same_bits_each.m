function numbers = assert_same_bits_each(actual, expected, context)
  % Same size, and every element bit for bit as assert_same_bits has it.
  % Returns how many expected values are numbers (see assert_mostly_numbers).
  if ~(isa(actual, 'double') && isreal(actual) && isequal(size(actual), size(expected)))
    error('%s: expected a real double %s, got %s %s', context, mat2str(size(expected)), ...
          class(actual), mat2str(size(actual)));
  end
  numbers = 0;
  for j = 1:numel(expected)
    numbers = numbers + assert_same_bits(actual(j), expected(j), sprintf('%s, element %d', context, j));
  end
end
