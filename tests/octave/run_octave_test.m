function run_octave_test(name)
  % Runs one test function and exits with its status, for ctest: 77 where
  % it skipped (skip_without_package).
  try
    feval(name);
  catch err
    if strcmp(err.identifier, 'rbftest:skipped')
      printf('%s: skipped: %s\n', name, err.message);
      exit(77);
    end
    fprintf(2, '%s: FAILED: %s\n', name, err.message);
    for s = err.stack(:)'
      fprintf(2, '  at %s line %d\n', s.name, s.line);
    end
    exit(1);
  end
  exit(0);
end
