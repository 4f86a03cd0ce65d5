function test_plugin_help()
  % Each declared plug-in's help file (gateways/<name>.m, beside its
  % declaration) holds to the declaration: its call written with the
  % declared inputs and first result, the arity texts, and, in its Errors
  % list, the identifiers <name>:<reason> in the order their reasons first
  % arise (the kinds in argument order, then the steps), with
  % <name>:interrupted after them exactly where the gateway runs in chunks.
  % A help whose Errors list takes another's ("those of RBFEVALPOINTS")
  % may leave that one's arity texts to it.
  steps = declared_steps();
  for decl = plugin_declarations()
    folder = fileparts(decl.file);
    help = fileread(fullfile(folder, [decl.name '.m']));
    name = upper(decl.name);
    outputs = upper({decl.outputs.name});
    usage = sprintf('%s = %s(%s)', outputs{1}, name, strjoin(upper({decl.inputs.name}), ', '));
    if isempty(strfind(help, usage))
      error('%s.m: no "%s"', decl.name, usage);
    end
    if numel(outputs) > 1 && isempty(strfind(help, sprintf('[%s] = %s(', strjoin(outputs, ', '), name)))
      error('%s.m: no call "[%s] = %s(...)" for its results', decl.name, strjoin(outputs, ', '), name);
    end

    errors = errors_list(help, decl.name);
    shared = regexp(errors, 'those of (RBF\w+)', 'tokens', 'once');
    texts = {sprintf(' %d input%s required.', numel(decl.inputs), repmat('s', 1, numel(decl.inputs) ~= 1)), ...
             ' 1 output required.'};
    if numel(decl.outputs) == 2
      texts{2} = ' 1 or 2 outputs required.';
    end
    for t = texts
      quoted = ['"' t{1} '"'];
      if isempty(strfind(errors, quoted)) ...
         && (isempty(shared) || isempty(strfind(errors_list(fileread(fullfile(folder, [lower(shared{1}) '.m'])), ...
                                                            lower(shared{1})), quoted)))
        error('%s.m: its Errors list lacks the arity text %s', decl.name, quoted);
      end
    end

    reasons = {'invalidType'};
    if any(~strcmp({decl.inputs.kind}, 'array'))
      reasons{end + 1} = 'emptyScalar';
    end
    for c = decl.checks
      reason = steps.(c.step).reason;
      if ~isempty(reason) && ~any(strcmp(reason, reasons))
        reasons{end + 1} = reason;
      end
    end
    if runs_in_chunks(decl)
      reasons{end + 1} = 'interrupted';
    end
    named = regexp(errors, [decl.name ':(\w+)'], 'tokens');
    named = cellfun(@(t) t{1}, named, 'UniformOutput', false);
    [~, first] = unique(named, 'first');
    named = named(sort(first));
    if ~isequal(named, reasons)
      error('%s.m: its Errors list names %s; the declaration gives %s', decl.name, ...
            strjoin(strcat(decl.name, ':', named), ', '), strjoin(strcat(decl.name, ':', reasons), ', '));
    end
  end
end

function text = errors_list(help, name)
  % The help's paragraph that begins "Errors", to the next empty line.
  text = regexp(help, '\n%\s+Errors.*?(?=\n%\s*\n)', 'match', 'once');
  if isempty(text)
    error('%s.m: no Errors list', name);
  end
end
