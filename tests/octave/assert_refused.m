function assert_refused(identifier, message_part, f, varargin)
  % f(varargin{:}) must raise an error with this identifier whose message
  % contains message_part.
  try
    v = f(varargin{:}); %#ok<NASGU>
  catch err
    if ~strcmp(err.identifier, identifier)
      error('expected identifier %s, got "%s" (%s)', identifier, err.identifier, err.message);
    end
    if isempty(strfind(err.message, message_part))
      error('%s: message "%s" lacks "%s"', identifier, err.message, message_part);
    end
    return;
  end
  error('expected a refusal %s, but the call returned', identifier);
end
