function test_fp_environment()
  % Every declared plug-in gives the default environment's bits when the caller has
  % set flush-to-zero, denormals-are-zero or another rounding mode (through
  % the test-only plug-in rbf_test_fp_environment), and leaves that setting
  % in force as it found it, after a result and after a refusal. The inputs
  % are ones each mode changes when computed in it: kernel values around the
  % underflow threshold, a subnormal squared distance over a subnormal
  % width, sums that round.
  n = 300;
  r = sqrt(600 + 200 * ((1:n) - 0.5) / n);
  C = [r .* cos(0.37 * (0:n-1)); r .* sin(0.37 * (0:n-1))];
  randn('seed', 3);
  w = randn(1, n);
  w(1:3:end) = w(1:3:end) * 1e-310;
  X = 0.01 * mod(reshape(0:79, 2, 40), 7);
  % Each declared plug-in's call (plugin_table's by role) from four
  % trials: points 27 apart (kernel values around the underflow threshold),
  % centers whose kernel values at the points are all subnormal, points
  % 1e-160 apart over a width of 1e-310 (a subnormal squared
  % distance over a subnormal width), and the same array wherever a call
  % takes two (rbfgram(A, A)); every result the call has.
  spread = struct('w', w, 'C', C, 'count', n, 'used', n, 'sigma', 1);
  spread.x = {[0.1; 0.2], [26.5 + 1 / 3; 3 + 1 / 7]};
  spread.X = {X, X + [26.5; 3]};
  subnormal = spread;
  subnormal.sigma = 1e-310;
  subnormal.w = w * 1e-160;  % products of two weights subnormal
  subnormal.x = {[0; 0], [1e-160; 0]};
  subnormal.X = {X, X + [1e-160; 0]};
  ring = find(r .^ 2 > 709 & r .^ 2 < 744);
  faint = spread;
  faint.C = C(:, ring);
  faint.w = randn(1, numel(ring));
  [faint.count, faint.used] = deal(numel(ring));
  same = spread;
  same.X = {[X, C(:, 1:2:80)], []};
  same.X{2} = same.X{1};
  same.x{2} = same.x{1};
  trials = {'points apart', spread; 'kernel values all subnormal', faint; 'subnormal distance', subnormal; ...
            'the same array twice', same};
  plugins = plugin_table();
  calls = cell(0, 4);
  for p = 1:numel(plugins)
    for t = 1:rows(trials)
      calls(end + 1, :) = {sprintf('%s, %s', plugins(p).name, trials{t, 1}), plugins(p).plugin, ...
                           plugins(p).call(trials{t, 2}), numel(plugins(p).decl.outputs)};
    end
  end
  % Each reason each declaration gives, from its valid call.
  refusals = declared_refusals(plugins);
  assert(rbf_test_fp_environment('set', 'default'));
  normal = rbf_test_fp_environment('get');
  want = cell(rows(calls), 1);
  for k = 1:rows(calls)
    want{k} = every_result(calls{k, 2}, calls{k, 3}, calls{k, 4});
  end
  modes = {'flush_to_zero', 'denormals_are_zero', 'upward', 'downward', 'toward_zero'};
  run = 0;
  for m = modes
    mode = m{1};
    if ~rbf_test_fp_environment('set', mode)
      printf('skipped: this platform has no %s mode\n', mode);
      continue;
    end
    set_to = rbf_test_fp_environment('get');
    rbf_test_fp_environment('set', 'default');
    if isequal(set_to, normal)
      error('setting %s changed nothing', mode);
    end
    run = run + 1;
    for k = 1:rows(calls)
      rbf_test_fp_environment('set', mode);
      got = every_result(calls{k, 2}, calls{k, 3}, calls{k, 4});
      left = rbf_test_fp_environment('get');
      rbf_test_fp_environment('set', 'default');
      if ~isequal(left, set_to)
        error('%s, %s: left the environment %s, set %s', mode, calls{k, 1}, mat2str(left), mat2str(set_to));
      end
      same = @(a, b) isequal(size(a), size(b)) && ...
                     all(typecast(a(:), 'uint64') == typecast(b(:), 'uint64') | (isnan(a(:)) & isnan(b(:))));
      if ~all(cellfun(same, got, want{k}))
        error('%s, %s: not the default environment''s bits', mode, calls{k, 1});
      end
    end
    for k = 1:numel(refusals)
      rbf_test_fp_environment('set', mode);
      identifier = '';
      try
        unused = refusals(k).plugin(refusals(k).args{:});
      catch err
        identifier = err.identifier;
      end
      left = rbf_test_fp_environment('get');
      rbf_test_fp_environment('set', 'default');
      if ~strcmp(identifier, refusals(k).identifier)
        error('%s: expected %s, got ''%s''', mode, refusals(k).identifier, identifier);
      end
      if ~isequal(left, set_to)
        error('%s, %s: left the environment %s, set %s', mode, refusals(k).identifier, mat2str(left), mat2str(set_to));
      end
    end
  end
  if run < 4
    error('only %d of the modes ran', run);
  end
end
