function y = ref_exp(v)
  % exp as the plug-ins under test compute it: Octave's own (the platform's
  % libm, as the default build), or, with RBF_TEST_EXP=correctly_rounded (the
  % CMake build with -DRBF_EXP=correctly_rounded sets it), the library's
  % correctly rounded exp through the test plug-in rbf_test_exp.
  if strcmp(getenv('RBF_TEST_EXP'), 'correctly_rounded')
    y = rbf_test_exp(v);
  else
    y = exp(v);
  end
end
