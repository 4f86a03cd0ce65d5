function assert_mostly_numbers(numbers, compared, context)
  % Of `compared` bit comparisons on random data, `numbers` had an expected
  % value that is a number; NaN matches NaN, so most of them must be.
  if 2 * numbers <= compared
    error('%s: only %d of %d expected values are numbers', context, numbers, compared);
  end
end
