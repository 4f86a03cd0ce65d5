function [value, identifier] = call_outcome(plugin, args)
  % One call of the named plug-in: its value, or NaN and the identifier of
  % its refusal.
  identifier = '';
  try
    value = feval(plugin, args{:});
  catch err
    value = NaN;
    identifier = err.identifier;
  end
end
