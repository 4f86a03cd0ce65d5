function c = random_count(columns)
  % Counts as users pass them, including fractions, negatives and specials.
  specials = [2.5, -0.7, NaN, Inf, -Inf, 3e9, -3e9, 0, 2^31, 2^31 - 0.1];
  if rand() < 0.2
    c = specials(randi(numel(specials)));
  else
    c = randi([-2, columns + 3]) + 0.9 * rand();
  end
end
