function steps = declared_steps()
  % What each kind and each step of a declaration (gateways/declaration.h)
  % means, in Octave's language: the reason it refuses with and the check
  % itself, s = check(s, c), where s holds the call's arguments (s.args),
  % the declaration (s.decl) and the terms in use once a step sets them
  % (s.terms), and a refusal sets s.refusal to its reason and the parts its
  % message must contain. A step the gateways learn is added here, once.
  steps = struct( ...
    'rows',                  {{'tooLarge',          @rows_below_limit}}, ...
    'columns',               {{'tooLarge',          @columns_below_limit}}, ...
    'elements',              {{'tooLarge',          @elements_below_limit}}, ...
    'same_rows',             {{'dimensionMismatch', @same_rows}}, ...
    'same_columns',          {{'dimensionMismatch', @same_columns}}, ...
    'holds_rows',            {{'tooShort',          @holds_rows}}, ...
    'holds_rows_with_terms', {{'tooShort',          @holds_rows_with_terms}}, ...
    'terms_capped',          {{'',                  @terms_capped}}, ...
    'terms_at_most',         {{'countTooLarge',     @terms_at_most}}, ...
    'holds_terms',           {{'tooShort',          @holds_terms}});
  for name = fieldnames(steps)'
    [reason, check] = steps.(name{1}){:};
    steps.(name{1}) = struct('reason', reason, 'check', check);
  end
end

function n = row_count(a)
  n = size(a, 1);
end

function n = column_count(a)
  % Every trailing extent is columns, in storage order.
  n = prod(size(a)(2:end));
end

function text = plural(what, n)
  text = sprintf('%d %s%s', n, what, repmat('s', 1, n ~= 1));
end

function s = refuse(s, reason, varargin)
  s.refusal = struct('reason', reason, 'parts', {varargin});
end

function s = below_limit(s, c, extent, what)
  if extent >= 2^31
    s = refuse(s, 'tooLarge', sprintf('Argument ''%s'' has %d %s;', c.a, extent, what));
  end
end

function s = rows_below_limit(s, c)
  s = below_limit(s, c, row_count(s.args{c.ia}), 'rows');
end

function s = columns_below_limit(s, c)
  s = below_limit(s, c, column_count(s.args{c.ia}), 'columns');
end

function s = elements_below_limit(s, c)
  a = s.args{c.ia};
  s = below_limit(s, c, row_count(a) * column_count(a), 'elements');
end

function s = same_rows(s, c)
  [held, wanted] = deal(row_count(s.args{c.ia}), row_count(s.args{c.ib}));
  if held ~= wanted
    s = refuse(s, 'dimensionMismatch', ...
               sprintf('Argument ''%s'' must have %s, the row count of ''%s'';', c.a, plural('row', wanted), c.b), ...
               sprintf('got %s.', plural('row', held)));
  end
end

function s = same_columns(s, c)
  % a has the columns of b (a pair of points per column, as rbfpairs' X and
  % Y): not yet a step of declaration.h, so its message is held to no more
  % than naming both.
  if column_count(s.args{c.ia}) ~= column_count(s.args{c.ib})
    s = refuse(s, 'dimensionMismatch', sprintf('''%s''', c.a), sprintf('''%s''', c.b));
  end
end

function s = holds(s, c, needed, because)
  held = numel(s.args{c.ia});
  if needed >= 1 && held < needed
    s = refuse(s, 'tooShort', sprintf('Argument ''%s'' must hold at least %s (%s); got %d.', c.a, ...
                                      plural('value', needed), because, held));
  end
end

function because = row_count_of(c)
  because = ['the row count of ''' c.b ''''];
  if strcmp(c.a, c.b)
    because = 'its row count';
  end
end

function s = holds_rows(s, c)
  s = holds(s, c, row_count(s.args{c.ib}), row_count_of(c));
end

function s = holds_rows_with_terms(s, c)
  if s.terms >= 1
    s = holds(s, c, row_count(s.args{c.ib}), row_count_of(c));
  end
end

function s = terms_capped(s, c)
  s.terms = min(ref_count(s.args{c.ia}), column_count(s.args{c.ib}));
end

function s = terms_at_most(s, c)
  [s.terms, columns] = deal(ref_count(s.args{c.ia}), column_count(s.args{c.ib}));
  if s.terms > columns
    s = refuse(s, 'countTooLarge', sprintf('Argument ''%s'' asks for %s but ''%s'' has %s.', c.a, ...
                                           plural('term', s.terms), c.b, plural('column', columns)));
  end
end

function s = holds_terms(s, c)
  s = holds(s, c, s.terms, 'the terms in use');
end
