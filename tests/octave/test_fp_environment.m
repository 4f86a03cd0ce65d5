function test_fp_environment()
  % Every plug-in gives the default environment's bits when the caller has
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
  calls = {
    'rbfpair, subnormal value',     @() rbfpair([0; 0], [26.5; 3], 1)
    'rbfpair, subnormal distance',  @() rbfpair([0; 0], [1e-160; 0], 1e-310)
    'rbfeval',                      @() rbfeval(w, C, [0; 0], n, 1)
    'rbfmagnitude',                 @() rbfmagnitude(w, C, n, 1)
    'rbfevalpoints',                @() rbfevalpoints(w, C, X, n, 1)
    'rbfgram',                      @() rbfgram(C, X, 1)
    'rbfgram(A, A)',                @() rbfgram(C, C, 1)
  };
  refusals = {
    'rbfpair:invalidType',         @() rbfpair(int32([0; 0]), [1; 1], 1)
    'rbfgram:dimensionMismatch',   @() rbfgram(C, w, 1)
    'rbfevalpoints:tooShort',      @() rbfevalpoints(1, C, X, n, 1)
  };
  assert(rbf_test_fp_environment('set', 'default'));
  normal = rbf_test_fp_environment('get');
  want = cellfun(@(f) f(), calls(:, 2), 'UniformOutput', false);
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
      got = calls{k, 2}();
      left = rbf_test_fp_environment('get');
      rbf_test_fp_environment('set', 'default');
      if ~isequal(left, set_to)
        error('%s, %s: left the environment %s, set %s', mode, calls{k, 1}, mat2str(left), mat2str(set_to));
      end
      same = isequal(size(got), size(want{k})) && ...
             all(typecast(got(:), 'uint64') == typecast(want{k}(:), 'uint64') | ...
                 (isnan(got(:)) & isnan(want{k}(:))));
      if ~same
        error('%s, %s: not the default environment''s bits', mode, calls{k, 1});
      end
    end
    for k = 1:rows(refusals)
      rbf_test_fp_environment('set', mode);
      identifier = '';
      try
        unused = refusals{k, 2}();
      catch err
        identifier = err.identifier;
      end
      left = rbf_test_fp_environment('get');
      rbf_test_fp_environment('set', 'default');
      if ~strcmp(identifier, refusals{k, 1})
        error('%s: expected %s, got ''%s''', mode, refusals{k, 1}, identifier);
      end
      if ~isequal(left, set_to)
        error('%s, %s: left the environment %s, set %s', mode, refusals{k, 1}, mat2str(left), mat2str(set_to));
      end
    end
  end
  if run < 4
    error('only %d of the modes ran', run);
  end
end
