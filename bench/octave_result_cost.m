% Kernel matrices against the host's cost of a plug-in's result (make
% bench-result): zeros(m, n); the test plug-in result_only, which makes the
% m x n result as every plug-in does (uninitialised), or zeroed, and writes
% nothing, or touches each page once, without and with the gateways' advice
% on its pages; and every rbfgram_<build>.mex in the folder RBF_RESULT_DIR
% names (copies of rbfgram.mex from each exp build, so that both run in
% this one session). Each round calls every one once, in turn, in a
% rotating order; times are medians over the rounds, and every ratio is to
% result_only's uninitialised result: the least any plug-in's m x n result
% costs in this host.
1;  % a script: the functions below, then the run

function t = seconds_of(f)
  tic;
  r = f();  %#ok<NASGU>  assigned: a plug-in refuses an unassigned call
  t = toc;
  clear r;
end

folder = getenv('RBF_RESULT_DIR');
if isempty(folder)
  error('octave_result_cost: set RBF_RESULT_DIR to the folder of result_only.mex and rbfgram_*.mex');
end
rounds = str2double(getenv('RBF_RESULT_ROUNDS'));
if isnan(rounds) || rounds < 1 || rounds > 50
  rounds = 5;
end
builds = dir(fullfile(folder, 'rbfgram_*.mex'));
names = {};
for k = 1:numel(builds)
  [~, names{end + 1}] = fileparts(builds(k).name);
end

printf('\nGNU Octave %s, %d rounds; ratios to result_only(uninitialised)\n', OCTAVE_VERSION, rounds);
printf('THP: %s\n', strtrim(fileread('/sys/kernel/mm/transparent_hugepage/enabled')));
% RBF_RESULT_SIZES: other m = n to run, e.g. "8000" (each 256 to 16000).
sizes = str2num(getenv('RBF_RESULT_SIZES'));
if isempty(sizes) || any(sizes < 256 | sizes > 16000)
  sizes = [2000 4000 8000];
end
d = 8;
s = 2;
for m = sizes
  randn('seed', m);
  A = randn(d, m);
  B = randn(d, m);
  labels = {'zeros(m, n)', 'result_only uninitialised', 'result_only zeroed', ...
            'result_only, each page touched', 'result_only, pages advised, each touched'};
  calls = {@() zeros(m, m), @() result_only(m, m, 0), @() result_only(m, m, 1), ...
           @() result_only(m, m, 2), @() result_only(m, m, 3)};
  for k = 1:numel(names)
    g = str2func(names{k});
    labels{end + 1} = sprintf('%s(A, B, %g)', names{k}, s);
    calls{end + 1} = @() g(A, B, s);
  end
  times = zeros(rounds, numel(calls));
  for r = 1:rounds
    order = circshift(1:numel(calls), [0, r - 1]);
    for k = order
      times(r, k) = seconds_of(calls{k});
    end
  end
  t = median(times, 1);
  printf('\n| d = %d, m = n = %d | ms | vs result_only uninitialised | vs zeros |\n', d, m);
  printf('|---|---|---|---|\n');
  for k = 1:numel(calls)
    printf('| %s | %.1f | %.2f | %.2f |\n', labels{k}, 1e3 * t(k), t(k) / t(2), t(k) / t(1));
  end
end
