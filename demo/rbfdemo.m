% Online kernel regression of a noisy signal with the plug-ins, timed
% against the same learner written with vectorised Octave code; the final
% fit is evaluated on a grid with one rbfevalpoints call. Beside it, a batch
% kernel ridge regression on a subset of the same samples: its Gram matrix
% from rbfgram, (K + lambda I) alpha = y solved once, and the fit on the
% grid with rbfevalpoints. Then the maxima of the online fit, found by
% gradient ascent with rbfgradient from starting points spread over the
% samples, all moved at once, one call a step.
%
% The learner keeps its dictionary of centers in a matrix preallocated with
% spare columns and passes the count of those in use to rbfeval and
% rbfmagnitude, so the dictionary grows without reallocating.
% Writes a PNG of signal and fit to $RBFDEMO_PNG (default rbfdemo.png) when
% gnuplot is installed.
1;

function f = vectorised_value(w, C, x, m, sigma)
  % The expansion's value at x in whole-array operations.
  if m == 0
    f = 0;
    return;
  end
  d2 = sum((C(:, 1:m) - x) .^ 2, 1);
  f = exp(-((d2 / sigma) / sigma)) * w(1:m).';
end

function r = vectorised_norm(w, C, m, sigma)
  % sqrt(w' K w) with the Gram matrix K of the centers in use.
  Cm = C(:, 1:m);
  d2 = sum((permute(Cm, [2 3 1]) - permute(Cm, [3 2 1])) .^ 2, 3);
  r = sqrt(w(1:m) * exp(-((d2 / sigma) / sigma)) * w(1:m).');
end

function [modes, values, steps, start_values] = ascend(w, C, n, sigma, starts, rate, limit)
  % Gradient ascent on the expansion from each column of starts, all points
  % moved together, one rbfgradient call a step, until every step is below
  % 1e-10 or after limit steps; the points reached and the values there
  % (and at the starts).
  modes = starts;
  for steps = 1:limit
    [G, values] = rbfgradient(w, C, modes, n, sigma);
    if steps == 1
      start_values = values;
    end
    modes = modes + rate * G;
    if max(abs(rate * G(:))) < 1e-10
      break;
    end
  end
  [~, values] = rbfgradient(w, C, modes, n, sigma);
end

function plot_fit(png, x, y, grid, clean, fit, centers, ridge_fit, ridge_points, starts, lows, modes, peaks)
  data = [tempname() '.dat'];
  points = [tempname() '.dat'];
  ascent = [tempname() '.dat'];
  dlmwrite(data, [grid(:), clean(:), fit(:), ridge_fit(:)], ' ');
  dlmwrite(points, [x(:), y(:)], ' ');
  dlmwrite(ascent, [starts(:), lows(:), modes(:), peaks(:)], ' ');
  script = sprintf([ ...
    'set terminal png size 900,500; set output "%s"; set key bottom left; ' ...
    'set title "Kernel regression: online (%d centers) and batch ridge (%d points); maxima by gradient ascent"; ' ...
    'set xlabel "x"; ' ...
    'plot "%s" using 1:2 with points pt 7 ps 0.2 lc rgb "#b0b0b0" title "noisy samples", ' ...
    '"%s" using 1:2 with lines lw 2 lc rgb "#1f77b4" title "signal", ' ...
    '"%s" using 1:3 with lines lw 2 lc rgb "#d62728" title "online fit", ' ...
    '"%s" using 1:4 with lines lw 2 dt 2 lc rgb "#2ca02c" title "batch ridge fit", ' ...
    '"%s" using 1:2:($3-$1):($4-$2) with vectors head filled lw 1.5 lc rgb "#9467bd" title "gradient ascent", ' ...
    '"%s" using 3:4 with points pt 9 ps 2 lc rgb "#000000" title "maxima of the online fit"'], ...
    png, centers, ridge_points, points, data, data, data, ascent, ascent);
  status = system(sprintf('gnuplot -e ''%s''', script));
  delete(data); delete(points); delete(ascent);
  if status == 0
    printf('plot of signal and fit: %s\n', png);
  else
    printf('gnuplot failed; no plot written\n');
  end
end

printf('The worked examples, each beside the value it must equal:\n');
printf('  rbfpair([0;0], [3;4], 5)            = %.17g  (exp(-1)         = %.17g)\n', ...
       rbfpair([0; 0], [3; 4], 5), exp(-1));
printf('  rbfeval([2 3], [0 1], 1, 2, 1)      = %.17g  (2 exp(-1) + 3   = %.17g)\n', ...
       rbfeval([2 3], [0 1], 1, 2, 1), exp(-1) * 2 + 3);
printf('  rbfmagnitude(-3.25, [.5;-2], 1, .8) = %.17g  (|-3.25|         = %.17g)\n\n', ...
       rbfmagnitude(-3.25, [0.5; -2], 1, 0.8), 3.25);

signal = @(x) sin(x) + 0.4 * sin(3 * x);
randn('state', 7); rand('state', 7);
samples = 10000;
x = 10 * rand(1, samples);
y = signal(x) + 0.1 * randn(1, samples);
settings = struct('sigma', 0.5, 'capacity', 200, 'tolerance', 0.35, 'step', 0.6, ...
                  'bound', 2.8, 'reports', 5, 'verbose', true);

printf('Online kernel regression of %d noisy samples of sin(x) + 0.4 sin(3x), sigma = %g\n', ...
       samples, settings.sigma);
printf('with the plug-ins rbfeval and rbfmagnitude:\n');
tic;
plugins = online_regression(x, y, settings, @rbfeval, @rbfmagnitude);
plugin_seconds = toc;

settings.verbose = false;
tic;
vectorised = online_regression(x, y, settings, @vectorised_value, @vectorised_norm);
vectorised_seconds = toc;

% Both learners must decide alike; their values agree to rounding only,
% since whole-array sums do not add in the plug-ins' fixed order.
if plugins.count ~= vectorised.count || ~isequal(plugins.added, vectorised.added) ...
   || plugins.shrinks ~= vectorised.shrinks
  error('rbfdemo: the vectorised learner decided differently from the plug-in learner');
end

% The final fit on its plotting grid: one rbfevalpoints call for all points,
% timed beside a loop of rbfeval calls, one per point; the values are equal.
grid = linspace(0, 10, 500);
fit = rbfevalpoints(0, 0, 0, 0, 1);  % loads the plug-in, which is not timed
tic;
fit = rbfevalpoints(plugins.weights, plugins.centers, grid, plugins.count, settings.sigma);
batch_seconds = toc;
tic;
fit_loop = zeros(size(grid));
for i = 1:numel(grid)
  fit_loop(i) = rbfeval(plugins.weights, plugins.centers, grid(i), plugins.count, settings.sigma);
end
loop_seconds = toc;
if ~isequal(typecast(fit, 'uint64'), typecast(fit_loop, 'uint64'))
  error('rbfdemo: rbfevalpoints differs from the loop of rbfeval calls');
end
% Batch kernel ridge regression on every tenth sample: the Gram matrix of
% the subset with rbfgram (each pair once, B being A itself), the ridge
% system solved once, the fit on the grid with one rbfevalpoints call.
ridge_lambda = 0.1;
subset = 1:10:samples;
Xs = x(:, subset);
K = rbfgram(0, 0, 1);  % loads the plug-in, which is not timed
tic;
K = rbfgram(Xs, Xs, settings.sigma);
gram_seconds = toc;
alpha = (K + ridge_lambda * eye(numel(subset))) \ y(subset).';
ridge_fit = rbfevalpoints(alpha, Xs, grid, numel(subset), settings.sigma);
ridge_seconds = toc;
if ~all(diag(K) == 1)
  error('rbfdemo: the diagonal of the Gram matrix is not exactly 1');
end

% The maxima of the online fit: gradient ascent with rbfgradient from 16
% points spread over the samples, all moved at once, one call a step; the
% ends that coincide are one maximum. Beside them the signal's own maxima
% on a fine grid.
starts = linspace(0.3, 9.7, 16);
tic;
[ends, end_values, ascent_steps, start_values] = ascend(plugins.weights, plugins.centers, plugins.count, ...
                                          settings.sigma, starts, 0.05, 2000);
ascent_seconds = toc;
[sorted_ends, order] = sort(ends);
first = [true, diff(sorted_ends) > 1e-4];   % ends closer than that reached one maximum
modes = sorted_ends(first);
mode_values = end_values(order(first));
if ~isequal(typecast(mode_values, 'uint64'), ...
            typecast(rbfevalpoints(plugins.weights, plugins.centers, modes, plugins.count, settings.sigma), 'uint64'))
  error('rbfdemo: rbfgradient''s values differ from rbfevalpoints at the same points');
end
fine = linspace(0, 10, 100001);
fine_signal = signal(fine);
signal_peaks = fine([false, fine_signal(2:end-1) > fine_signal(1:end-2) & fine_signal(2:end-1) > fine_signal(3:end), false]);

clean = signal(grid);
late = round(samples / 2):samples;
printf('\ncenters in use: %d of %d preallocated; weights scaled back %d times (norm bound %g)\n', ...
       plugins.count, settings.capacity, plugins.shrinks, settings.bound);
printf('final norm of the fit: %.4f\n', ...
       rbfmagnitude(plugins.weights, plugins.centers, plugins.count, settings.sigma));
printf('rms error of the online predictions, second half: %.4f (noise sd 0.1)\n', ...
       sqrt(mean((y(late) - plugins.predictions(late)) .^ 2)));
printf('rms error of the final fit against the clean signal: %.4f\n', ...
       sqrt(mean((fit - clean) .^ 2)));
printf(['vectorised learner: the same %d centers and scalings; largest difference of its\n' ...
        '  predictions: %.3g (bit equality is not promised: its sums add in another order)\n'], ...
       vectorised.count, max(abs(plugins.predictions - vectorised.predictions)));
printf('time: plug-ins %.2f s, vectorised Octave %.2f s (%.1fx)\n', ...
       plugin_seconds, vectorised_seconds, vectorised_seconds / plugin_seconds);
printf(['the fit at %d grid points: one rbfevalpoints call %.3f ms, a loop of rbfeval calls ' ...
        '%.3f ms (%.0fx), the same bits\n'], numel(grid), 1e3 * batch_seconds, 1e3 * loop_seconds, ...
       loop_seconds / batch_seconds);
printf(['\nbatch kernel ridge regression on %d of the samples (lambda = %g): rms error against the\n' ...
        '  clean signal %.4f; Gram matrix (rbfgram) %.1f ms, with the solve and the grid %.1f ms\n'], ...
       numel(subset), ridge_lambda, sqrt(mean((ridge_fit - clean) .^ 2)), 1e3 * gram_seconds, ...
       1e3 * ridge_seconds);

printf(['\nmaxima of the online fit by gradient ascent (rbfgradient, %d starting points, %d steps,\n' ...
        '  %.1f ms): x = %s\n  with f = %s; the signal''s maxima: x = %s\n'], numel(starts), ascent_steps, ...
       1e3 * ascent_seconds, sprintf('%.3f ', modes), sprintf('%.3f ', mode_values), ...
       sprintf('%.3f ', signal_peaks));

png = getenv('RBFDEMO_PNG');
if isempty(png)
  png = 'rbfdemo.png';
end
[status, ~] = system('command -v gnuplot');
if status == 0
  plot_fit(png, x, y, grid, clean, fit, plugins.count, ridge_fit, numel(subset), starts, start_values, ends, end_values);
else
  printf('gnuplot not found: no plot (Debian: apt-get install gnuplot-nox)\n');
end
