function t = plugin_table(decls)
  % Every declared plug-in (gateways/<name>.decl, plugin_declarations.m, or
  % the declarations given), one row each, sorted by name:
  %   name       the plug-in; ref_<name>.m is its plain loops in Octave's language
  %   decl       its declaration
  %   arguments  the names of its inputs, as its messages give them
  %   roles      what each input is in a trial, from the declared checks:
  %                weights  the input a holds_terms step reads
  %                centers  the columns the terms count (terms_capped,
  %                         terms_at_most)
  %                count    a count input; capped (terms_capped) or at most
  %                         the columns (terms_at_most)
  %                sigma    a scalar input
  %                points   any other array whose columns are checked
  %                         (columns, same_columns)
  %                point    any other array
  %   call       its arguments from the values v of one trial, by role:
  %              v.w weights (1 x N), v.C centers (d x N), v.count any count,
  %              v.used a count of at most N, v.sigma, and v.X{k} (d x m) and
  %              v.x{k} (d x 1) for the k-th points and point input
  % and plugin and ref, the handles of both.
  if nargin < 1
    decls = plugin_declarations();
  end
  t = struct('name', {decls.name}, 'decl', num2cell(decls));
  for k = 1:numel(t)
    d = t(k).decl;
    t(k).arguments = {d.inputs.name};
    t(k).roles = input_roles(d);
    t(k).call = @(v) trial_arguments(t(k).roles, v);
    t(k).plugin = str2func(t(k).name);
    t(k).ref = str2func(['ref_' t(k).name]);
  end
end

function roles = input_roles(d)
  % The one place that maps a declaration to trial values.
  roles = cell(1, numel(d.inputs));
  steps = {d.checks.step};
  for c = d.checks
    switch c.step
      case 'holds_terms'
        roles{c.ia} = 'weights';
      case {'terms_capped', 'terms_at_most'}
        roles{c.ib} = 'centers';
    end
  end
  column_checked = [d.checks(strcmp(steps, 'columns') | strcmp(steps, 'same_columns')).ia];
  [points, point] = deal(0);
  for i = 1:numel(d.inputs)
    kind = d.inputs(i).kind;
    if strcmp(kind, 'count')
      roles{i} = 'count';
      if any(strcmp(steps, 'terms_at_most') & [d.checks.ia] == i)
        roles{i} = 'used';
      end
    elseif strcmp(kind, 'scalar')
      roles{i} = 'sigma';
    elseif ~isempty(roles{i})
      continue;
    elseif any(column_checked == i)
      points = points + 1;
      roles{i} = {'X', points};
    else
      point = point + 1;
      roles{i} = {'x', point};
    end
  end
end

function args = trial_arguments(roles, v)
  args = cell(1, numel(roles));
  for i = 1:numel(roles)
    role = roles{i};
    switch class(role)
      case 'cell'
        if role{2} > numel(v.(role{1}))
          error('plugin_table: the call takes %d inputs of v.%s; the trial gives %d', ...
                role{2}, role{1}, numel(v.(role{1})));
        end
        args{i} = v.(role{1}){role{2}};
      otherwise
        args{i} = v.(struct('weights', 'w', 'centers', 'C', 'count', 'count', 'used', 'used', ...
                            'sigma', 'sigma').(role));
    end
  end
end
