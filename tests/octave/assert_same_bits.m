function is_number = assert_same_bits(actual, expected, context)
  % Bit-for-bit equality of two double scalars; any NaN equals any NaN
  % (which NaN comes out of NaN operands is the CPU's and compiler's choice).
  % Returns whether the expected value is a number: NaN matching NaN proves
  % nothing, so random tests count these (see assert_mostly_numbers).
  if ~(isa(actual, 'double') && isscalar(actual) && isreal(actual))
    error('%s: expected a real double scalar, got %s %s', context, class(actual), mat2str(size(actual)));
  end
  is_number = ~isnan(expected);
  if isnan(actual) && isnan(expected)
    return;
  end
  if typecast(actual, 'uint64') ~= typecast(expected, 'uint64')
    error('%s: got %.17g (%s), expected %.17g (%s)', context, actual, ...
          num2hex(actual), expected, num2hex(expected));
  end
end
