function [output, status] = mkoctfile(varargin)
  % Stands in for Octave's mkoctfile: records the arguments, the folder it
  % runs in and the CXXFLAGS and temporary folders in the environment at the
  % call, and reports success.
  global RBF_STANDIN
  RBF_STANDIN.mkoctfile_calls{end + 1} = struct('args', {varargin}, 'cxxflags', getenv('CXXFLAGS'), ...
                                                'folder', pwd(), ...
                                                'temp', {{getenv('TMPDIR'), getenv('TEMP'), getenv('TMP')}});
  output = '';
  status = 0;
end
