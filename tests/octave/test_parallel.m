function test_parallel()
  % The plug-ins keep no state, so the same calls made from several worker
  % processes (parcellfun forks them) give the same bits and the same
  % refusals as in this one.
  skip_without_package('parallel');
  rand('seed', 5); randn('seed', 5);
  calls = 1500;
  plugins = cell(1, calls);
  args = cell(1, calls);
  for c = 1:calls
    d = randi([0, 20]);
    N = randi([0, 15]);
    C = random_values(d, N, 0.02);
    count = random_count(N);
    w = random_values(1, max(min(ref_count(count), N), 0) + randi([-1, 1]), 0.02);
    switch mod(c, 4)
      case 0
        plugins{c} = 'rbfpair';
        args{c} = {random_values(d, 1, 0.02), random_values(d + randi([-1, 1]), 1, 0.02), random_sigma()};
      case 1
        plugins{c} = 'rbfeval';
        args{c} = {w, C, random_values(d, 1, 0.02), count, random_sigma()};
      case 2
        plugins{c} = 'rbfmagnitude';
        args{c} = {w, C, count, random_sigma()};
      case 3
        plugins{c} = 'rbfgram';
        args{c} = {C, random_values(d + (rand() < 0.2) * randi([-1, 1]), randi([0, 6]), 0.02), random_sigma()};
    end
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

  % Many points cut into uneven chunks of columns, one rbfevalpoints call per
  % chunk in the workers: together the same bits as one call here.
  C = random_values(5, 60, 0);  % a special here would make every value NaN
  w = random_values(1, 60, 0);
  X = random_values(5, 3001, 0.01);
  X(:, 17) = C(:, 4);
  widths = [700 1 0 1300 1000];
  parts = mat2cell(X, rows(X), widths);
  one_call = rbfevalpoints(w, C, X, 55.5, 1.3);
  chunked = parcellfun(4, @(P) rbfevalpoints(w, C, P, 55.5, 1.3), parts, ...
                       'UniformOutput', false, 'VerboseLevel', 0);
  assert_same_bits_each(cell2mat(chunked), one_call, 'rbfevalpoints over chunks in workers');
  if nnz(isfinite(one_call) & one_call ~= 0) < numel(one_call) / 2
    error('the chunked points gave mostly NaN, infinite or zero values');
  end

  % A Gram matrix's columns cut into uneven chunks of B, one rbfgram call
  % per chunk in the workers: together the same bits as one call here.
  B = random_values(5, 901, 0.01);
  B(:, 3) = C(:, 9);
  parts = mat2cell(B, rows(B), [300 0 1 600]);
  one_call = rbfgram(C, B, 1.3);
  chunked = parcellfun(4, @(P) rbfgram(C, P, 1.3), parts, 'UniformOutput', false, 'VerboseLevel', 0);
  numbers = assert_same_bits_each(cell2mat(chunked), one_call, 'rbfgram over chunks in workers');
  assert_mostly_numbers(numbers, numel(one_call), 'rbfgram over chunks in workers');
end
