function r = exist(varargin)
  % Hides OCTAVE_VERSION while the test plays MATLAB; all else is Octave's.
  global RBF_STANDIN
  if nargin >= 1 && strcmp(varargin{1}, 'OCTAVE_VERSION') && isfield(RBF_STANDIN, 'host') ...
     && strcmp(RBF_STANDIN.host, 'matlab')
    r = 0;
  else
    r = builtin('exist', varargin{:});
  end
end
