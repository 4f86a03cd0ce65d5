function outdir = rbfbuild(outdir, sourcedir, varargin)
% RBFBUILD  Build the rbfkernels plug-ins (rbfpair, rbfeval and the others).
%   RBFBUILD builds the plug-ins listed in build-settings.txt beside this
%   file (see also that file) for the running host, GNU Octave
%   (mkoctfile --mex) or MATLAB (mex -R2018a), into build/octave or
%   build/matlab beside this file, and copies their help files beside them.
%   RBFBUILD(OUTDIR) builds into OUTDIR instead (created when missing).
%   RBFBUILD(OUTDIR, SOURCEDIR) builds from build-settings.txt and the
%   gateways/ and kernel/ folders of another copy of the sources; '' or []
%   for OUTDIR keeps the default.
%   DIR = RBFBUILD(...) returns the folder; addpath(DIR) makes the plug-ins
%   callable and `help rbfeval` readable.
%   RBFBUILD(OUTDIR, SOURCEDIR, 'exp', 'correctly_rounded') builds plug-ins
%   whose exp is the library's own, correctly rounded: the same bits on
%   every platform and CPU ('platform', the default, uses the platform's
%   libm exp; see doc/exp.md). RBFBUILD([], [], 'exp', ...) keeps both
%   folders' defaults.
%
%   Every plug-in is compiled with the flags that their bit-for-bit results
%   need (build-settings.txt), in the selected compiler's form: those for
%   GCC and clang (-ffp-contract=off ...) under Octave and for MATLAB with
%   MinGW-w64, GCC or Xcode's clang, through mex's CXXFLAGS; those for
%   Microsoft Visual C++ (/fp:precise) through mex's COMPFLAGS. Only
%   mexFunction is exported. MATLAB builds link MATLAB's libut (-lut),
%   through which a long call notices Ctrl-C. Files are copied by the
%   host's own file functions, not through a shell, so folder names may
%   hold spaces, quotes and $.
%
%   Errors (each before anything is built, compileFailed aside):
%     rbfbuild:invalidType          OUTDIR or SOURCEDIR is not text (or empty)
%     rbfbuild:sourcedir            SOURCEDIR lacks build-settings.txt or its
%                                   gateways/ or kernel/ folder (checked before
%                                   OUTDIR is created)
%     rbfbuild:settings             build-settings.txt lists no plug-in
%     rbfbuild:badOption            options other than 'exp', 'platform' or
%                                   'exp', 'correctly_rounded'
%     rbfbuild:outdir               OUTDIR cannot be created or written
%     rbfbuild:unsupportedCompiler  MATLAB's selected compiler is of a make
%                                   it has no exact flags for
%     rbfbuild:compileFailed        a plug-in does not compile; the message
%                                   names it and holds the compiler's output
%
%   Example
%     addpath(rbfbuild());
%     k = rbfpair([0; 0], [3; 4], 5)   % exp(-1) = 0.3679
%
%   See also RBFPAIR, RBFEVAL, RBFMAGNITUDE, RBFEVALPOINTS.

  root = fileparts(mfilename('fullpath'));
  in_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
  if nargin >= 1
    require_folder_name(outdir, 'OUTDIR');
  end
  if nargin >= 2
    require_folder_name(sourcedir, 'SOURCEDIR');
  end
  if nargin < 1 || isempty(outdir)
    if in_octave
      outdir = fullfile(root, 'build', 'octave');
    else
      outdir = fullfile(root, 'build', 'matlab');
    end
  end
  if nargin < 2 || isempty(sourcedir)
    sourcedir = root;
  elseif in_octave
    sourcedir = make_absolute_filename(sourcedir);  % mkoctfile runs in OUTDIR
  end
  [defines, exp_mode] = exp_defines(varargin);
  % No FMA contraction and no value-changing optimisation: every product and
  % sum must round on its own.
  settings = read_settings(sourcedir);
  if ~exist(outdir, 'dir')
    [ok, message] = mkdir(outdir);
    if ~ok
      error('rbfbuild:outdir', 'rbfbuild: cannot create %s: %s', outdir, message);
    end
  end

  if in_octave
    build = octave_build(sourcedir, settings);
  else
    build = matlab_build(settings);
  end
  % Every kernel source: the dispatch and one file per lane instruction set.
  kernel_files = dir(fullfile(sourcedir, 'kernel', '*.cpp'));
  kernel = fullfile(sourcedir, 'kernel', sort({kernel_files.name}));
  for plugin = [settings.plugins, settings.info_plugins]
    name = plugin{1};
    gateway = fullfile(sourcedir, 'gateways', [name '.cpp']);
    [ok, output] = build(name, [defines, {gateway}, cellstr(kernel)], outdir);
    if ~ok
      error('rbfbuild:compileFailed', 'rbfbuild: building %s failed:\n%s', name, output);
    end
    copy_file(fullfile(sourcedir, 'gateways', [name '.m']), outdir);
  end
  if in_octave
    % Octave's helpers in its own language (the cluster helper).
    for helper = settings.octave_helpers
      copy_file(fullfile(sourcedir, 'gateways', [helper{1} '.m']), outdir);
    end
    % The declarations beside the plug-ins, and the helpers' private functions.
    declarations = dir(fullfile(sourcedir, 'gateways', '*.decl'));
    for name = {declarations.name}
      copy_file(fullfile(sourcedir, 'gateways', name{1}), outdir);
    end
    private_files = dir(fullfile(sourcedir, 'gateways', 'private', '*.m'));
    if ~isempty(private_files) && ~exist(fullfile(outdir, 'private'), 'dir')
      mkdir(fullfile(outdir, 'private'));
    end
    for name = {private_files.name}
      copy_file(fullfile(sourcedir, 'gateways', 'private', name{1}), fullfile(outdir, 'private'));
    end
    write_identity(fullfile(outdir, 'build-identity.txt'), sourcedir, settings.plugins, exp_mode);
    rehash();  % so that a session already using OUTDIR loads the new plug-ins
  end
