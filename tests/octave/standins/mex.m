function out = mex(varargin)
  % Stands in for MATLAB's mex: records the arguments of each build call, the
  % folder it runs in and any source named that is not there, in the global
  % RBF_STANDIN. `mex.getCompilerConfigurations(...)` reaches here in Octave
  % as mex() indexed by the name, so a call with no arguments gives that
  % query, which records its own arguments and answers with the
  % configuration the test chose.
  global RBF_STANDIN
  if nargin == 0 && nargout == 1
    out = struct('getCompilerConfigurations', @configurations);
    return;
  end
  RBF_STANDIN.mex_calls{end + 1} = varargin;
  RBF_STANDIN.mex_folders{end + 1} = pwd();
  sources = varargin(~cellfun(@isempty, regexp(varargin, '\.cpp$', 'once')));
  missing = sources(~cellfun(@(f) exist(f, 'file') == 2, sources));
  RBF_STANDIN.mex_missing = [RBF_STANDIN.mex_missing, missing];
end

function cc = configurations(varargin)
  global RBF_STANDIN
  RBF_STANDIN.queries{end + 1} = varargin;
  cc = RBF_STANDIN.compiler;
end
