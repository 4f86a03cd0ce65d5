function growth = declared_growth(decl)
  % How a declared plug-in's valid call (RBF_EXAMPLE, plugin_declarations.m)
  % grows into a long one along the columns that carry its work: the inputs
  % it splits by columns (RBF_SPLIT), or where it splits none the columns
  % its terms count (terms_capped, terms_at_most), with any input that must
  % have the columns of one of these (same_columns), all take the same
  % number of columns. Where the terms' columns grow, the input that holds
  % the terms (holds_terms) takes as many values, and the count that caps
  % them that number. Rows and every other input stay as declared. The
  % split columns carry the result (rbfevalpoints' points): grown alone,
  % they fill it at the pace of the declared terms, so that what an
  % interrupted call has written is large enough for a kept one to show in
  % the session's memory. A plug-in without such columns (rbfpair: one
  % kernel value) does not grow.
  %   name     the plug-in
  %   grows    whether any input's columns carry the work
  %   inputs   how each input grows: 'columns', 'values', 'count' or 'fixed'
  %   unit     the columns are a multiple of it, so that each grown input
  %            is whole copies of its declared values
  %   arguments(columns, source)  the call at that many columns: source
  %            'example' repeats the declared values, 'random' draws every
  %            array anew (randn) in the same sizes; scalars as declared
  %   result_bytes(columns)  the bytes of its first result
  %   bytes(columns)  the bytes of the call's arrays: its inputs, and its
  %            first result twice (the plug-in's, and Octave's copy when
  %            the call returns)
  steps = {decl.checks.step};
  terms = find(strcmp(steps, 'terms_capped') | strcmp(steps, 'terms_at_most'));
  grows = ismember({decl.inputs.name}, decl.split);
  if ~any(grows)
    grows([decl.checks(terms).ib]) = true;
  end
  same = find(strcmp(steps, 'same_columns'));
  joined = true;
  while joined
    joined = false;
    for c = decl.checks(same)
      if any(grows([c.ia c.ib])) && ~all(grows([c.ia c.ib]))
        grows([c.ia c.ib]) = true;
        joined = true;
      end
    end
  end
  inputs = repmat({'fixed'}, 1, numel(decl.inputs));
  inputs(grows) = {'columns'};
  if any(grows([decl.checks(terms).ib]))
    inputs([decl.checks(strcmp(steps, 'holds_terms')).ia]) = {'values'};
    inputs([decl.checks(terms).ia]) = {'count'};
  end
  whole = [cellfun(@columns_of, decl.example(strcmp(inputs, 'columns'))), ...
           cellfun(@numel, decl.example(strcmp(inputs, 'values')))];
  if any(whole == 0)
    error('declared_growth: %s''s valid call has no columns to repeat in an input that grows', decl.name);
  end
  unit = 1;
  for n = whole
    unit = lcm(unit, n);
  end
  growth = struct('name', decl.name, 'grows', any(grows), 'inputs', {inputs}, 'unit', unit);
  growth.arguments = @(columns, source) grown_arguments(decl, inputs, columns, source);
  growth.result_bytes = @(columns) 8 * result_elements(decl, inputs, columns);
  growth.bytes = @(columns) 8 * (sum(cellfun(@prod, grown_sizes(decl, inputs, columns))) ...
                                 + 2 * result_elements(decl, inputs, columns));
end

function n = columns_of(a)
  n = prod(size(a)(2:end));
end

function sizes = grown_sizes(decl, inputs, columns)
  sizes = cellfun(@size, decl.example, 'UniformOutput', false);
  for k = 1:numel(inputs)
    declared = decl.example{k};
    switch inputs{k}
      case 'columns'
        sizes{k} = [rows(declared), columns];
      case 'values'
        sizes{k} = [1, columns];
        if rows(declared) > 1
          sizes{k} = [columns, 1];
        end
    end
  end
end

function n = result_elements(decl, inputs, columns)
  sizes = grown_sizes(decl, inputs, columns);
  n = extent_in(decl.outputs(1).rows, sizes) * extent_in(decl.outputs(1).columns, sizes);
end

function n = extent_in(e, sizes)
  % A declared extent (declared_extent.m) from the inputs' sizes.
  switch e.of
    case 'one'
      n = 1;
    case 'rows'
      n = sizes{e.position}(1);
    case 'columns'
      n = prod(sizes{e.position}(2:end));
  end
end

function args = grown_arguments(decl, inputs, columns, source)
  sizes = grown_sizes(decl, inputs, columns);
  args = decl.example;
  for k = 1:numel(inputs)
    declared = decl.example{k};
    switch inputs{k}
      case 'count'
        args{k} = columns;
      case {'columns', 'values'}
        if strcmp(source, 'example')
          % Whole copies of the declared values in storage order: the
          % declared columns over and over, or the declared values.
          args{k} = reshape(repmat(declared(:), 1, prod(sizes{k}) / max(numel(declared), 1)), sizes{k});
        else
          args{k} = randn(sizes{k});
        end
      otherwise
        if strcmp(source, 'random') && strcmp(decl.inputs(k).kind, 'array')
          args{k} = randn(sizes{k});
        end
    end
  end
end
