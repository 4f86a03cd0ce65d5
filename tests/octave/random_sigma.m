function s = random_sigma()
  % Mostly a positive width over several decades; sometimes a special.
  specials = [0, -0, -1.5, Inf, -Inf, NaN, 1e-300, 1e300];
  if rand() < 0.1
    s = specials(randi(numel(specials)));
  else
    s = exp(1.5 * randn());
  end
end
