function r = system_is(os, config_key)
  % For the stand-ins ismac and ispc: to rbfbuild (the caller of the
  % stand-in), whether the system the test plays is OS; to everything else,
  % whether this one is, from Octave's configuration entry CONFIG_KEY.
  global RBF_STANDIN
  stack = dbstack('-completenames');
  from_rbfbuild = false;
  if numel(stack) >= 3
    [~, file] = fileparts(stack(3).file);
    from_rbfbuild = strcmp(file, 'rbfbuild');
  end
  if from_rbfbuild && isfield(RBF_STANDIN, 'os')
    r = strcmp(RBF_STANDIN.os, os);
  else
    r = __octave_config_info__(config_key);
  end
end
