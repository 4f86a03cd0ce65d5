% The plug-ins against the vectorised Octave a user would write instead:
% times measured in turn in the same run (best of several calls), or, when
% MALLOC_MMAP_THRESHOLD_ is set, the peak memory each call adds. `make bench`
% runs both: times under the default allocator, which keeps freed
% temporaries for reuse, and peaks with large blocks returned to the system
% on free, so that every call's temporaries show, not only the first one's.
1;  % a script: the functions below, then the run

function r = norm_idiom(w, C, s)
  sq = sum(C.^2, 1);
  r = sqrt(w' * exp(-((max(sq' + sq - 2*(C'*C), 0) / s) / s)) * w);
end

function report(name, d, n, s, reps, measure_memory, plugin, idiom)
  v = plugin();  % loads the plug-in before anything is measured
  if measure_memory
    printf('| %s | %d | %d | %g | %.1f | %.1f |\n', name, d, n, s, peak_mb(plugin), peak_mb(idiom));
    return;
  end
  [plugin_s, idiom_s] = best_seconds(reps, plugin, idiom);
  printf('| %s | %d | %d | %g | %.2f | %.2f | %.1f |\n', name, d, n, s, ...
         1e3 * plugin_s, 1e3 * idiom_s, idiom_s / plugin_s);
end

% rbfevalpoints against a loop of rbfeval calls, one per point, and against
% the distance-matrix idiom, measured in turn in the same run; or their peaks.
function report_points(d, n, m, s, reps, measure_memory)
  C = randn(d, n); w = randn(n, 1); X = randn(d, m);
  plugin = @() rbfevalpoints(w, C, X, n, s);
  loop = @() points_loop(w, C, X, n, s);
  idiom = @() w' * exp(-((max(sum(C.^2, 1)' + sum(X.^2, 1) - 2*(C'*X), 0) / s) / s));
  f = plugin();
  if ~isequal(typecast(f, 'uint64'), typecast(loop(), 'uint64'))
    error('rbfevalpoints differs from the loop of rbfeval calls');
  end
  if measure_memory
    printf('| rbfevalpoints | %d | %d | %d | %g | %.1f | %.1f | %.1f |\n', d, n, m, s, ...
           peak_mb(plugin), peak_mb(loop), peak_mb(idiom));
    return;
  end
  [plugin_s, loop_s, idiom_s] = best_seconds(reps, plugin, loop, idiom);
  printf('| rbfevalpoints | %d | %d | %d | %g | %.2f | %.2f | %.2f | %.3f | %.2f |\n', d, n, m, s, ...
         1e3 * plugin_s, 1e3 * loop_s, 1e3 * idiom_s, plugin_s / loop_s, plugin_s / idiom_s);
end

% rbfgram against the kernel-matrix idiom, and rbfgram(A, A, s) (each pair
% once, mirrored) against the same call with a copy of A, in turn in the
% same run; or their peaks.
function report_gram(d, m, s, reps, measure_memory)
  A = randn(d, m); B = randn(d, m);
  copy = A + 0;
  copy(1) = A(1);  % data of its own, so the general form runs
  plugin = @() rbfgram(A, B, s);
  symmetric = @() rbfgram(A, A, s);
  general = @() rbfgram(A, copy, s);
  idiom = @() exp(-((max(sum(A.^2, 1)' + sum(B.^2, 1) - 2*(A'*B), 0) / s) / s));
  if ~isequal(typecast(symmetric()(:), 'uint64'), typecast(general()(:), 'uint64'))
    error('rbfgram(A, A) differs from rbfgram(A, copy of A)');
  end
  if measure_memory
    printf('| rbfgram | %d | %d | %d | %g | %.1f | %.1f | %.1f | %.1f |\n', d, m, m, s, peak_mb(plugin), ...
           peak_mb(symmetric), peak_mb(idiom), 8 * m * m / 2^20);
    return;
  end
  [plugin_s, idiom_s, symmetric_s, general_s] = best_seconds(reps, plugin, idiom, symmetric, general);
  printf('| rbfgram | %d | %d | %d | %g | %.2f | %.2f | %.2f | %.2f | %.3f | %.3f |\n', d, m, m, s, ...
         1e3 * plugin_s, 1e3 * idiom_s, 1e3 * symmetric_s, 1e3 * general_s, plugin_s / idiom_s, ...
         symmetric_s / general_s);
end

% Each call's best time of reps rounds, the calls taken in turn in every
% round, so that a load on the machine falls on all of them alike.
function varargout = best_seconds(reps, varargin)
  best = Inf(1, numel(varargin));
  for r = 1:reps
    for k = 1:numel(varargin)
      t = tic; v = varargin{k}(); best(k) = min(best(k), toc(t));
    end
  end
  varargout = num2cell(best);
end

% A table's header: the columns of the peaks or those of the times.
function print_header(memory_columns, time_columns, measure_memory)
  if measure_memory
    columns = memory_columns;
  else
    columns = time_columns;
  end
  printf('| %s |\n%s|\n', strjoin(columns, ' | '), repmat('|---', 1, numel(columns)));
end

% A table after a blank line: its header, then report_row(workload...,
% reps, measure_memory) for each row of workloads.
function report_table(workloads, report_row, memory_columns, time_columns, reps, measure_memory)
  printf('\n');
  print_header(memory_columns, time_columns, measure_memory);
  for k = 1:rows(workloads)
    workload = num2cell(workloads(k, :));
    report_row(workload{:}, reps, measure_memory);
  end
end

function f = points_loop(w, C, X, n, s)
  f = zeros(1, columns(X));
  for j = 1:columns(X)
    f(j) = rbfeval(w, C, X(:, j), n, s);
  end
end

% Resident memory a call adds at its peak: the kernel's high-water mark is
% reset to the current resident size, the call runs, and the new mark is read.
function mb = peak_mb(f)
  fid = fopen('/proc/self/clear_refs', 'w');
  if fid < 0
    mb = NaN;
    return;
  end
  fprintf(fid, '5');
  fclose(fid);
  before = status_kb('VmRSS');
  v = f();
  mb = (status_kb('VmHWM') - before) / 1024;
end

function kb = status_kb(field)
  text = fileread('/proc/self/status');
  kb = str2double(regexp(text, [field ':\s*(\d+)'], 'tokens', 'once'){1});
end

% rbfgradient against the vectorised idiom (the kernel matrix from the
% distance-matrix idiom, then T = w(:) .* K; G = (2 / s^2) * (C * T - X .* sum(T, 1)))
% and against rbfevalpoints on the same workload (what the d sums cost over
% the values), measured in turn in the same run; or their peaks.
function report_gradient(d, n, m, s, reps, measure_memory)
  C = randn(d, n); w = randn(n, 1); X = randn(d, m);
  plugin = @() rbfgradient(w, C, X, n, s);
  idiom = @() gradient_idiom(w, C, X, s);
  if measure_memory
    printf('| rbfgradient | %d | %d | %d | %g | %.1f | %.1f | %.1f |\n', d, n, m, s, ...
           peak_mb(plugin), peak_mb(idiom), 8 * d * m / 2^20);
    return;
  end
  values = @() rbfevalpoints(w, C, X, n, s);
  [plugin_s, idiom_s, values_s] = best_seconds(reps, plugin, idiom, values);
  printf('| rbfgradient | %d | %d | %d | %g | %.2f | %.2f | %.2f | %.2f | %.2f |\n', d, n, m, s, ...
         1e3 * plugin_s, 1e3 * idiom_s, 1e3 * values_s, plugin_s / idiom_s, plugin_s / values_s);
end

function G = gradient_idiom(w, C, X, s)
  K = exp(-((max(sum(C.^2, 1)' + sum(X.^2, 1) - 2*(C'*X), 0) / s) / s));
  T = w(:) .* K;
  G = (2 / s^2) * (C * T - X .* sum(T, 1));
end

randn('seed', 1);
reps = 5;
value_workloads = [2 4e5 0.8; 8 4e5 2; 32 1e5 5; 3 4e5 0.05];
norm_workloads = [2 1500 0.8; 8 1500 2; 32 800 5; 3 1500 0.05];
measure_memory = ~isempty(getenv('MALLOC_MMAP_THRESHOLD_'));
print_header({'call', 'd', 'n', 'sigma', 'plug-in peak MB', 'idiom peak MB'}, ...
             {'call', 'd', 'n', 'sigma', 'plug-in ms', 'idiom ms', 'idiom / plug-in'}, measure_memory);
for k = 1:rows(value_workloads)
  [d, n, s] = deal(value_workloads(k, 1), value_workloads(k, 2), value_workloads(k, 3));
  C = randn(d, n); w = randn(n, 1); x = randn(d, 1);
  report('rbfeval', d, n, s, reps, measure_memory, @() rbfeval(w, C, x, n, s), ...
         @() w' * exp(-((sum((C - x).^2, 1) / s) / s))');
end
for k = 1:rows(norm_workloads)
  [d, n, s] = deal(norm_workloads(k, 1), norm_workloads(k, 2), norm_workloads(k, 3));
  C = randn(d, n); w = randn(n, 1);
  report('rbfmagnitude', d, n, s, reps, measure_memory, @() rbfmagnitude(w, C, n, s), ...
         @() norm_idiom(w, C, s));
end

report_table([2 50 1e4 0.8; 8 2000 2000 2], @report_points, ...
             {'call', 'd', 'n', 'm', 'sigma', 'plug-in peak MB', 'rbfeval loop peak MB', 'idiom peak MB'}, ...
             {'call', 'd', 'n', 'm', 'sigma', 'plug-in ms', 'rbfeval loop ms', 'idiom ms', 'plug-in / loop', ...
              'plug-in / idiom'}, reps, measure_memory);
report_table([8 2000 2; 2 3000 0.8], @report_gram, ...
             {'call', 'd', 'm', 'n', 'sigma', 'plug-in peak MB', 'rbfgram(A, A) peak MB', 'idiom peak MB', ...
              'result MB'}, ...
             {'call', 'd', 'm', 'n', 'sigma', 'plug-in ms', 'idiom ms', 'rbfgram(A, A) ms', ...
              'rbfgram(A, copy) ms', 'plug-in / idiom', '(A, A) / (A, copy)'}, reps, measure_memory);
report_table([8 2000 2000 2], @report_gradient, ...
             {'call', 'd', 'n', 'm', 'sigma', 'plug-in peak MB', 'idiom peak MB', 'result MB'}, ...
             {'call', 'd', 'n', 'm', 'sigma', 'plug-in ms', 'idiom ms', 'rbfevalpoints ms', 'plug-in / idiom', ...
              'plug-in / rbfevalpoints'}, reps, measure_memory);
