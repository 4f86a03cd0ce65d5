function text = describe_value(value)
  % A value as a message names it: text quoted, a number with its class,
  % anything else by its size and class ("a 1x2 double"), never its
  % contents.
  if ischar(value) && rows(value) <= 1
    text = sprintf('''%s''', value);
  elseif isnumeric(value) && isscalar(value)
    text = sprintf('%s %s', class(value), num2str(value));
  else
    text = sprintf('a %s %s', strjoin(arrayfun(@num2str, size(value), 'UniformOutput', false), 'x'), ...
                   class(value));
  end
end
