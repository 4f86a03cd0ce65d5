function outdir = rbfbuild(outdir, sourcedir)
% RBFBUILD  Build the rbfpair, rbfeval and rbfmagnitude plug-ins for this host.
%   RBFBUILD builds the three plug-ins for the running host, GNU Octave
%   (mkoctfile --mex) or MATLAB (mex -R2018a), into build/octave or
%   build/matlab beside this file, and copies their help files beside them.
%   RBFBUILD(OUTDIR) builds into OUTDIR instead (created when missing).
%   RBFBUILD(OUTDIR, SOURCEDIR) builds from the gateways/ and kernel/ folders
%   of another copy of the sources; '' or [] for OUTDIR keeps the default.
%   DIR = RBFBUILD(...) returns the folder; addpath(DIR) makes the plug-ins
%   callable and `help rbfeval` readable.
%
%   Every plug-in is compiled with -ffp-contract=off -fno-fast-math, which
%   their bit-for-bit results need. A compile that fails raises the error
%   rbfbuild:compileFailed naming the plug-in, with the compiler's output.
%
%   Example
%     addpath(rbfbuild());
%     k = rbfpair([0; 0], [3; 4], 5)   % exp(-1) = 0.3679
%
%   See also RBFPAIR, RBFEVAL, RBFMAGNITUDE.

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
  flags = '-O2 -std=c++17 -ffp-contract=off -fno-fast-math';
  % Every kernel source: the dispatch and one file per lane instruction set.
  kernel_files = dir(fullfile(sourcedir, 'kernel', '*.cpp'));
  kernel = fullfile(sourcedir, 'kernel', sort({kernel_files.name}));
  for plugin = {'rbfpair', 'rbfeval', 'rbfmagnitude'}
    name = plugin{1};
    gateway = fullfile(sourcedir, 'gateways', [name '.cpp']);
    if in_octave
      [ok, output] = build_octave(name, gateway, kernel, outdir, flags, sourcedir);
    else
      [ok, output] = build_matlab(name, gateway, kernel, outdir, flags);
    end
    if ~ok
      error('rbfbuild:compileFailed', 'rbfbuild: building %s failed:\n%s', name, output);
    end
    copyfile(fullfile(sourcedir, 'gateways', [name '.m']), outdir);
  end
  if in_octave
    rehash();  % so that a session already using OUTDIR loads the new plug-ins
  end
end

function [ok, output] = build_octave(name, gateway, kernel, outdir, flags, sourcedir)
  % Octave's mkoctfile reports a failed compile through its status when the
  % status is asked for, so it is checked here.
  saved = getenv('CXXFLAGS');
  setenv('CXXFLAGS', flags);
  try
    [output, status] = mkoctfile('--mex', '-o', fullfile(outdir, [name '.mex']), ...
                                 gateway, kernel{:}, ['-Wl,--version-script=' ...
                                 fullfile(sourcedir, 'gateways', 'exports.map')]);
  catch err
    status = 1;
    output = err.message;
  end
  setenv('CXXFLAGS', saved);
  ok = status == 0;
end

function [ok, output] = build_matlab(name, gateway, kernel, outdir, flags)
  % MATLAB's mex raises on failure. Its own linker maps already export only
  % the entry and the API version symbol that -R2018a plug-ins must carry,
  % so gateways/exports.map (which lists mexFunction alone) is not passed.
  try
    mex('-R2018a', ['CXXFLAGS=$CXXFLAGS ' flags], '-outdir', outdir, '-output', name, ...
        gateway, kernel{:});
    ok = true;
    output = '';
  catch err
    ok = false;
    output = err.message;
  end
end
