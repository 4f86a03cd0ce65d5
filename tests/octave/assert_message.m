function assert_message(expected, outputs, f, varargin)
  % f(varargin{:}), asked for `outputs` values (0 to 3), must fail with
  % exactly this message.
  try
    switch outputs
      case 0
        f(varargin{:});
      case 1
        a = f(varargin{:}); %#ok<NASGU>
      case 2
        [a, b] = f(varargin{:}); %#ok<ASGLU>
      case 3
        [a, b, c] = f(varargin{:}); %#ok<ASGLU>
    end
  catch err
    if ~strcmp(err.message, expected)
      error('message "%s", expected "%s"', err.message, expected);
    end
    return;
  end
  error('no error, expected "%s"', expected);
end
