function test_bad_calls()
  % Every kind of wrong argument and every empty array at every input of
  % every declared plug-in, starting from its declared valid call: refused
  % with the identifier and message its declaration gives (declared_outcome.m:
  % the kinds in argument order, then the steps), or, where the declaration
  % allows it, computed exactly; after each one the session still computes
  % exact values.
  plugins = plugin_table();
  % Empty arrays: an empty x or centers may still leave a well-defined value
  % (no rows: d = 0; no columns: no terms; the columns of a 0x3x2 array are
  % its 6 trailing).
  empties = {[], zeros(1, 0), zeros(2^31, 0), zeros(0, 2^31), zeros(0, 3, 2), zeros(1, 0, 3)};
  % The last kind is an object whose class name is longer than any fixed buffer.
  kind_names = {'single', 'int32', 'uint8', 'logical', 'char', 'complex', 'sparse', 'cell', ...
                'struct', 'function handle', 'long-named object'};
  for p = 1:numel(plugins)
    [f, ref, decl] = deal(plugins(p).plugin, plugins(p).ref, plugins(p).decl);
    valid = decl.example;
    if ~isempty(declared_outcome(decl, valid))
      error('%s: its RBF_EXAMPLE is refused by its own declaration', decl.name);
    end
    for i = 1:numel(valid)
      v = valid{i};
      kinds = {single(v), int32(v), uint8(v), logical(v), char(v + 64), complex(v, ones(size(v))), ...
               sparse(v), {v}, struct('v', v), @sin, ...
               rbf_test_fixtures.of_long_names.an_object_whose_class_name_outgrows_fixed_buffers()};
      bad = [kinds, empties];
      what = [kind_names, cellfun(@(e) sprintf('empty %s', mat2str(size(e))), empties, 'UniformOutput', false)];
      for k = 1:numel(bad)
        check_call(decl, f, ref, valid, i, bad{k}, what{k});
      end
    end
  end

  % Short arrays and counts beyond the columns (rbfeval and rbfevalpoints cap
  % them, rbfmagnitude refuses them); counts whose truncation leaves int32
  % mean no terms. The message parts name the argument, and count values and
  % columns in words that agree with the number.
  C = [0 1 -1; 2 0.5 0.25];
  w = [1 -2 0.5];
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
  % d x p*q matrix), with the bits of that matrix and results of the sizes
  % the declared outputs give for it. Each array input of the valid call,
  % widened to two columns where it has one, is given as 3-d; then, where
  % a step asks one array for the rows of another, that other array itself
  % in both places (rbfgram(A, A), A 3-d: its mirrored path).
  for p = 1:numel(plugins)
    [f, decl] = deal(plugins(p).plugin, plugins(p).decl);
    matrix = decl.example;
    arrays = find(strcmp({decl.inputs.kind}, 'array'));
    for i = arrays
      if columns(matrix{i}) == 1
        matrix{i} = [matrix{i}, -matrix{i} / 2];
      end
    end
    nd = matrix;
    for i = arrays
      nd{i} = as_3d(matrix{i});
    end
    check_nd_call(decl, f, nd, matrix, sprintf('%s with arrays of 3 dimensions', decl.name));
    for c = decl.checks(strcmp({decl.checks.step}, 'same_rows'))
      [same_nd, same_matrix] = deal(nd, matrix);
      same_nd{c.ia} = nd{c.ib};
      same_matrix{c.ia} = matrix{c.ib} + 0;  % a copy: not the same array
      if isempty(declared_outcome(decl, same_matrix))
        check_nd_call(decl, f, same_nd, same_matrix, sprintf('%s with ''%s'' the 3-d ''%s'' itself', ...
                                                              decl.name, c.a, c.b));
      end
    end
  end
end

function a = as_3d(a)
  % The d x c matrix a as a d x p x q array of the same storage order.
  c = columns(a);
  if mod(c, 2) == 0 && c >= 4
    a = reshape(a, rows(a), 2, c / 2);
  else
    a = reshape(a, rows(a), 1, c);
  end
  if ndims(a) ~= 3
    error('as_3d: a %s matrix gives no 3-d array', mat2str(size(a)));
  end
end

function check_nd_call(decl, f, nd, matrix, context)
  if ~isempty(declared_outcome(decl, matrix))
    error('%s: the matrix call is refused by the declaration', context);
  end
  outputs = numel(decl.outputs);
  [got, want] = deal(cell(1, outputs));
  [got{:}] = f(nd{:});
  [want{:}] = f(matrix{:});
  for o = 1:outputs
    out = decl.outputs(o);
    extents = [declared_extent(out.rows, matrix), declared_extent(out.columns, matrix)];
    name = sprintf('%s, result %s', context, out.name);
    if ~isequal(size(got{o}), extents)
      error('%s: size %s, declared %s', name, mat2str(size(got{o})), mat2str(extents));
    end
    assert_same_bits_each(got{o}, want{o}, name);
  end
end

function check_call(decl, f, ref, valid, position, bad, what)
  % valid with its argument at `position` replaced by `bad`: what the
  % declaration says it gives; then the valid call itself, which must be as
  % exact as ever.
  args = valid;
  args{position} = bad;
  context = sprintf('%s, %s %s', decl.name, what, decl.inputs(position).name);
  refusal = declared_outcome(decl, args);
  if isempty(refusal)
    as_double = cellfun(@double, args, 'UniformOutput', false);
    assert_same_number(f(args{:}), ref(as_double{:}), context);
  else
    try
      assert_refused([decl.name ':' refusal.reason], refusal.parts, f, args{:});
    catch err
      error('%s: %s', context, err.message);
    end
  end
  assert_same_number(f(valid{:}), ref(valid{:}), [context ': the valid call after it']);
end
