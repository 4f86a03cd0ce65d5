function output = run_shell(command)
  % system(command), its output, or an error naming the command, its status
  % and its output.
  [status, output] = system(command);
  if status ~= 0
    error('%s failed (%d): %s', command, status, output);
  end
end
