function r = ismac()
  % To rbfbuild, the system the test plays; to everything else, this one.
  global RBF_STANDIN
  if called_from_rbfbuild() && isfield(RBF_STANDIN, 'os')
    r = strcmp(RBF_STANDIN.os, 'mac');
  else
    r = __octave_config_info__('mac');
  end
end
