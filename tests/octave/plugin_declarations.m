function decls = plugin_declarations(folder)
  % Every plug-in's declaration, gateways/<name>.decl (the grammar:
  % gateways/declaration.h), one struct each, sorted by name:
  %   name, file
  %   inputs    struct array: name, kind ('array', 'scalar' or 'count')
  %   checks    struct array in check order: step, a, b (input names; b ''
  %             where the step has none), ia, ib (their positions; 0: none)
  %   outputs   struct array: name, rows, columns (each a struct: of 'one',
  %             'rows' or 'columns', input, position), if_asked
  %   example   the valid call's arguments, a cell in input order
  %   split     the inputs rbfcluster splits by columns (cellstr)
  %   split_local_pays  true, false, or [] where not declared
  % The folder is the source tree's gateways/ beside these tests; where the
  % tests run without it, the folder of the plug-ins on the path.
  if nargin < 1
    folder = fullfile(fileparts(mfilename('fullpath')), '..', '..', 'gateways');
    if isempty(dir(fullfile(folder, '*.decl')))
      folder = fileparts(which('rbfinfo'));
    end
  end
  files = dir(fullfile(folder, '*.decl'));
  if isempty(files)
    error('plugin_declarations: no .decl files in "%s"', folder);
  end
  names = sort({files.name});
  decls = cellfun(@(f) parse(fullfile(folder, f)), names);
end

function d = parse(file)
  [~, stem] = fileparts(file);
  d = struct('name', '', 'file', file, 'inputs', struct('name', {}, 'kind', {}), ...
             'checks', struct('step', {}, 'a', {}, 'b', {}, 'ia', {}, 'ib', {}), ...
             'outputs', struct('name', {}, 'rows', {}, 'columns', {}, 'if_asked', {}), ...
             'example', {{}}, 'split', {{}}, 'split_local_pays', []);
  examples = struct('input', {}, 'value', {});
  lines = strsplit(fileread(file), "\n");
  for n = 1:numel(lines)
    line = strtrim(lines{n});
    where = sprintf('%s line %d', file, n);
    if isempty(line) || strncmp(line, '//', 2)
      continue;
    end
    statement = regexp(line, '^RBF_(\w+)\((.*)\)$', 'tokens', 'once');
    if isempty(statement)
      error('%s: not a statement: "%s"', where, line);
    end
    [what, args] = deal(statement{1}, strtrim(strsplit(statement{2}, ',')));
    switch what
      case 'PLUGIN'
        d.name = args{1};
      case 'INPUT'
        need(numel(args) == 2 && any(strcmp(args{2}, {'array', 'scalar', 'count'})), where, line);
        d.inputs(end + 1) = struct('name', args{1}, 'kind', args{2});
      case 'CHECK'
        need(any(numel(args) == [2 3]), where, line);
        b = '';
        if numel(args) == 3
          b = args{3};
        end
        d.checks(end + 1) = struct('step', args{1}, 'a', args{2}, 'b', b, ...
                                   'ia', position(d, args{2}, where), 'ib', position(d, b, where));
      case {'OUTPUT', 'OUTPUT_IF_ASKED'}
        need(numel(args) == 3, where, line);
        d.outputs(end + 1) = struct('name', args{1}, 'rows', extent(d, args{2}, where), ...
                                    'columns', extent(d, args{3}, where), ...
                                    'if_asked', strcmp(what, 'OUTPUT_IF_ASKED'));
      case 'EXAMPLE'
        need(numel(args) >= 3, where, line);
        extents = str2double(args(2:3));
        values = str2double(args(4:end));
        need(all(isfinite(extents)) && ~any(isnan(values)) && numel(values) == prod(extents), where, line);
        examples(end + 1) = struct('input', position(d, args{1}, where), ...
                                   'value', reshape(values, extents));
      case 'SPLIT'
        d.split = args;
        cellfun(@(a) position(d, a, where), args);
      case 'SPLIT_LOCAL_PAYS'
        need(any(strcmp(args{1}, {'yes', 'no'})), where, line);
        d.split_local_pays = strcmp(args{1}, 'yes');
      otherwise
        error('%s: unknown statement RBF_%s', where, what);
    end
  end
  if ~strcmp(d.name, stem)
    error('%s: declares RBF_PLUGIN(%s), not its file''s name %s', file, d.name, stem);
  end
  known_steps = fieldnames(declared_steps());
  for c = d.checks
    if ~any(strcmp(c.step, known_steps))
      error('%s: step %s has no meaning in declared_steps.m (which knows %s)', file, c.step, ...
            strjoin(known_steps', ', '));
    end
  end
  if isempty(d.outputs) || d.outputs(1).if_asked || any(~[d.outputs(2:end).if_asked])
    error('%s: one result first, then any the caller may leave off', file);
  end
  if ~isequal(sort([examples.input]), 1:numel(d.inputs))
    error('%s: RBF_EXAMPLE must give each input once', file);
  end
  d.example = cell(1, numel(d.inputs));
  d.example([examples.input]) = {examples.value};
end

function need(ok, where, line)
  if ~ok
    error('%s: malformed "%s"', where, line);
  end
end

function p = position(d, name, where)
  % An input's position; 0 for no name.
  p = 0;
  if ~isempty(name)
    p = find(strcmp(name, {d.inputs.name}));
    if isempty(p)
      error('%s: no input named %s declared before', where, name);
    end
  end
end

function e = extent(d, text, where)
  if strcmp(text, 'one')
    e = struct('of', 'one', 'input', '', 'position', 0);
    return;
  end
  parts = regexp(text, '^(rows|columns)_of\((\w+)\)$', 'tokens', 'once');
  if isempty(parts)
    error('%s: extent "%s" is none of one, rows_of(a), columns_of(a)', where, text);
  end
  e = struct('of', parts{1}, 'input', parts{2}, 'position', position(d, parts{2}, where));
end
