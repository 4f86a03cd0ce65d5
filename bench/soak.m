function soak(calls)
  % A long session: `calls` calls (default a million) cycling through valid
  % calls of every plug-in of plugin_table (tests/octave), with one result
  % or two ([G, F] = rbfgradient(...)), and refusals of every kind, each
  % checked.
  % Prints calls per second and the resident memory (VmRSS) after a warm-up
  % and at every quarter; fails if memory grows by 4 MiB or more, which a
  % leak of even a few bytes a call would exceed.
  if nargin < 1
    calls = 1e6;
  end
  rand('seed', 7); randn('seed', 7);
  C = randn(8, 40); w = randn(1, 40); x = randn(8, 1);
  % Each valid call: the plug-in, its arguments, the number of results asked.
  valid = {
    @rbfpair,      {x, C(:, 2), 1.3}, 1
    @rbfpair,      {randn(30, 1), randn(30, 1), 0.4}, 1
    @rbfeval,      {w, C, x, 40, 2.1}, 1
    @rbfeval,      {w, C, x, 7.5, 0.9}, 1
    @rbfmagnitude, {w, C, 12, 1.7}, 1
    @rbfmagnitude, {w(1:3), C(1:2, 1:3), 3, NaN}, 1
    @rbfevalpoints, {w, C, C(:, 1:9) + 0.25, 40, 2.1}, 1
    @rbfevalpoints, {w, C, zeros(8, 0), 3, 1.1}, 1
    @rbfgram,      {C(:, 1:6), C(:, 3:9), 1.9}, 1
    @rbfgram,      {C(:, 1:7), C(:, 1:7), 0.8}, 1
    @rbfgradient,  {w, C, C(:, 1:9) + 0.25, 40, 2.1}, 1
    @rbfgradient,  {w, C, zeros(8, 0), 3, 1.1}, 1
    @rbfgradient,  {w, C, C(:, 1:9) + 0.25, 40, 2.1}, 2
    @rbfgradient,  {w, C, x, 7.5, 0.9}, 2
  };
  expected = cell(1, rows(valid));
  for k = 1:rows(valid)
    expected{k} = cell(1, valid{k, 3});
    [expected{k}{:}] = valid{k, 1}(valid{k, 2}{:});
  end
  refusals = {
    @rbfpair,      {single(x), x, 1},                  'rbfpair:invalidType'
    @rbfpair,      {x, x(1:3), 1},                     'rbfpair:tooShort'
    @rbfpair,      {zeros(2^31, 0), x, 1},             'rbfpair:tooLarge'
    @rbfeval,      {w, sparse(C), x, 3, 1},            'rbfeval:invalidType'
    @rbfeval,      {w, C, x, [], 1},                   'rbfeval:emptyScalar'
    @rbfeval,      {w(1:2), C, x, 3, 1},               'rbfeval:tooShort'
    @rbfmagnitude, {w, C, 41, 1},                      'rbfmagnitude:countTooLarge'
    @rbfmagnitude, {w, C, {3}, 1},                     'rbfmagnitude:invalidType'
    @rbfmagnitude, {w, zeros(0, 2^31), 0, 1},          'rbfmagnitude:tooLarge'
    @rbfevalpoints, {w, C, x.', 3, 1},                 'rbfevalpoints:dimensionMismatch'
    @rbfevalpoints, {w, C, x, 3, 'a'},                 'rbfevalpoints:invalidType'
    @rbfgram,      {C, C(1:3, :), 1},                  'rbfgram:dimensionMismatch'
    @rbfgram,      {C, C, []},                         'rbfgram:emptyScalar'
    @rbfgradient,  {w, C, x.', 3, 1},                  'rbfgradient:dimensionMismatch'
    @rbfgradient,  {w(1:2), C, x, 3, 1},               'rbfgradient:tooShort'
  };
  plugins = plugin_table();
  exercised = cellfun(@func2str, [valid(:, 1); refusals(:, 1)], 'UniformOutput', false);
  if ~all(ismember({plugins.name}, exercised))
    error('soak: no calls of %s', strjoin(setdiff({plugins.name}, exercised), ', '));
  end
  mix = [num2cell(1:rows(valid)), num2cell(-(1:rows(refusals)))];  % > 0 valid, < 0 refusal
  cycle = numel(mix);

  warmup = 10000;
  rss = zeros(1, 5);
  marks = [warmup, round(warmup + (calls - warmup) * (1:4) / 4)];
  mark = 1;
  refused = 0;
  for i = 1:calls
    k = mix{mod(i - 1, cycle) + 1};
    if k > 0
      results = cell(1, valid{k, 3});
      [results{:}] = valid{k, 1}(valid{k, 2}{:});
      for r = 1:numel(results)
        v = results{r};
        e = expected{k}{r};
        if ~(isequal(size(v), size(e)) && all((v(:) == e(:)) | (isnan(v(:)) & isnan(e(:)))))
          error('call %d: result %d %s, expected %s', i, r, mat2str(v, 17), mat2str(e, 17));
        end
      end
    else
      try
        v = refusals{-k, 1}(refusals{-k, 2}{:}); %#ok<NASGU>
        error('call %d: not refused', i);
      catch err
        if ~strcmp(err.identifier, refusals{-k, 3})
          error('call %d: %s, expected %s', i, err.message, refusals{-k, 3});
        end
        refused = refused + 1;
      end
    end
    if i == marks(mark)
      rss(mark) = resident_kib();
      if mark == 1
        start = tic();
      end
      mark = min(mark + 1, numel(marks));
    end
  end
  seconds = toc(start);
  timed = calls - warmup;
  printf('soak: %d calls (%d refused) in one session\n', calls, refused);
  printf('soak: %.0f calls per second over the last %d calls\n', timed / seconds, timed);
  printf('soak: VmRSS after warm-up and at each quarter (KiB): %s\n', mat2str(rss));
  growth = rss(end) - rss(1);
  printf('soak: growth %d KiB\n', growth);
  if growth >= 4096
    error('resident memory grew by %d KiB', growth);
  end
end

function kib = resident_kib()
  status = fileread('/proc/self/status');
  kib = str2double(regexp(status, 'VmRSS:\s*(\d+)', 'tokens', 'once'){1});
end
