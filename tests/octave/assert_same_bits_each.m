function numbers = assert_same_bits_each(actual, expected, context)
  % Same size, and every element bit for bit as assert_same_bits has it.
  % Returns how many expected values are numbers (see assert_mostly_numbers).
  if ~(isa(actual, 'double') && isreal(actual) && isequal(size(actual), size(expected)))
    error('%s: expected a real double %s, got %s %s', context, mat2str(size(expected)), ...
          class(actual), mat2str(size(actual)));
  end
  % Compared all at once; the first element that differs is reported by
  % assert_same_bits, as a comparison one by one would.
  differ = typecast(actual(:), 'uint64') ~= typecast(expected(:), 'uint64') ...
           & ~(isnan(actual(:)) & isnan(expected(:)));
  first = find(differ, 1);
  if ~isempty(first)
    assert_same_bits(actual(first), expected(first), sprintf('%s, element %d', context, first));
  end
  numbers = nnz(~isnan(expected));
end
