function refusal = declared_outcome(decl, args)
  % What the declaration says the call decl.name(args{:}) gives: [] for a
  % value, else the refusal, a struct with the reason (its identifier is
  % '<plug-in>:<reason>') and the parts its message must contain. Kinds
  % first, in argument order, then the steps in theirs (declared_steps.m).
  refusal = [];
  for i = 1:numel(decl.inputs)
    [name, a] = deal(decl.inputs(i).name, args{i});
    if strcmp(decl.inputs(i).kind, 'array')
      if ~(isa(a, 'double') && isreal(a) && ~issparse(a))
        refusal = refused('invalidType', sprintf('Argument ''%s'' must be a real, full double array;', name), ...
                          sprintf('of class ''%s''.', class(a)));
        return;
      end
    else
      if ~((isnumeric(a) || islogical(a)) && isreal(a) && ~issparse(a))
        refusal = refused('invalidType', ...
                          sprintf('Argument ''%s'' must be a real, full numeric or logical value;', name), ...
                          sprintf('of class ''%s''.', class(a)));
        return;
      end
      if isempty(a)
        extents = strjoin(arrayfun(@num2str, size(a), 'UniformOutput', false), 'x');
        refusal = refused('emptyScalar', sprintf('Argument ''%s'' must not be empty; got an array of size %s.', ...
                                                 name, extents));
        return;
      end
    end
  end
  steps = declared_steps();
  s = struct('decl', decl, 'args', {args}, 'terms', NaN, 'refusal', []);
  for c = decl.checks
    s = steps.(c.step).check(s, c);
    if ~isempty(s.refusal)
      refusal = s.refusal;
      return;
    end
  end
end

function r = refused(reason, varargin)
  r = struct('reason', reason, 'parts', {varargin});
end
