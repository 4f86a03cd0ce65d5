function decl = plugin_declaration(plugin)
  % What rbfcluster needs of PLUGIN, read from its declaration <plugin>.decl
  % beside it (gateways/declaration.h gives the grammar): its inputs in
  % order, how many results it gives, the inputs whose columns are split
  % together (none: the call is not split) and whether a split over local
  % workers pays.
  if ~ischar(plugin) || rows(plugin) ~= 1 || isempty(regexp(plugin, '^[A-Za-z]\w*$', 'once'))
    error('rbfcluster:invalidPlugin', 'PLUGIN must be a plug-in''s name; got %s', describe_value(plugin));
  end
  found = which(plugin);
  if isempty(found)
    error('rbfcluster:invalidPlugin', 'PLUGIN: no plug-in %s on the path', plugin);
  end
  file = fullfile(fileparts(found), [plugin '.decl']);
  if ~exist(file, 'file')
    error('rbfcluster:invalidPlugin', 'PLUGIN: the declaration of %s was not found where it belongs, %s', ...
          plugin, file);
  end
  % A declaration read before is taken again while its text is the same
  % (its parse costs milliseconds, a call's whole cost on few columns).
  persistent read_before
  if isempty(read_before)
    read_before = struct('file', {}, 'text', {}, 'decl', {});
  end
  text = fileread(file);
  seen = find(strcmp({read_before.file}, file), 1);
  if ~isempty(seen) && strcmp(read_before(seen).text, text)
    decl = read_before(seen).decl;
    return;
  end
  decl = parsed(plugin, file, text);
  if isempty(seen)
    seen = numel(read_before) + 1;
  end
  read_before(seen) = struct('file', file, 'text', text, 'decl', decl);
end

function decl = parsed(plugin, file, text)
  decl = struct('plugin', plugin, 'inputs', {{}}, 'outputs', 0, 'split', [], 'local_pays', false);
  split_names = {};
  lines = strtrim(strsplit(text, {"\n", "\r"}));
  for k = find(~cellfun(@isempty, lines) & ~strncmp(lines, '//', 2))
    statement = regexp(lines{k}, '^RBF_(\w+)\((.*)\)$', 'tokens', 'once');
    if isempty(statement)
      error('rbfcluster:invalidPlugin', 'PLUGIN: line %d of %s is not a statement RBF_<WORD>(...): %s', ...
            k, file, lines{k});
    end
    args = strtrim(strsplit(statement{2}, ','));
    switch statement{1}
      case 'INPUT'
        decl.inputs{end + 1} = args{1};
      case {'OUTPUT', 'OUTPUT_IF_ASKED'}
        decl.outputs = decl.outputs + 1;
      case 'SPLIT'
        split_names = args;
      case 'SPLIT_LOCAL_PAYS'
        decl.local_pays = strcmp(args{1}, 'yes');
    end
  end
  for name = split_names
    at = find(strcmp(decl.inputs, name{1}));
    if isempty(at)
      error('rbfcluster:invalidPlugin', 'PLUGIN: %s splits %s, which is none of its inputs', file, name{1});
    end
    decl.split(end + 1) = at;
  end
end
