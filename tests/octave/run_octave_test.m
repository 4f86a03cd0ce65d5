function run_octave_test(name)
  % Runs one test function and exits with its status, for ctest.
  try
    feval(name);
  catch err
    fprintf(2, '%s: FAILED: %s\n', name, err.message);
    for s = err.stack(:)'
      fprintf(2, '  at %s line %d\n', s.name, s.line);
    end
    exit(1);
  end
  exit(0);
end
