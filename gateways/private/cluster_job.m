function job = cluster_job(plugin, args, asked)
  % The job of PLUGIN's call on ARGS, for ASKED outputs (the plug-in's
  % results, then FAULTS), from its declaration: the inputs split by
  % columns (each chunk the same column range of every one), the rest
  % shared, and the empty results the chunks join onto.
  decl = plugin_declaration(plugin);
  arity = numel(decl.inputs);
  if numel(args) < arity
    error('rbfcluster:invalidArguments', '%s takes %d arguments; got %d', plugin, arity, numel(args));
  end
  if asked > decl.outputs + 1
    error('rbfcluster:invalidArguments', '%s gives at most %d results, then FAULTS; %d outputs asked', ...
          plugin, decl.outputs, asked);
  end
  args = args(1:arity);
  % A split input of more dimensions is the matrix of its columns by its
  % other extents, as every plug-in reads it: chunks cut those columns.
  for at = decl.split
    a = args{at};
    if ndims(a) > 2 && (isnumeric(a) || islogical(a) || ischar(a))
      args{at} = reshape(a, size(a, 1), numel(a) / max(size(a, 1), 1));
    end
  end
  results = min(max(asked, 1), decl.outputs);
  % The plug-in's own checks, on no columns of the split inputs: a refused
  % call never leaves here, and the empty results give the rows the chunks
  % join onto.
  empty = cell(1, results);
  emptied = args;
  for at = decl.split
    emptied{at} = args{at}(:, []);
  end
  [empty{:}] = feval(plugin, emptied{:});
  columns_each = cellfun(@columns, args(decl.split));
  for k = 2:numel(decl.split)
    if columns_each(k) ~= columns_each(1)
      error('rbfcluster:invalidArguments', ['%s: %s has %d columns and %s %d: the columns of ' ...
            'inputs split together must agree'], plugin, decl.inputs{decl.split(1)}, columns_each(1), ...
            decl.inputs{decl.split(k)}, columns_each(k));
    end
  end
  parts = args(decl.split);
  shared = args;
  shared(decl.split) = {[]};
  job = struct('plugin', plugin, 'arity', arity, 'split', decl.split, 'parts', {parts}, ...
               'shared', {shared}, 'outputs', decl.outputs, 'results', results, 'empty', {empty}, ...
               'local_pays', decl.local_pays, 'columns', 0, 'bytes_a_column', 0);
  if ~isempty(parts)
    job.columns = columns_each(1);
    job.bytes_a_column = sum(cellfun(@(a) 8 * rows(a), parts));
  end
end
