function t = plugin_table()
  % Every plug-in under test, one row each, in build-settings.txt's order
  % (held against it here, so a plug-in without a row fails every test that
  % reads the table). A new plug-in adds its row:
  %   name       the plug-in; ref_<name>.m is its plain loops in Octave's language
  %   arguments  the names of its arguments, as its messages give them
  %   is_scalar  which arguments are a count or a sigma
  %   call       its arguments from the values v of one trial: v.w weights,
  %              v.C centers (d x N), v.x a point (d x 1), v.X points (d x m),
  %              v.count a count, v.used a count of at most N, v.sigma
  % and, filled in here, plugin and ref, the handles of both.
  rows = {
    'rbfpair',       {'x', 'y', 'sigma'},                           [0 0 1],     @(v) {v.C, v.x, v.sigma}
    'rbfeval',       {'weights', 'centers', 'x', 'count', 'sigma'}, [0 0 0 1 1], @(v) {v.w, v.C, v.x, v.count, v.sigma}
    'rbfmagnitude',  {'weights', 'centers', 'count', 'sigma'},      [0 0 1 1],   @(v) {v.w, v.C, v.used, v.sigma}
    'rbfevalpoints', {'weights', 'centers', 'X', 'count', 'sigma'}, [0 0 0 1 1], @(v) {v.w, v.C, v.X, v.count, v.sigma}
    'rbfgram',       {'A', 'B', 'sigma'},                           [0 0 1],     @(v) {v.C, v.X, v.sigma}
    'rbfgradient',   {'weights', 'centers', 'X', 'count', 'sigma'}, [0 0 0 1 1], @(v) {v.w, v.C, v.X, v.count, v.sigma}
  };
  t = cell2struct(rows, {'name', 'arguments', 'is_scalar', 'call'}, 2);
  for k = 1:numel(t)
    t(k).plugin = str2func(t(k).name);
    t(k).ref = str2func(['ref_' t(k).name]);
  end
  declared = dir(fullfile(fileparts(mfilename('fullpath')), '..', '..', 'gateways', '*.decl'));
  listed = sort(regexprep({declared.name}, '[.]decl$', ''));
  if ~isequal(listed, sort({t.name}))
    error('plugin_table: gateways/ declares the plug-ins %s; the table has rows for %s', ...
          strjoin(listed, ', '), strjoin({t.name}, ', '));
  end
end
