function check_plugins_in(folder)
  % The plug-ins the path finds are the ones in folder, `help` reads the help
  % file beside each, the cluster helper rbfcluster is there too, and the
  % plug-ins compute the plain loops' values bit for bit.
  for name = {'rbfpair', 'rbfeval', 'rbfmagnitude', 'rbfevalpoints', 'rbfgram'}
    found = which(name{1});
    expected = fullfile(folder, [name{1} '.mex']);
    if ~strcmp(canonicalize_file_name(found), canonicalize_file_name(expected))
      error('%s: the path finds "%s", expected "%s"', name{1}, found, expected);
    end
    text = get_help_text(name{1});
    if ~strncmp(strtrim(text), upper(name{1}), numel(name{1})) || isempty(strfind(text, [name{1} ':invalidType']))
      error('%s: help does not read its help file; got "%s"', name{1}, text);
    end
  end

  helper = which('rbfcluster');
  if ~strcmp(canonicalize_file_name(helper), canonicalize_file_name(fullfile(folder, 'rbfcluster.m'))) ...
     || isempty(strfind(get_help_text('rbfcluster'), 'rbfcluster:noplugin'))
    error('rbfcluster: the path finds "%s" with no help, expected it in "%s"', helper, folder);
  end

  rand('seed', 7); randn('seed', 7);
  numbers = zeros(1, 5);
  gram_compared = 0;
  for trial = 1:60
    d = randi([0, 12]);
    N = randi([1, 8]);
    p = 0.03 * mod(trial, 2);
    C = random_values(d, N, p);
    w = random_values(1, N, p);
    x = random_values(d, 1, p);
    sigma = random_sigma();
    count = random_count(N);
    used = randi([0, N]);
    context = sprintf('%s, trial %d', folder, trial);
    X = random_values(d, 3, p);
    gram_compared = gram_compared + 3 * N;
    numbers = numbers + [
      assert_same_bits(rbfpair(C, x, sigma), ref_rbfpair(C, x, sigma), ['rbfpair, ' context])
      assert_same_bits(rbfeval(w, C, x, count, sigma), ref_rbfeval(w, C, x, count, sigma), ...
                       ['rbfeval, ' context])
      assert_same_bits(rbfmagnitude(w, C, used, sigma), ref_rbfmagnitude(w, C, used, sigma), ...
                       ['rbfmagnitude, ' context])
      assert_same_bits_each(rbfevalpoints(w, C, X, count, sigma), ...
                            ref_rbfevalpoints(w, C, X, count, sigma), ['rbfevalpoints, ' context])
      assert_same_bits_each(rbfgram(C, X, sigma), ref_rbfgram(C, X, sigma), ['rbfgram, ' context])]';
  end
  names = {'rbfpair', 'rbfeval', 'rbfmagnitude', 'rbfevalpoints', 'rbfgram'};
  compared = [60, 60, 60, 180, gram_compared];
  for k = 1:5
    assert_mostly_numbers(numbers(k), compared(k), sprintf('%s in %s', names{k}, folder));
  end
end
