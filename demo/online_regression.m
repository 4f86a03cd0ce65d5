function run = online_regression(x, y, settings, value, magnitude)
  % Online kernel regression of the stream (x(:, t), y(t)), one sample at a
  % time. The dictionary is preallocated as settings.capacity spare columns
  % with a count m of those in use. Each sample is predicted with the
  % current expansion; a sample whose error exceeds settings.tolerance
  % becomes a new center with weight settings.step * error. After each new
  % center the expansion's norm is watched, and the weights are scaled back
  % to settings.bound when the norm passes it.
  %
  % value(w, C, x, m, sigma) and magnitude(w, C, m, sigma) compute the
  % expansion's value and norm; the learner's decisions are the same
  % whichever pair computes them.
  [d, samples] = size(x);
  sigma = settings.sigma;
  C = zeros(d, settings.capacity);
  w = zeros(1, settings.capacity);
  m = 0;
  predictions = zeros(1, samples);
  added = zeros(1, samples);  % the sample behind each center, in order
  shrinks = 0;
  report_every = ceil(samples / settings.reports);
  for t = 1:samples
    predictions(t) = value(w, C, x(:, t), m, sigma);
    err = y(t) - predictions(t);
    if abs(err) > settings.tolerance && m < settings.capacity
      m = m + 1;
      C(:, m) = x(:, t);
      w(m) = settings.step * err;
      added(m) = t;
      norm_now = magnitude(w, C, m, sigma);
      if norm_now > settings.bound
        w(1:m) = w(1:m) * (settings.bound / norm_now);
        shrinks = shrinks + 1;
      end
    end
    if settings.verbose && mod(t, report_every) == 0
      recent = max(1, t - report_every + 1):t;
      printf('  %3.0f%%  sample %5d  rms error of the last %d: %.4f  centers: %d\n', ...
             100 * t / samples, t, numel(recent), ...
             sqrt(mean((y(recent) - predictions(recent)) .^ 2)), m);
    end
  end
  run = struct('weights', w, 'centers', C, 'count', m, 'added', added(1:m), ...
               'shrinks', shrinks, 'predictions', predictions);
end
