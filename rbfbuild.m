function outdir = rbfbuild(outdir, sourcedir, varargin)
% RBFBUILD  Build the rbfkernels plug-ins (rbfpair, rbfeval and the others).
%   RBFBUILD builds the plug-ins declared in gateways/ (gateways/*.decl) beside this
%   file, with the flags of build-settings.txt, for the running host, GNU Octave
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
%   through which a long call notices Ctrl-C.
%
%   Folder names (OUTDIR, SOURCEDIR, the temporary folder, the folder of
%   this file) may hold any character a file name can: spaces, quotes, $,
%   `, ; and the rest. No name of yours reaches a shell: the sources are
%   copied into OUTDIR/rbfbuild-sources (removed when the build ends, also
%   when it fails) and the compiler runs in OUTDIR on names relative to it;
%   files are copied by the host's file functions. Only the names of the
%   source files themselves reach the compiler's command line, so they must
%   be plain (letters, digits, '_', '-', '.').
%
%   The build's identity, the digest of the sources and the exp, is
%   compiled into rbfinfo (RBFINFO(0).identity) and written beside the
%   plug-ins as build-identity.txt, as CMake and the package write it.
%   MATLAB computes the digest with Java's SHA-256; without Java it is
%   'unknown', saying why.
%
%   Errors (each before anything is built, compileFailed aside):
%     rbfbuild:invalidType          OUTDIR or SOURCEDIR is not text, '' or []
%                                   (an empty cell or struct is refused too)
%     rbfbuild:sourcedir            SOURCEDIR lacks build-settings.txt or its
%                                   gateways/ or kernel/ folder, or holds a
%                                   source file whose name is not plain
%                                   (checked before OUTDIR is created)
%     rbfbuild:settings             SOURCEDIR's gateways/ declares no plug-in
%     rbfbuild:badOption            options other than 'exp', 'platform' or
%                                   'exp', 'correctly_rounded'
%     rbfbuild:outdir               OUTDIR cannot be created or written
%     rbfbuild:invalidFolder        on Windows, Octave's own folder holds "
%                                   or %, which cmd.exe cannot quote
%     rbfbuild:unsupportedCompiler  MATLAB's selected compiler is of a make
%                                   it has no exact flags for
%     rbfbuild:compileFailed        a plug-in does not compile; the message
%                                   names it and holds the compiler's output
%                                   (its last 40 lines), which Octave's
%                                   compiler writes to its error output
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
  end
  [defines, exp_mode] = exp_defines(varargin);
  % No FMA contraction and no value-changing optimisation: every product and
  % sum must round on its own.
  settings = read_settings(sourcedir);
  sources = source_files(sourcedir, settings);
  if in_octave
    build = octave_build(settings);
  else
    build = matlab_build(settings);
  end
  if ~exist(outdir, 'dir')
    [ok, message] = mkdir(outdir);
    if ~ok
      error('rbfbuild:outdir', 'rbfbuild: cannot create %s: %s', outdir, message);
    end
  end

  % The compilers see only names relative to OUTDIR, made of letters,
  % digits, '_', '-', '.' and '/': a copy of the sources in a folder of
  % OUTDIR, the plug-in written beside it. mkoctfile joins its arguments
  % into a shell command (twice: Octave's mkoctfile function, then the
  % mkoctfile script itself), and mex its own; a folder name of the user's
  % never reaches either.
  stage = 'rbfbuild-sources';
  here = pwd();
  leave_stage(here, outdir, stage);  % one an interrupted build left
  cleanup = onCleanup(@() leave_stage(here, outdir, stage));
  copy_sources(sourcedir, sources, fullfile(outdir, stage));
  digest = sources_digest(fullfile(outdir, stage), sources.digested, in_octave);
  write_text(fullfile(outdir, stage, 'rbf_sources_digest.h'), ...
             sprintf(['// Written by rbfbuild: the digest of the sources (cmake/build_identity.cmake).\n' ...
                      '#define RBF_SOURCES_DIGEST "%s"\n'], digest));
  kernel = strcat([stage '/'], sources.kernel_cpp);
  cd(outdir);
  for plugin = [settings.plugins, settings.info_plugins]
    name = plugin{1};
    flags = defines;
    if any(strcmp(name, settings.info_plugins))
      % rbfinfo carries the build's identity (help rbfinfo).
      flags = [flags, {'-DRBF_HAVE_SOURCES_DIGEST', ['-I' stage]}];
    end
    [ok, output] = build(name, [flags, {[stage '/gateways/' name '.cpp']}, kernel], stage);
    if ~ok
      error('rbfbuild:compileFailed', 'rbfbuild: building %s failed; the compiler said:\n%s', ...
            name, last_lines(output, 40));
    end
  end
  cd(here);
  for plugin = [settings.plugins, settings.info_plugins]
    copy_file(fullfile(sourcedir, 'gateways', [plugin{1} '.m']), outdir);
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
  end
  % The identity as a file too, as CMake and the package write it.
  write_text(fullfile(outdir, 'build-identity.txt'), sprintf('sources: %s\nexp: %s\n', digest, exp_mode));
  if in_octave
    rehash();  % so that a session already using OUTDIR loads the new plug-ins
  end
end

function require_folder_name(value, name)
  % Text, or '' or [] for the default; an empty cell or struct is no name.
  if ~((ischar(value) && (size(value, 1) == 1 || isempty(value))) || (isnumeric(value) && isempty(value)))
    error('rbfbuild:invalidType', 'rbfbuild: %s must be a folder name (text), or '''' or [] for the default; got a %s %s', ...
          name, strjoin(arrayfun(@num2str, size(value), 'UniformOutput', false), 'x'), class(value));
  end
end

function sources = source_files(sourcedir, settings)
  % What each plug-in compiles and includes, by names relative to SOURCEDIR;
  % each must be a plain name, as it reaches the compiler's command line.
  kernel_entries = dir(fullfile(sourcedir, 'kernel'));
  kernel = sort({kernel_entries(~[kernel_entries.isdir]).name});
  frame_entries = [dir(fullfile(sourcedir, 'gateways', '*.h')); dir(fullfile(sourcedir, 'gateways', '*.decl'))];
  frame = sort({frame_entries.name});
  exports = {};
  for os = {'exports_macos', 'exports_windows', 'exports_other'}
    if isfield(settings, os{1})
      words = strsplit(settings.(os{1}), ' ');
      exports{end + 1} = words{1};
    end
  end
  built = [settings.plugins, settings.info_plugins];
  sources.kernel_cpp = strcat('kernel/', kernel(~cellfun(@isempty, regexp(kernel, '\.cpp$', 'once'))));
  sources.digested = sort([strcat('kernel/', kernel), strcat('gateways/', frame), ...
                           strcat('gateways/', settings.plugins, '.cpp')]);
  sources.all = unique([strcat('kernel/', kernel), strcat('gateways/', frame), ...
                        strcat('gateways/', built, '.cpp'), exports]);
  plain = regexp(sources.all, '^(kernel|gateways)/[A-Za-z0-9_][A-Za-z0-9_.-]*$', 'once');
  if any(cellfun(@isempty, plain))
    odd = sources.all(cellfun(@isempty, plain));
    error('rbfbuild:sourcedir', ['rbfbuild: the source file name ''%s'' in %s holds characters other than ' ...
          'letters, digits, ''_'', ''-'' and ''.'', which would reach the compiler''s shell'], odd{1}, sourcedir);
  end
end

function copy_sources(sourcedir, sources, stage)
  for sub = {'', 'gateways', 'kernel'}
    [ok, message] = mkdir(fullfile(stage, sub{1}));
    if ~ok
      error('rbfbuild:outdir', 'rbfbuild: cannot create %s: %s', fullfile(stage, sub{1}), message);
    end
  end
  for f = sources.all
    [folder, name, ext] = fileparts(f{1});
    copy_file(fullfile(sourcedir, folder, [name ext]), fullfile(stage, folder));
  end
end

function leave_stage(here, outdir, stage)
  % Back to the caller's folder, and the copy of the sources removed, on
  % every exit (a failed compile, Ctrl-C).
  cd(here);
  if exist(fullfile(outdir, stage), 'dir')
    [~] = rmdir(fullfile(outdir, stage), 's');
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

function write_text(file, text)
  fid = fopen(file, 'w');
  if fid < 0
    error('rbfbuild:outdir', 'rbfbuild: cannot write %s', file);
  end
  fwrite(fid, text, 'char');
  fclose(fid);
end

function text = last_lines(output, count)
  % The compiler's last COUNT lines: where a failed compile says why.
  lines = regexp(regexprep(output, '[\r\n]+$', ''), '\r?\n', 'split');
  if numel(lines) > count
    lines = [{sprintf('(its last %d of %d lines)', count, numel(lines))}, lines(end - count + 1:end)];
  end
  text = strjoin(lines, sprintf('\n'));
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

function build = octave_build(settings)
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
  flags = gnu_flags(settings);
  % The mkoctfile script of the running Octave, called through the shell
  % with every argument quoted for it and its error output kept (Octave's
  % mkoctfile function lets the compiler's errors go to the terminal).
  program = fullfile(__octave_config_info__('bindir'), 'mkoctfile');
  build = @(name, sources, stage) build_octave(name, sources, [exports{2} stage '/' exports{1}], flags, program);
end

function [ok, output] = build_octave(name, sources, exports, flags, program)
  % mkoctfile (7.3) puts two paths on its link line unquoted: the output and
  % the objects it compiles into the temporary folder, so a space in either
  % (a Windows user name) splits it in two. It runs in the output folder
  % instead, writing NAME.mex and its objects there under relative names.
  names = {'CXXFLAGS', 'TMPDIR', 'TEMP', 'TMP'};
  saved = cellfun(@getenv, names, 'UniformOutput', false);
  try
    cellfun(@setenv, names, {flags, '.', '.', '.'});
    words = cellfun(@shell_word, [{program, '--mex', '-o', [name '.mex']}, sources, {exports}], ...
                    'UniformOutput', false);
    [status, output] = system([strjoin(words, ' ') ' 2>&1']);
  catch err
    status = 1;
    output = err.message;
  end
  for k = 1:numel(names)
    if isempty(saved{k})
      unsetenv(names{k});
    else
      setenv(names{k}, saved{k});
    end
  end
  ok = status == 0;
end

function word = shell_word(text)
  % One word for the shell that system() runs: POSIX sh takes anything in
  % single quotes ('\'' for a quote); cmd.exe takes double quotes, inside
  % which nothing but " and %...% is special, and those it cannot escape.
  if ispc()
    if any(text == '"') || any(text == '%')
      error('rbfbuild:invalidFolder', 'rbfbuild: cannot pass ''%s'' to cmd.exe, which has no way to quote " or %%', text);
    end
    word = ['"' text '"'];
  else
    word = ['''' strrep(text, '''', '''\''''') ''''];
  end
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
  build = @(name, sources, stage) build_matlab(name, sources, setting);
end

function [ok, output] = build_matlab(name, sources, setting)
  % MATLAB's mex raises on failure, with the compiler's output in its
  % message. It runs in the output folder and writes NAME there (no -outdir:
  % every name it sees is relative). Its own linker maps already export only
  % the entry and the API version symbol that -R2018a plug-ins must carry,
  % so no export list of ours is passed. -lut: MATLAB's libut, whose
  % utIsInterruptPending tells the gateways that the user pressed Ctrl-C.
  try
    mex('-R2018a', setting, '-output', name, sources{:}, '-lut');
    ok = true;
    output = '';
  catch err
    ok = false;
    output = err.message;
  end
end

function flags = gnu_flags(settings)
  flags = [settings.mex_gnu ' ' settings.exact_gnu ' ' settings.layout_gnu];
end

function digest = sources_digest(stage, files, in_octave)
  % The build's identity, which rbfcluster compares between hosts, as
  % cmake/build_identity.cmake computes it: the SHA-256 of one line
  % "<path> <SHA-256 of the file>\n" for each source, in sorted order.
  % MATLAB has no SHA-256 of its own; Java's is asked, and where MATLAB
  % runs without Java the digest is unknown, and says why.
  if in_octave
    sha256 = @(bytes) hash('sha256', char(bytes(:)'));
  else
    try
      engine = javaMethod('getInstance', 'java.security.MessageDigest', 'SHA-256');
    catch err
      digest = sprintf('unknown (MATLAB without Java, which rbfbuild asks for SHA-256: %s)', ...
                       strrep(strrep(err.message, '"', ''''), sprintf('\n'), ' '));
      return;
    end
    sha256 = @(bytes) sprintf('%02x', typecast(int8(engine.digest(typecast(uint8(bytes(:)'), 'int8'))), 'uint8'));
  end
  lines = '';
  for f = files
    fid = fopen(fullfile(stage, f{1}), 'r');
    bytes = fread(fid, Inf, '*uint8');
    fclose(fid);
    lines = [lines sprintf('%s %s\n', f{1}, sha256(bytes))];
  end
  digest = sha256(uint8(lines));
end

function settings = read_settings(sourcedir)
  % build-settings.txt: one `key: value` a line.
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
  % The plug-ins are their declarations, gateways/<name>.decl, by name.
  declared = dir(fullfile(sourcedir, 'gateways', '*.decl'));
  plugins = sort(regexprep({declared.name}, '[.]decl$', ''));
  settings = struct('plugins', {plugins}, ...
                    'info_plugins', {values(strcmp(keys, 'info-plugin'))}, ...
                    'octave_helpers', {values(strcmp(keys, 'octave-helper'))});
  for k = find(~ismember(keys, {'plugin', 'info-plugin', 'octave-helper'}))
    settings.(strrep(keys{k}, '-', '_')) = values{k};
  end
  if isempty(settings.plugins)
    error('rbfbuild:settings', 'rbfbuild: %s declares no plug-in (gateways/<name>.decl)', sourcedir);
  end
end