end

function require_folder_name(value, name)
  if ~(isempty(value) || (ischar(value) && size(value, 1) == 1))
    error('rbfbuild:invalidType', 'rbfbuild: %s must be a folder name (text) or empty; got a %s %s', ...
          name, strjoin(arrayfun(@num2str, size(value), 'UniformOutput', false), 'x'), class(value));
  end
end

function copy_file(from, folder)
  % Byte for byte with the host's file functions: copyfile goes through a
  % shell, where a folder name holding " or $ breaks or expands.
  [~, name, ext] = fileparts(from);
  to = fullfile(folder, [name ext]);
  in = fopen(from, 'r');
  if in < 0
    error('rbfbuild:sourcedir', 'rbfbuild: cannot read %s', from);
  end
  bytes = fread(in, Inf, '*uint8');
  fclose(in);
  out = fopen(to, 'w');
  if out < 0
    error('rbfbuild:outdir', 'rbfbuild: cannot write %s', to);
  end
  written = fwrite(out, bytes, 'uint8');
  fclose(out);
  if written ~= numel(bytes)
    error('rbfbuild:outdir', 'rbfbuild: wrote %d of the %d bytes of %s', written, numel(bytes), to);
  end
end

function [defines, exp_mode] = exp_defines(options)
  % The one option, 'exp': 'platform' (default) or 'correctly_rounded'.
  defines = {};
  exp_mode = 'platform';
  if isempty(options)
    return;
  end
  if numel(options) ~= 2 || ~ischar(options{1}) || ~strcmpi(options{1}, 'exp') || ~ischar(options{2})
    error('rbfbuild:badOption', ...
          'rbfbuild: after OUTDIR and SOURCEDIR expected the option ''exp'' and its value');
  end
  switch options{2}
    case 'platform'
    case 'correctly_rounded'
      defines = {'-DRBF_EXP_CORRECTLY_ROUNDED'};
      exp_mode = options{2};
    otherwise
      error('rbfbuild:badOption', ...
            'rbfbuild: option ''exp'' must be ''platform'' or ''correctly_rounded'', not ''%s''', options{2});
  end
end

function build = octave_build(sourcedir, settings)
  % Octave's compiler is GCC or clang. Each linker takes the export list in
  % its own form: GNU ld a version script, Apple's ld64 a list of (underscored)
  % names, MinGW-w64's ld a module-definition file.
  if ismac()
    os = 'macos';
  elseif ispc()
    os = 'windows';
  else
    os = 'other';
  end
  % The list file, then the flag that takes it.
  exports = strsplit(settings.(['exports_' os]), ' ');
  exports = [exports{2}, fullfile(sourcedir, exports{1})];
  flags = gnu_flags(settings);
  build = @(name, sources, outdir) build_octave(name, sources, outdir, flags, exports);
end

