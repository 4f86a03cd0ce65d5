function [output, status] = mkoctfile(varargin)
  % Stands in for Octave's mkoctfile: records the arguments and the
  % CXXFLAGS in the environment at the call, and reports success.
  global RBF_STANDIN
  RBF_STANDIN.mkoctfile_calls{end + 1} = struct('args', {varargin}, 'cxxflags', getenv('CXXFLAGS'));
  output = '';
  status = 0;
end
