function assert_refused(identifier, message_part, f, varargin)
  % f(varargin{:}) must raise an error with this identifier whose message
  % contains message_part (or each of a cell array of parts).
  try
    v = f(varargin{:}); %#ok<NASGU>
  catch err
    if ~strcmp(err.identifier, identifier)
      error('expected identifier %s, got "%s" (%s)', identifier, err.identifier, err.message);
    end
    for part = cellstr(message_part)
      if isempty(strfind(err.message, part{1}))
        error('%s: message "%s" lacks "%s"', identifier, err.message, part{1});
      end
    end
    return;
  end
  error('expected a refusal %s, but the call returned', identifier);
end
