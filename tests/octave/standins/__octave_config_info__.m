function r = __octave_config_info__(varargin)
  % To rbfbuild, Octave's bin folder is the stand-ins' (bin/mkoctfile); to
  % everything else, and for every other entry, Octave's own.
  global RBF_STANDIN
  stack = dbstack('-completenames');
  from_rbfbuild = false;
  if numel(stack) >= 2
    [~, file] = fileparts(stack(2).file);
    from_rbfbuild = strcmp(file, 'rbfbuild');
  end
  if from_rbfbuild && nargin == 1 && strcmp(varargin{1}, 'bindir') && isfield(RBF_STANDIN, 'bindir')
    r = RBF_STANDIN.bindir;
  else
    r = builtin('__octave_config_info__', varargin{:});
  end
end
