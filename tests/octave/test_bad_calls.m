function test_bad_calls()
  % Every kind of wrong argument at every argument position: refused with its
  % identifier (or, where the kind is allowed, computed exactly), and after
  % each one the session still computes exact values.
  C = [0 1 -1; 2 0.5 0.25];
  w = [1 -2 0.5];
  % A valid call of each plug-in of plugin_table, in its order.
  valid_calls = {
    'rbfpair',       {[1; 2], [3; 5], 0.75}
    'rbfeval',       {w, C, [0.5; -1], 3, 0.75}
    'rbfmagnitude',  {w, C, 3, 0.75}
    'rbfevalpoints', {w, C, [0.5 1; -1 2], 3, 0.75}
    'rbfgram',       {C, [0.5 1; -1 2], 0.75}
    'rbfgradient',   {w, C, [0.5 1; -1 2], 3, 0.75}
  };
  plugins = plugin_table();
  if ~isequal(valid_calls(:, 1)', {plugins.name})
    error('test_bad_calls: valid calls for %s; plugin_table has %s', strjoin(valid_calls(:, 1)', ', '), ...
          strjoin({plugins.name}, ', '));
  end
  % Empty arrays in the order [], zeros(1, 0), zeros(2^31, 0), zeros(0, 2^31),
  % zeros(0, 3, 2), zeros(1, 0, 3), and what each gives at each position of
  % each plug-in, in plugin_table's order: an empty x or centers may still
  % leave a well-defined value (no rows: d = 0; no columns: no terms; the
  % columns of a 0x3x2 array are its 6 trailing).
  empties = {[], zeros(1, 0), zeros(2^31, 0), zeros(0, 2^31), zeros(0, 3, 2), zeros(1, 0, 3)};
  empty_outcomes = {
    [{'value', 'tooShort', 'tooLarge', 'value', 'value', 'tooShort'}; repmat({'tooShort'}, 1, 6); ...
     repmat({'emptyScalar'}, 1, 6)]
    [repmat({'tooShort'}, 1, 6); {'value', 'value', 'tooLarge', 'tooLarge', 'value', 'value'}; ...
     repmat({'tooShort'}, 1, 6); repmat({'emptyScalar'}, 2, 6)]
    [repmat({'tooShort'}, 1, 6); ...
     {'countTooLarge', 'countTooLarge', 'tooLarge', 'tooLarge', 'value', 'countTooLarge'}; ...
     repmat({'emptyScalar'}, 2, 6)]
    [repmat({'tooShort'}, 1, 6); {'dimensionMismatch', 'dimensionMismatch', 'tooLarge', 'tooLarge', 'dimensionMismatch', 'dimensionMismatch'}; ...
     {'dimensionMismatch', 'dimensionMismatch', 'dimensionMismatch', 'tooLarge', 'dimensionMismatch', ...
      'dimensionMismatch'}; repmat({'emptyScalar'}, 2, 6)]
    [{'dimensionMismatch', 'dimensionMismatch', 'tooLarge', 'tooLarge', 'dimensionMismatch', 'dimensionMismatch'}; ...
     {'dimensionMismatch', 'dimensionMismatch', 'dimensionMismatch', 'tooLarge', 'dimensionMismatch', ...
      'dimensionMismatch'}; repmat({'emptyScalar'}, 1, 6)]
    [repmat({'tooShort'}, 1, 6); {'dimensionMismatch', 'dimensionMismatch', 'tooLarge', 'tooLarge', 'dimensionMismatch', 'dimensionMismatch'}; ...
     {'dimensionMismatch', 'dimensionMismatch', 'dimensionMismatch', 'tooLarge', 'dimensionMismatch', ...
      'dimensionMismatch'}; repmat({'emptyScalar'}, 2, 6)]
  };
  % Kinds that are numeric or logical are accepted as count and sigma.
  % The last is an object whose class name is longer than any fixed buffer.
  kind_names = {'single', 'int32', 'uint8', 'logical', 'char', 'complex', 'sparse', 'cell', ...
                'struct', 'function handle', 'long-named object'};
  scalar_accepts = [true, true, true, true, false(1, 7)];

  if numel(empty_outcomes) ~= numel(plugins)
    error('test_bad_calls: outcomes of empty arrays for %d plug-ins, plugin_table has %d', ...
          numel(empty_outcomes), numel(plugins));
  end
  for p = 1:numel(plugins)
    [f, ref, names, is_scalar] = deal(plugins(p).plugin, plugins(p).ref, plugins(p).arguments, ...
                                      plugins(p).is_scalar);
    valid = valid_calls{p, 2};
    for i = 1:numel(names)
      v = valid{i};
      kinds = {single(v), int32(v), uint8(v), logical(v), char(v + 64), complex(v, ones(size(v))), ...
               sparse(v), {v}, struct('v', v), @sin, ...
               rbf_test_fixtures.of_long_names.an_object_whose_class_name_outgrows_fixed_buffers()};
      for k = 1:numel(kinds)
        outcome = 'invalidType';
        if is_scalar(i) && scalar_accepts(k)
          outcome = 'value';
        end
        check_call(f, ref, names, valid, i, kinds{k}, outcome, kind_names{k});
      end
      for k = 1:numel(empties)
        check_call(f, ref, names, valid, i, empties{k}, empty_outcomes{p}{i, k}, ...
                   sprintf('empty %s', mat2str(size(empties{k}))));
      end
    end
  end

  % Short arrays and counts beyond the columns (rbfeval and rbfevalpoints cap
  % them, rbfmagnitude refuses them); counts whose truncation leaves int32
  % mean no terms. The message parts name the argument, and count values and
  % columns in words that agree with the number.
  x = [0.5; -1];
  cases = {
    @rbfpair,      {[1; 2], 3, 0.75},            'rbfpair:tooShort',           '''y'''
    @rbfpair,      {[1; 2; 3], [3 5], 0.75},      'rbfpair:tooShort',           '''y'' must hold at least 3 values ('
    @rbfpair,      {1, zeros(1, 0), 0.75},        'rbfpair:tooShort',           '''y'' must hold at least 1 value ('
    @rbfeval,      {[1 2], C, x, 3, 0.75},        'rbfeval:tooShort',           '''weights'''
    @rbfeval,      {w, C, 0.5, 3, 0.75},          'rbfeval:tooShort',           '''x'''
    @rbfeval,      {[1 2], C, x, 2, 0.75},        '',                           ''
    @rbfeval,      {w, C, x, 4, 0.75},            '',                           ''
    @rbfeval,      {w, C, x, 2^31, 0.75},         '',                           ''
    @rbfeval,      {w, C, x, 2147483647.5, 0.75}, '',                           ''
    @rbfmagnitude, {[1 2], C, 3, 0.75},           'rbfmagnitude:tooShort',      '''weights'''
    @rbfmagnitude, {w, C, 4, 0.75},               'rbfmagnitude:countTooLarge', '''count'''
    @rbfmagnitude, {w, C(:, 1), 2, 0.75},         'rbfmagnitude:countTooLarge', 'asks for 2 terms but ''centers'' has 1 column.'
    @rbfmagnitude, {w, zeros(2, 0), 1, 0.75},     'rbfmagnitude:countTooLarge', 'asks for 1 term but ''centers'' has 0 columns.'
    @rbfmagnitude, {w, C, 2147483647.5, 0.75},    'rbfmagnitude:countTooLarge', '''count'''
    @rbfmagnitude, {w, C, 2^31 - 1, 0.75},        'rbfmagnitude:countTooLarge', '''count'''
    @rbfmagnitude, {w, C, 2^31, 0.75},            '',                           ''
    @rbfmagnitude, {[1 2], C, 2, 0.75},           '',                           ''
    @rbfevalpoints, {[1 2], C, [x x], 3, 0.75},   'rbfevalpoints:tooShort',     '''weights'''
    @rbfevalpoints, {w, C, x.', 3, 0.75},         'rbfevalpoints:dimensionMismatch', '''X'''
    @rbfevalpoints, {[1 2], C, [x x], 2, 0.75},   '',                           ''
    @rbfevalpoints, {w, C, [x -x], 4, 0.75},      '',                           ''
    @rbfevalpoints, {w, C, [x x], 2^31, 0.75},    '',                           ''
    @rbfevalpoints, {[], C, zeros(2, 3), -1, 0.75}, '',                         ''
    @rbfgradient,  {[1 2], C, [x x], 3, 0.75},   'rbfgradient:tooShort',       '''weights'''
    @rbfgradient,  {w, C, x.', 3, 0.75},         'rbfgradient:dimensionMismatch', '''X'' must have 2 rows'
    @rbfgradient,  {[1 2], C, [x x], 2, 0.75},   '',                           ''
    @rbfgradient,  {w, C, [x -x], 4, 0.75},      '',                           ''
    @rbfgradient,  {w, C, [x x], 2^31, 0.75},    '',                           ''
    @rbfgradient,  {[], C, zeros(2, 3), -1, 0},  '',                           ''
    @rbfgram,      {C, x.', 0.75},                'rbfgram:dimensionMismatch',  '''B'' must have 2 rows, the row count of ''A''; got 1 row.'
    @rbfgram,      {C.', C, 0.75},                'rbfgram:dimensionMismatch',  '''B'' must have 3 rows, the row count of ''A''; got 2 rows.'
    @rbfgram,      {C, zeros(2, 0), 0.75},        '',                           ''
    @rbfgram,      {C, [x -x x], [0.75 NaN]},     '',                           ''
    % A result no array can hold (8 bytes times 2^62 elements), refused
    % before the host is asked for it.
    @rbfgram,      {zeros(0, 2^31 - 1), zeros(0, 2^31 - 1), 1}, 'rbfgram:tooLarge', ...
                   {'2147483647 x 2147483647 doubles', '''A''', '''B'''}
  };
  for c = 1:rows(cases)
    [f, args, identifier, message_part] = cases{c, :};
    ref = plugins(strcmp(func2str(f), {plugins.name})).ref;
    context = sprintf('%s case %d', func2str(f), c);
    if isempty(identifier)
      assert_same_number(f(args{:}), ref(args{:}), context);
    else
      assert_refused(identifier, message_part, f, args{:});
    end
  end

  % Arrays of more than two dimensions: in every plug-in their trailing
  % dimensions are columns, in storage order (a d x p x q array is the
  % d x p*q matrix), with the bits of that matrix; rbfgram's result has
  % p*q rows or columns for it.
  C3 = reshape([C, -C], 2, 3, 2);
  X3 = reshape([x, -x, 2 * x, x / 3], 2, 2, 2);
  w6 = [w, w / 2];
  flat = @(a) reshape(a, rows(a), []);
  nd_cases = {
    @rbfpair,       {reshape(1:4, 2, 1, 2), [3; 5], 0.75},  {[1 3; 2 4], [3; 5], 0.75}
    @rbfeval,       {w6, C3, x, 6, 0.75},                   {w6, flat(C3), x, 6, 0.75}
    @rbfmagnitude,  {w6, C3, 6, 0.75},                      {w6, flat(C3), 6, 0.75}
    @rbfevalpoints, {w6, C3, X3, 6, 0.75},                  {w6, flat(C3), flat(X3), 6, 0.75}
    @rbfgram,       {C3, X3, 0.75},                         {flat(C3), flat(X3), 0.75}
    @rbfgram,       {C3, C3, 0.75},                         {flat(C3), flat(C3) + 0, 0.75}
  };
  for c = 1:rows(nd_cases)
    [f, nd, matrix_args] = nd_cases{c, :};
    context = sprintf('%s with arrays of 3 dimensions, case %d', func2str(f), c);
    assert_same_bits_each(f(nd{:}), f(matrix_args{:}), context);
  end
  assert(isequal(size(rbfgram(C3, X3, 0.75)), [6 4]), 'rbfgram: an N-d array''s columns are not the result''s');
end

function check_call(f, ref, names, valid, position, bad, outcome, what)
  % valid with its argument at `position` replaced by `bad`; then the valid
  % call itself, which must be as exact as ever.
  args = valid;
  args{position} = bad;
  context = sprintf('%s, %s %s', func2str(f), what, names{position});
  if strcmp(outcome, 'value')
    as_double = cellfun(@double, args, 'UniformOutput', false);
    assert_same_number(f(args{:}), ref(as_double{:}), context);
  else
    % The message names the argument and, whole, the class or size that came.
    parts = {['''' names{position} '''']};
    if strcmp(outcome, 'invalidType')
      parts{end + 1} = sprintf('of class ''%s''.', class(bad));
    elseif strcmp(outcome, 'emptyScalar')
      extents = arrayfun(@num2str, size(bad), 'UniformOutput', false);
      parts{end + 1} = sprintf('got an array of size %s.', strjoin(extents, 'x'));
    end
    try
      assert_refused([func2str(f) ':' outcome], parts, f, args{:});
    catch err
      error('%s: %s', context, err.message);
    end
  end
  assert_same_number(f(valid{:}), ref(valid{:}), [context ': the valid call after it']);
end
