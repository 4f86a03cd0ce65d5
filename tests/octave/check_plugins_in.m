function check_plugins_in(folder)
  % The plug-ins the path finds are the ones in folder, `help` reads the help
  % file beside each, the cluster helper rbfcluster is there too and works, and the
  % plug-ins compute the plain loops' values bit for bit; rbfinfo describes
  % the build.
  plugins = plugin_table();
  for name = {plugins.name}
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

  % The build's description is there too, and carries the identity the
  % build wrote beside the plug-ins.
  info = rbfinfo(2);
  identity = fileread(fullfile(folder, 'build-identity.txt'));
  written = regexp(identity, '^exp: (\S+)', 'tokens', 'once', 'lineanchors');
  if ~strcmp(canonicalize_file_name(which('rbfinfo')), canonicalize_file_name(fullfile(folder, 'rbfinfo.mex'))) ...
     || isempty(strfind(get_help_text('rbfinfo'), 'rbfinfo:invalidType')) || ~strcmp(info.exp, written{1}) ...
     || ~strcmp(info.identity, identity)
    error('rbfinfo: the path finds "%s", its exp "%s" and identity "%s" against "%s" written in "%s"', ...
          which('rbfinfo'), info.exp, info.identity, identity, folder);
  end

  helper = which('rbfcluster');
  if ~strcmp(canonicalize_file_name(helper), canonicalize_file_name(fullfile(folder, 'rbfcluster.m'))) ...
     || isempty(strfind(get_help_text('rbfcluster'), 'rbfcluster:noplugin'))
    error('rbfcluster: the path finds "%s" with no help, expected it in "%s"', helper, folder);
  end
  % Its parts (private/) and the declarations it reads came along: a split
  % over 2 local workers gives one call's bits.
  rand('seed', 3);
  [C, w, X] = deal(rand(3, 20), rand(1, 20), rand(3, 50));
  f = rbfcluster(2, 'rbfevalpoints', w, C, X, 20, 0.7);
  rbfcluster('stop');
  assert_same_bits_each(f, rbfevalpoints(w, C, X, 20, 0.7), ['rbfcluster over 2 local workers in ' folder]);

  rand('seed', 7); randn('seed', 7);
  numbers = zeros(1, numel(plugins));
  compared = zeros(1, numel(plugins));
  for trial = 1:60
    d = randi([0, 12]);
    N = randi([1, 8]);
    p = 0.03 * mod(trial, 2);
    v.C = random_values(d, N, p);
    v.w = random_values(1, N, p);
    v.x = {random_values(d, 1, p), random_values(d, 1, p)};
    v.sigma = random_sigma();
    v.count = random_count(N);
    v.used = randi([0, N]);
    v.X = {random_values(d, 3, p), random_values(d, 3, p)};
    context = sprintf('%s, trial %d', folder, trial);
    for k = 1:numel(plugins)
      args = plugins(k).call(v);
      expected = plugins(k).ref(args{:});
      numbers(k) = numbers(k) + assert_same_bits_each(plugins(k).plugin(args{:}), expected, ...
                                                      [plugins(k).name ', ' context]);
      compared(k) = compared(k) + numel(expected);
    end
  end
  for k = 1:numel(plugins)
    assert_mostly_numbers(numbers(k), compared(k), sprintf('%s in %s', plugins(k).name, folder));
  end
end