function [ok, output] = build_octave(name, sources, outdir, flags, exports)
  % mkoctfile (7.3) puts two paths on its link line unquoted: the output and
  % the objects it compiles into the temporary folder, so a space in either
  % (a Windows user name) splits it in two. It runs in the output folder
  % instead, writing NAME.mex and its objects there under relative names.
  % It reports a failed compile through its status when the status is asked
  % for, so that is checked here.
  names = {'CXXFLAGS', 'TMPDIR', 'TEMP', 'TMP'};
  saved = cellfun(@getenv, names, 'UniformOutput', false);
  here = pwd();
  try
    cellfun(@setenv, names, {flags, '.', '.', '.'});
    cd(outdir);
    [output, status] = mkoctfile('--mex', '-o', [name '.mex'], sources{:}, exports);
  catch err
    status = 1;
    output = err.message;
  end
  cd(here);
  for k = 1:numel(names)
    if isempty(saved{k})
      unsetenv(names{k});
    else
      setenv(names{k}, saved{k});
    end
  end
  ok = status == 0;
end

function build = matlab_build(settings)
  % mex reads each compiler's flags from its own build variable: COMPFLAGS
  % for Microsoft Visual C++, CXXFLAGS for the GCC and clang configurations
  % (MinGW-w64 on Windows, GCC on Linux, Xcode's clang on macOS). The flags
  % are appended to the configuration's own.
  cc = mex.getCompilerConfigurations('C++', 'Selected');
  switch cc.Manufacturer
    case 'Microsoft'
      setting = ['COMPFLAGS="$COMPFLAGS ' settings.exact_msvc ' ' settings.mex_msvc '"'];
    case {'GNU', 'Apple'}
      setting = ['CXXFLAGS="$CXXFLAGS ' gnu_flags(settings) '"'];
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
  % so no export list of ours is passed. -lut: MATLAB's libut, whose
  % utIsInterruptPending tells the gateways that the user pressed Ctrl-C.
  try
    mex('-R2018a', setting, '-outdir', outdir, '-output', name, sources{:}, '-lut');
    ok = true;
    output = '';
  catch err
    ok = false;
    output = err.message;
  end
end

function flags = gnu_flags(settings)
  flags = [settings.mex_gnu ' ' settings.exact_gnu];
end

function write_identity(file, sourcedir, plugins, exp_mode)
  % The build's identity, which rbfcluster compares between hosts, as
  % cmake/build_identity.cmake writes it: the SHA-256 of one line
  % "<path> <SHA-256 of the file>\n" for each source, in sorted order.
  kernel = dir(fullfile(sourcedir, 'kernel'));
  frame = dir(fullfile(sourcedir, 'gateways', '*.h'));
  files = [strcat('kernel/', {kernel(~[kernel.isdir]).name}), ...
           strcat('gateways/', {frame.name}), strcat('gateways/', plugins, '.cpp')];
  lines = '';
  for f = sort(files)
    lines = [lines sprintf('%s %s\n', f{1}, hash('sha256', fileread(fullfile(sourcedir, f{1}))))];
  end
  fid = fopen(file, 'w');
  if fid < 0
    error('rbfbuild:outdir', 'rbfbuild: cannot write %s', file);
  end
  fprintf(fid, 'sources: %s\nexp: %s\n', hash('sha256', lines), exp_mode);
  fclose(fid);
end

function settings = read_settings(sourcedir)
  % build-settings.txt: one `key: value` a line; the plug-ins one a line.
  file = fullfile(sourcedir, 'build-settings.txt');
  for part = {'build-settings.txt', 'gateways', 'kernel'}
    if ~exist(fullfile(sourcedir, part{1}), 'file')
      error('rbfbuild:sourcedir', 'rbfbuild: the source folder %s has no %s', sourcedir, part{1});
    end
  end
  text = fileread(file);
  pairs = regexp(text, '^([a-z-]+):[ \t]*([^\r\n]*)', 'tokens', 'lineanchors');
  keys = cellfun(@(p) p{1}, pairs, 'UniformOutput', false);
  values = cellfun(@(p) strtrim(p{2}), pairs, 'UniformOutput', false);
  settings = struct('plugins', {values(strcmp(keys, 'plugin'))}, ...
                    'info_plugins', {values(strcmp(keys, 'info-plugin'))}, ...
                    'octave_helpers', {values(strcmp(keys, 'octave-helper'))});
  for k = find(~ismember(keys, {'plugin', 'info-plugin', 'octave-helper'}))
    settings.(strrep(keys{k}, '-', '_')) = values{k};
  end
  if isempty(settings.plugins)
    error('rbfbuild:settings', 'rbfbuild: %s lists no plug-in', file);
  end
end
