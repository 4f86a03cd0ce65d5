function soak(calls)
  % A long session: `calls` calls (default a million) cycling through valid
  % calls of every declared plug-in (plugin_table, tests/octave), with each
  % number of results it returns, and refusals of every reason its
  % declaration gives, each checked.
  % Prints calls per second and the resident memory (VmRSS) after a warm-up
  % and at every quarter; fails if memory grows by 4 MiB or more, which a
  % leak of even a few bytes a call would exceed.
  if nargin < 1
    calls = 1e6;
  end
  rand('seed', 7); randn('seed', 7);
  plugins = plugin_table();
  % Each valid call: the plug-in, its arguments, the number of results
  % asked. For every declared plug-in: its declared valid call, asking for
  % each number of results it returns, and its call (plugin_table's, by
  % role) from trials of larger arrays, of no points and a fractional
  % count, and of the same array twice.
  large = struct('w', randn(1, 40), 'C', randn(8, 40), 'count', 40, 'used', 12, 'sigma', 2.1);
  large.x = {randn(8, 1), randn(8, 1)};
  large.X = {randn(8, 9) + 0.25, randn(8, 9)};
  no_points = large;
  no_points.X = {zeros(8, 0), zeros(8, 0)};
  [no_points.count, no_points.used, no_points.sigma] = deal(7.5, 3, 0.9);
  same = large;
  same.X{2} = same.X{1};
  same.x{2} = same.x{1};
  valid = cell(0, 3);
  for p = 1:numel(plugins)
    for results = 1:numel(plugins(p).decl.outputs)
      valid(end + 1, :) = {plugins(p).plugin, plugins(p).decl.example, results};
    end
    for v = {large, no_points, same}
      valid(end + 1, :) = {plugins(p).plugin, plugins(p).call(v{1}), numel(plugins(p).decl.outputs)};
    end
  end
  expected = cell(1, rows(valid));
  for k = 1:rows(valid)
    expected{k} = cell(1, valid{k, 3});
    [expected{k}{:}] = valid{k, 1}(valid{k, 2}{:});
  end
  % Each reason each declaration gives (declared_refusals.m).
  declared = declared_refusals(plugins);
  refusals = [{declared.plugin}', {declared.args}', {declared.identifier}'];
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
        if ~(isequal(size(v), size(e)) && all(typecast(v(:), 'uint64') == typecast(e(:), 'uint64') | (isnan(v(:)) & isnan(e(:)))))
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
