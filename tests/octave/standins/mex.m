function out = mex(varargin)
  % Stands in for MATLAB's mex: records the arguments of each build call in
  % the global RBF_STANDIN. `mex.getCompilerConfigurations(...)` reaches here
  % in Octave as mex() indexed by the name, so a call with no arguments gives
  % that query, which records its own arguments and answers with the
  % configuration the test chose.
  global RBF_STANDIN
  if nargin == 0 && nargout == 1
    out = struct('getCompilerConfigurations', @configurations);
    return;
  end
  RBF_STANDIN.mex_calls{end + 1} = varargin;
end

function cc = configurations(varargin)
  global RBF_STANDIN
  RBF_STANDIN.queries{end + 1} = varargin;
  cc = RBF_STANDIN.compiler;
end
