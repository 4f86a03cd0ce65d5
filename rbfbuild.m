function outdir = rbfbuild(outdir, sourcedir)
% RBFBUILD  Build the rbfpair, rbfeval, rbfmagnitude, rbfevalpoints and rbfgram plug-ins.
%   RBFBUILD builds the five plug-ins for the running host, GNU Octave
%   (mkoctfile --mex) or MATLAB (mex -R2018a), into build/octave or
%   build/matlab beside this file, and copies their help files beside them.
%   RBFBUILD(OUTDIR) builds into OUTDIR instead (created when missing).
%   RBFBUILD(OUTDIR, SOURCEDIR) builds from the gateways/ and kernel/ folders
%   of another copy of the sources; '' or [] for OUTDIR keeps the default.
%   DIR = RBFBUILD(...) returns the folder; addpath(DIR) makes the plug-ins
%   callable and `help rbfeval` readable.
%
%   Every plug-in is compiled with the flags that their bit-for-bit results
%   need, in the selected compiler's form: -ffp-contract=off -fno-fast-math
%   for GCC and clang (Octave; MATLAB with MinGW-w64, GCC or Xcode's clang,
%   through mex's CXXFLAGS), /fp:precise for Microsoft Visual C++ (through
%   mex's COMPFLAGS). Only mexFunction is exported. A compile that fails
%   raises the error rbfbuild:compileFailed naming the plug-in, with the
%   compiler's output; a MATLAB compiler of another make raises
%   rbfbuild:unsupportedCompiler before anything is built.
%
%   Example
%     addpath(rbfbuild());
%     k = rbfpair([0; 0], [3; 4], 5)   % exp(-1) = 0.3679
%
%   See also RBFPAIR, RBFEVAL, RBFMAGNITUDE, RBFEVALPOINTS.

  root = fileparts(mfilename('fullpath'));
  in_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
  if nargin < 1 || isempty(outdir)
    if in_octave
      outdir = fullfile(root, 'build', 'octave');
    else
      outdir = fullfile(root, 'build', 'matlab');
    end
  end
  if nargin < 2 || isempty(sourcedir)
    sourcedir = root;
  end
  if ~exist(outdir, 'dir')
    [ok, message] = mkdir(outdir);
    if ~ok
      error('rbfbuild:outdir', 'rbfbuild: cannot create %s: %s', outdir, message);
    end
  end

  % No FMA contraction and no value-changing optimisation: every product and
  % sum must round on its own.
  if in_octave
    build = octave_build(sourcedir);
  else
    build = matlab_build();
  end
  % Every kernel source: the dispatch and one file per lane instruction set.
  kernel_files = dir(fullfile(sourcedir, 'kernel', '*.cpp'));
  kernel = fullfile(sourcedir, 'kernel', sort({kernel_files.name}));
  for plugin = {'rbfpair', 'rbfeval', 'rbfmagnitude', 'rbfevalpoints', 'rbfgram'}
    name = plugin{1};
    gateway = fullfile(sourcedir, 'gateways', [name '.cpp']);
    [ok, output] = build(name, [{gateway}, cellstr(kernel)], outdir);
    if ~ok
      error('rbfbuild:compileFailed', 'rbfbuild: building %s failed:\n%s', name, output);
    end
    copyfile(fullfile(sourcedir, 'gateways', [name '.m']), outdir);
  end
  if in_octave
    rehash();  % so that a session already using OUTDIR loads the new plug-ins
  end
end

function build = octave_build(sourcedir)
  % Octave's compiler is GCC or clang. Each linker takes the export list in
  % its own form: GNU ld a version script, Apple's ld64 a list of (underscored)
  % names, MinGW-w64's ld a module-definition file.
  gateways = fullfile(sourcedir, 'gateways');
  if ismac()
    exports = ['-Wl,-exported_symbols_list,' fullfile(gateways, 'exports.ld64')];
  elseif ispc()
    exports = ['-Wl,' fullfile(gateways, 'exports.def')];
  else
    exports = ['-Wl,--version-script=' fullfile(gateways, 'exports.map')];
  end
  flags = gnu_flags();
  build = @(name, sources, outdir) build_octave(name, sources, outdir, flags, exports);
end

function [ok, output] = build_octave(name, sources, outdir, flags, exports)
  % Octave's mkoctfile reports a failed compile through its status when the
  % status is asked for, so it is checked here.
  saved = getenv('CXXFLAGS');
  setenv('CXXFLAGS', flags);
  try
    [output, status] = mkoctfile('--mex', '-o', fullfile(outdir, [name '.mex']), ...
                                 sources{:}, exports);
  catch err
    status = 1;
    output = err.message;
  end
  setenv('CXXFLAGS', saved);
  ok = status == 0;
end

function build = matlab_build()
  % mex reads each compiler's flags from its own build variable: COMPFLAGS
  % for Microsoft Visual C++, CXXFLAGS for the GCC and clang configurations
  % (MinGW-w64 on Windows, GCC on Linux, Xcode's clang on macOS). The flags
  % are appended to the configuration's own.
  cc = mex.getCompilerConfigurations('C++', 'Selected');
  switch cc.Manufacturer
    case 'Microsoft'
      setting = 'COMPFLAGS="$COMPFLAGS /fp:precise /std:c++17"';
    case {'GNU', 'Apple'}
      setting = ['CXXFLAGS="$CXXFLAGS ' gnu_flags() '"'];
    otherwise
      error('rbfbuild:unsupportedCompiler', ...
            ['rbfbuild: no exact flags are known for the selected compiler %s (%s); ' ...
             'select Microsoft Visual C++, MinGW-w64, GCC or Xcode clang with mex -setup C++'], ...
            cc.Name, cc.Manufacturer);
  end
  build = @(name, sources, outdir) build_matlab(name, sources, outdir, setting);
end

function [ok, output] = build_matlab(name, sources, outdir, setting)
  % MATLAB's mex raises on failure. Its own linker maps already export only
  % the entry and the API version symbol that -R2018a plug-ins must carry,
  % so no export list of ours is passed.
  try
    mex('-R2018a', setting, '-outdir', outdir, '-output', name, sources{:});
    ok = true;
    output = '';
  catch err
    ok = false;
    output = err.message;
  end
end

function flags = gnu_flags()
  flags = '-O2 -std=c++17 -ffp-contract=off -fno-fast-math';
end
