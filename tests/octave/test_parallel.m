function test_parallel()
  % The plug-ins keep no state, so the same calls made from several worker
  % processes (parcellfun forks them) give the same bits and the same
  % refusals as in this one.
  skip_without_package('parallel');
  rand('seed', 5); randn('seed', 5);
  calls = 1500;
  % Calls of every declared plug-in in turn, from random trials where an
  % array is sometimes a row short or long and the weights one short or
  % one spare, so that some are refused.
  table = plugin_table();
  plugins = cell(1, calls);
  args = cell(1, calls);
  for c = 1:calls
    d = randi([0, 20]);
    N = randi([0, 15]);
    m = randi([0, 6]);
    some_rows = @() max(d + (rand() < 0.3) * randi([-1, 1]), 0);
    v.C = random_values(d, N, 0.02);
    v.count = random_count(N);
    v.used = v.count;
    v.w = random_values(1, max(max(min(ref_count(v.count), N), 0) + randi([-1, 1]), 0), 0.02);
    v.sigma = random_sigma();
    v.x = {random_values(d, 1, 0.02), random_values(some_rows(), 1, 0.02)};
    v.X = {random_values(d, m, 0.02), random_values(some_rows(), m, 0.02)};
    k = mod(c, numel(table)) + 1;
    plugins{c} = table(k).name;
    args{c} = table(k).call(v);
  end

  [here_values, here_ids] = cellfun(@call_outcome, plugins, args, 'UniformOutput', false);
  [worker_values, worker_ids] = parcellfun(4, @call_outcome, plugins, args, ...
                                           'UniformOutput', false, 'VerboseLevel', 0);
  refused = 0;
  numbers = 0;
  compared = 0;
  for c = 1:calls
    context = sprintf('call %d (%s)', c, plugins{c});
    if ~strcmp(here_ids{c}, worker_ids{c})
      error('%s: refusal "%s" here, "%s" in a worker', context, here_ids{c}, worker_ids{c});
    end
    found = assert_same_bits_each(worker_values{c}, here_values{c}, context);
    if isempty(here_ids{c})
      numbers = numbers + found;
      compared = compared + numel(here_values{c});
    else
      refused = refused + 1;
    end
  end
  % Refused calls stand as NaN here: most of the other values must be numbers.
  assert_mostly_numbers(numbers, compared, 'values computed');
  % Both outcomes must be well represented for the comparison to mean something.
  if refused < calls / 20 || refused > calls / 2
    error('%d of %d calls refused: the mix is off', refused, calls);
  end

  % The columns of the inputs each declaration splits (RBF_SPLIT) cut into
  % uneven chunks, one call per chunk in the workers: every result joined
  % by columns, the same bits as one call here.
  v = struct('w', random_values(1, 60, 0), 'C', random_values(5, 60, 0), 'count', 55.5, 'used', 55, ...
             'sigma', 1.3);  % a special here would make every value NaN
  v.x = {random_values(5, 1, 0), random_values(5, 1, 0)};
  v.X = {random_values(5, 901, 0.01), random_values(5, 901, 0.01)};
  v.X{1}(:, 17) = v.C(:, 4);
  v.X{2}(:, 3) = v.C(:, 9);
  widths = [300 0 1 600];
  for p = find(arrayfun(@(t) ~isempty(t.decl.split), table))
    decl = table(p).decl;
    whole = table(p).call(v);
    split = cellfun(@(name) find(strcmp(name, {decl.inputs.name})), decl.split);
    chunks = cell(1, numel(widths));
    for c = 1:numel(widths)
      chunks{c} = whole;
      first = sum(widths(1:c - 1));
      for i = split
        chunks{c}{i} = whole{i}(:, first + (1:widths(c)));
      end
    end
    count = numel(decl.outputs);
    % By name: a handle to a plug-in captured for parcellfun's workers
    % crashes this Octave (7.3) as it exits.
    f = decl.name;
    one_call = every_result(f, whole, count);
    chunked = parcellfun(4, @(a) every_result(f, a, count), chunks, ...
                         'UniformOutput', false, 'VerboseLevel', 0);
    for o = 1:count
      context = sprintf('%s over chunks in workers, result %s', decl.name, decl.outputs(o).name);
      joined = cell2mat(cellfun(@(r) r{o}, chunked, 'UniformOutput', false));
      numbers = assert_same_bits_each(joined, one_call{o}, context);
      assert_mostly_numbers(numbers, numel(one_call{o}), context);
      if nnz(isfinite(one_call{o}) & one_call{o} ~= 0) < numel(one_call{o}) / 2
        error('%s: mostly NaN, infinite or zero values', context);
      end
    end
  end
end
