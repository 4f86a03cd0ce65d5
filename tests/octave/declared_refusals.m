function refusals = declared_refusals(plugins)
  % For each plug-in of plugin_table, one refused call for each reason its
  % declaration gives: its valid call (RBF_EXAMPLE) with one input made the
  % wrong type or an empty array, the first such call of each reason, in
  % argument order. A struct array: name, plugin, args, identifier, parts.
  empties = {[], zeros(1, 0), zeros(2^31, 0), zeros(0, 2^31), zeros(0, 3, 2), zeros(1, 0, 3)};
  refusals = struct('name', {}, 'plugin', {}, 'args', {}, 'identifier', {}, 'parts', {});
  for p = 1:numel(plugins)
    decl = plugins(p).decl;
    seen = {};
    for i = 1:numel(decl.inputs)
      for bad = [{int32(decl.example{i})}, empties]
        args = decl.example;
        args{i} = bad{1};
        refusal = declared_outcome(decl, args);
        if ~isempty(refusal) && ~any(strcmp(refusal.reason, seen))
          seen{end + 1} = refusal.reason;
          refusals(end + 1) = struct('name', decl.name, 'plugin', plugins(p).plugin, 'args', {args}, ...
                                     'identifier', [decl.name ':' refusal.reason], 'parts', {refusal.parts});
        end
      end
    end
  end
end
