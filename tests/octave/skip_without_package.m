function skip_without_package(name)
  % Loads the Octave package NAME, or ends the test as skipped, naming it,
  % where it is not installed (run_octave_test exits 77: ctest's skip).
  if isempty(pkg('list', name))
    error('rbftest:skipped', 'Octave package %s not installed (Debian: octave-%s)', name, name);
  end
  pkg('load', name);
end
