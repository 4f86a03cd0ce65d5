function test_rbfbuild_configurations()
  % rbfbuild's arguments for every compiler configuration, recorded by
  % stand-ins for mex, its compiler query, Java's SHA-256 and the mkoctfile
  % script, which rbfbuild runs through the shell (standins/). Every name
  % the compilers see is relative to the output folder and plain, whatever
  % the folders' names hold. Under
  % MATLAB, mex reads a compiler's flags from the build variable its
  % documentation names: COMPFLAGS for Microsoft Visual C++, CXXFLAGS for
  % MinGW-w64, GCC and Xcode's clang; a setting VAR="$VAR ..." adds to the
  % configuration's own. Under Octave, the export list must be in the
  % linker's form.
  global RBF_STANDIN
  here = fileparts(mfilename('fullpath'));
  root = fileparts(fileparts(here));
  standins = fullfile(here, 'standins');
  warning('off', 'Octave:shadowed-function');
  addpath(standins);
  % Under a folder with a space, which mkoctfile must not see on its link line.
  top = tempname();
  scratch = fullfile(top, 'with space');
  cleanup = onCleanup(@() finish(standins, top));
  record = fullfile(top, 'mkoctfile calls');
  setenv('RBF_STANDIN_RECORD', record);

  gateway_files = dir(fullfile(root, 'gateways', '*.cpp'));
  plugins = sort(regexprep({gateway_files.name}, '\.cpp$', ''));
  kernel_files = dir(fullfile(root, 'kernel', '*.cpp'));
  kernel_sources = strcat('rbfbuild-sources/kernel/', {kernel_files.name});
  gnu = {'-std=c++17', '-ffp-contract=off', '-fno-fast-math'};

  % name, Manufacturer, ShortName, the variable mex reads, flags required there
  matlab_configurations = {
    'Microsoft Visual C++ 2022 (C++)', 'Microsoft', 'MSVCPP170',   'COMPFLAGS', {'/fp:precise', '/std:c++17', '/EHs', '/EHc-'}
    'MinGW64 Compiler (C++)',          'GNU',       'mingw64-g++', 'CXXFLAGS',  gnu
    'g++',                             'GNU',       'g++',         'CXXFLAGS',  gnu
    'Xcode Clang++',                   'Apple',     'Clang++',     'CXXFLAGS',  gnu
  };
  for c = 1:rows(matlab_configurations)
    [name, maker, short, variable, required] = matlab_configurations{c, :};
    outdir = fullfile(scratch, short);
    play('matlab', 'linux', struct('Name', name, 'Manufacturer', maker, 'ShortName', short));
    built = rbfbuild(outdir, root);
    assert(strcmp(built, outdir), '%s: returned %s', name, built);
    assert(numel(RBF_STANDIN.queries) == 1 && isequal(RBF_STANDIN.queries{1}, {'C++', 'Selected'}), ...
           '%s: the compiler query was not mex.getCompilerConfigurations(''C++'', ''Selected'')', name);
    assert(isempty(mkoctfile_calls()), '%s: mkoctfile called under MATLAB', name);
    calls = RBF_STANDIN.mex_calls;
    assert(numel(calls) == numel(plugins), '%s: %d mex calls for %d plug-ins', name, numel(calls), numel(plugins));
    for k = 1:numel(calls)
      args = calls{k};
      plugin = value_after(args, '-output', name);
      assert(any(strcmp(plugin, plugins)), '%s: built unknown plug-in %s', name, plugin);
      assert(strcmp(args{1}, '-R2018a'), '%s %s: first argument %s, not -R2018a', name, plugin, args{1});
      assert(~any(strcmp(args, '-outdir')) && strcmp(canonicalize_file_name(RBF_STANDIN.mex_folders{k}), ...
             canonicalize_file_name(outdir)), '%s %s: not built in the output folder', name, plugin);
      settings = args(~cellfun(@isempty, regexp(args, '^[A-Z]+=', 'once')));
      assert(numel(settings) == 1, '%s %s: %d build-variable settings, expected one', name, plugin, numel(settings));
      pattern = ['^' variable '="\$' variable ' (.*)"$'];
      flags = regexp(settings{1}, pattern, 'tokens', 'once');
      assert(~isempty(flags), '%s %s: %s is not of the form %s="$%s ..."', name, plugin, settings{1}, variable, variable);
      words = strsplit(flags{1}, ' ');
      missing = setdiff(required, words);
      assert(isempty(missing), '%s %s: %s lacks %s', name, plugin, settings{1}, strjoin(missing, ' '));
      foreign = words(strncmp(words, '-', 1) ~= strcmp(variable, 'CXXFLAGS'));
      assert(isempty(foreign), '%s %s: flags of another compiler in %s: %s', name, plugin, settings{1}, strjoin(foreign, ' '));
      check_sources(args, plugin, kernel_sources, name);
      % MATLAB's libut, for the Ctrl-C query.
      assert(any(strcmp(args, '-lut')), '%s %s: libut (-lut) not linked', name, plugin);
    end
    assert(isempty(RBF_STANDIN.mex_missing), '%s: mex was given %s, not there', name, strjoin(RBF_STANDIN.mex_missing, ', '));
    check_help_files(outdir, plugins, name);
  end

  % The identity under MATLAB: Java's SHA-256 gives the digest Octave's
  % hash gives; a MATLAB without Java says that the digest is unknown, and why.
  identities = {};
  for java = {'octave', true, false}
    outdir = fullfile(scratch, sprintf('identity-%d', numel(identities)));
    if ischar(java{1})
      play('octave', 'linux', struct());
    else
      play('matlab', 'linux', struct('Name', 'g++', 'Manufacturer', 'GNU', 'ShortName', 'g++'));
      RBF_STANDIN.java = java{1};
    end
    rbfbuild(outdir, root);
    identities{end + 1} = fileread(fullfile(outdir, 'build-identity.txt'));
  end
  assert(~isempty(regexp(identities{1}, '^sources: [0-9a-f]{64}\nexp: platform\n$', 'once')) ...
         && strcmp(identities{2}, identities{1}), 'identity under MATLAB "%s", under Octave "%s"', ...
         identities{2}, identities{1});
  assert(strncmp(identities{3}, 'sources: unknown (MATLAB without Java', 37), ...
         'identity under MATLAB without Java: "%s"', identities{3});

  % The correctly rounded exp: one preprocessor definition, under MATLAB and
  % Octave alike, and none by default; another value is refused.
  for host = {'matlab', 'octave'}
    play(host{1}, 'linux', struct('Name', 'g++', 'Manufacturer', 'GNU', 'ShortName', 'g++'));
    rbfbuild(fullfile(scratch, ['exp-' host{1}]), root, 'exp', 'correctly_rounded');
    calls = [RBF_STANDIN.mex_calls, cellfun(@(c) c.args, mkoctfile_calls(), 'UniformOutput', false)];
    assert(numel(calls) == numel(plugins), '%s: %d builds with exp correctly_rounded', host{1}, numel(calls));
    for k = 1:numel(calls)
      assert(sum(strcmp(calls{k}, '-DRBF_EXP_CORRECTLY_ROUNDED')) == 1, ...
             '%s: exp correctly_rounded not defined once: %s', host{1}, strjoin(calls{k}, ' '));
    end
    play(host{1}, 'linux', struct('Name', 'g++', 'Manufacturer', 'GNU', 'ShortName', 'g++'));
    rbfbuild(fullfile(scratch, ['exp-platform-' host{1}]), root, 'exp', 'platform');
    calls = [RBF_STANDIN.mex_calls, cellfun(@(c) c.args, mkoctfile_calls(), 'UniformOutput', false)];
    assert(numel(calls) == numel(plugins) && ~any(cellfun(@(a) any(strncmp(a, '-DRBF_EXP', 9)), calls)), ...
           '%s: exp platform defines something', host{1});
  end
  try
    rbfbuild(fullfile(scratch, 'exp-bad'), root, 'exp', 'fast');
    error('rbfbuild accepted exp ''fast''');
  catch err
    assert(strcmp(err.identifier, 'rbfbuild:badOption'), 'got %s: %s', err.identifier, err.message);
  end

  % Source and output folders whose names a shell would split, expand or
  % run: the arguments arrive whole, every name relative, the help files
  % there, and no command of a name ran (it would leave a file named by
  % this run).
  mark = sprintf('rbfbuild_ran_%d', getpid());
  odd_names = {'quote " in it', 'dollar $HOME $(echo x) `echo y`', ...
               sprintf('s $(touch %s_a) `touch %s_b` it''s ; x', mark, mark)};
  for odd = odd_names
    source = fullfile(scratch, ['src ' odd{1}]);
    copy_tree(root, source, {'build-settings.txt'}, {'gateways', 'gateways/private', 'kernel'});
    outdir = fullfile(scratch, odd{1});
    play('octave', 'linux', struct());
    % Octave's own folder under such a name too (the one name rbfbuild
    % quotes for the shell): a link to the stand-ins' bin folder.
    odd_bin = fullfile(scratch, ['bin ' odd{1}]);
    if ~exist(odd_bin, 'dir')
      [ok, message] = symlink(RBF_STANDIN.bindir, odd_bin);
      assert(ok == 0, 'cannot link %s: %s', odd_bin, message);
    end
    RBF_STANDIN.bindir = odd_bin;
    rbfbuild(outdir, source);
    calls = mkoctfile_calls();
    assert(numel(calls) == numel(plugins) && all(cellfun(@(c) strcmp(canonicalize_file_name(c.folder), ...
           canonicalize_file_name(outdir)), calls)), 'not built in %s', outdir);
    for k = 1:numel(calls)
      assert(isempty(calls{k}.missing), '%s: mkoctfile was given %s, not there', odd{1}, strjoin(calls{k}.missing, ', '));
      odd_args = calls{k}.args(cellfun(@isempty, regexp(calls{k}.args, '^[A-Za-z0-9_=,./+-]*$', 'once')));
      assert(isempty(odd_args), '%s: mkoctfile was given %s', odd{1}, strjoin(odd_args, ' | '));
    end
    check_help_files(outdir, plugins, outdir);
    assert(exist(fullfile(outdir, 'rbfcluster.m'), 'file') == 2, 'no rbfcluster.m in %s', outdir);
    assert(~exist(fullfile(outdir, 'rbfbuild-sources'), 'dir'), 'the copy of the sources left in %s', outdir);
    gateways = fullfile(root, 'gateways');
    for part = [strcat('private/', {dir(fullfile(gateways, 'private', '*.m')).name}), {dir(fullfile(gateways, '*.decl')).name}]
      assert(exist(fullfile(outdir, part{1}), 'file') == 2, 'no %s in %s', part{1}, outdir);
    end
  end
  ran = files_named(mark, top, pwd());
  assert(isempty(ran), 'a shell ran a command of a folder''s name: %s', strjoin(ran, ', '));
  assert(numel(dir(fullfile(scratch, 'dollar *'))) == 1, 'a folder name was expanded');

  % A failed compile: the compiler's last 40 lines (of its 50 on the error
  % output) in the message; the current folder back, no copy left.
  play('octave', 'linux', struct());
  setenv('RBF_STANDIN_FAIL', '1');
  here = pwd();
  try
    rbfbuild(fullfile(scratch, 'fails'), root);
    setenv('RBF_STANDIN_FAIL', '');
    error('rbfbuild returned although the compiler failed');
  catch err
    setenv('RBF_STANDIN_FAIL', '');
    failed = regexp(err.message, 'building (\w+) failed', 'tokens', 'once');
    assert(strcmp(err.identifier, 'rbfbuild:compileFailed') && ~isempty(failed) && any(strcmp(failed{1}, plugins)) ...
           && ~isempty(strfind(err.message, sprintf('compiler line 11\n'))) ...
           && ~isempty(regexp(err.message, 'compiler line 50$', 'once')) ...
           && isempty(strfind(err.message, sprintf('compiler line 10\n'))), ...
           'compileFailed without the compiler''s last lines: %s: %s', err.identifier, err.message);
  end
  assert(strcmp(pwd(), here) && ~exist(fullfile(scratch, 'fails', 'rbfbuild-sources'), 'dir'), ...
         'a failed build left the folder at %s or its copy of the sources', pwd());

  % A source file whose name would reach the shell: refused before any build.
  odd_source = fullfile(scratch, 'odd source name');
  copy_tree(root, odd_source, {'build-settings.txt'}, {'gateways', 'kernel'});
  fclose(fopen(fullfile(odd_source, 'kernel', 'odd $(x).cpp'), 'w'));
  play('octave', 'linux', struct());
  try
    rbfbuild(fullfile(scratch, 'odd source out'), odd_source);
    error('rbfbuild accepted a source file named "odd $(x).cpp"');
  catch err
    assert(strcmp(err.identifier, 'rbfbuild:sourcedir') && ~isempty(strfind(err.message, 'odd $(x).cpp')), ...
           'got %s: %s', err.identifier, err.message);
  end
  assert(isempty(mkoctfile_calls()) && ~exist(fullfile(scratch, 'odd source out'), 'dir'), ...
         'a refused rbfbuild compiled something or made its folder');

  % Arguments of the wrong kind and a source folder without the sources:
  % refused with an identifier, before the output folder is made.
  no_sources = fullfile(scratch, 'no such sources');
  refused = {
    'rbfbuild:invalidType',  @() rbfbuild(1)
    'rbfbuild:invalidType',  @() rbfbuild({})
    'rbfbuild:invalidType',  @() rbfbuild(fullfile(scratch, 'typed'), {})
    'rbfbuild:invalidType',  @() rbfbuild(struct([]))
    'rbfbuild:invalidType',  @() rbfbuild(fullfile(scratch, 'typed'), {root})
    'rbfbuild:sourcedir',    @() rbfbuild(fullfile(scratch, 'never made'), no_sources)
    'rbfbuild:sourcedir',    @() rbfbuild(fullfile(scratch, 'never made'), fullfile(root, 'gateways'))
  };
  for k = 1:rows(refused)
    try
      refused{k, 2}();
      error('rbfbuild accepted case %d', k);
    catch err
      assert(strcmp(err.identifier, refused{k, 1}), 'case %d: expected %s, got %s: %s', k, ...
             refused{k, 1}, err.identifier, err.message);
    end
  end
  assert(~exist(fullfile(scratch, 'never made'), 'dir'), 'the output folder was made for missing sources');
  assert(isempty(mkoctfile_calls()) && isempty(RBF_STANDIN.mex_calls), 'a refused rbfbuild compiled something');
  assert(~exist(fullfile(root, 'build', 'octave', 'rbfbuild-sources'), 'dir'), 'rbfbuild({}) used the default folder');

  % A compiler of another make: refused before any build.
  play('matlab', 'pc', struct('Name', 'Intel oneAPI 2024 DPC++/C++', 'Manufacturer', 'Intel', 'ShortName', 'INTELCPP'));
  try
    rbfbuild(fullfile(scratch, 'intel'), root);
    error('rbfbuild accepted a compiler it has no exact flags for');
  catch err
    assert(strcmp(err.identifier, 'rbfbuild:unsupportedCompiler'), 'got %s: %s', err.identifier, err.message);
    assert(~isempty(strfind(err.message, 'Intel oneAPI')), 'the refusal does not name the compiler: %s', err.message);
  end
  assert(isempty(RBF_STANDIN.mex_calls), 'mex was called for an unsupported compiler');

  % Octave on each system: the exact flags in CXXFLAGS during the call, and
  % the export list in the form the system's linker takes.
  gateways = 'rbfbuild-sources/gateways/';
  octave_systems = {
    'linux', ['-Wl,--version-script=' gateways 'exports.map'],            'mexFunction;'
    'mac',   ['-Wl,-exported_symbols_list,' gateways 'exports.ld64'],      '_mexFunction'
    'pc',    ['-Wl,' gateways 'exports.def'],                              'EXPORTS mexFunction'
  };
  for s = 1:rows(octave_systems)
    [os, exports, listed] = octave_systems{s, :};
    outdir = fullfile(scratch, ['octave-' os]);
    play('octave', os, struct());
    saved = getenv('CXXFLAGS');
    setenv('CXXFLAGS', '-O3 -ffast-math');
    rbfbuild(outdir, root);
    assert(strcmp(getenv('CXXFLAGS'), '-O3 -ffast-math'), '%s: CXXFLAGS not restored', os);
    setenv('CXXFLAGS', saved);
    assert(isempty(RBF_STANDIN.mex_calls) && isempty(RBF_STANDIN.queries), '%s: mex used under Octave', os);
    calls = mkoctfile_calls();
    assert(numel(calls) == numel(plugins), '%s: %d mkoctfile calls for %d plug-ins', os, numel(calls), numel(plugins));
    for k = 1:numel(calls)
      args = calls{k}.args;
      out = value_after(args, '-o', os);
      [~, plugin, ext] = fileparts(out);
      assert(strcmp(args{1}, '--mex') && strcmp(ext, '.mex'), '%s: not a --mex build of a .mex: %s', os, strjoin(args, ' '));
      written = out;
      if ~is_absolute_filename(out)
        written = fullfile(calls{k}.folder, out);
      end
      written = fileparts(written);
      assert(strcmp(canonicalize_file_name(written), canonicalize_file_name(outdir)), ...
             '%s %s: written to %s', os, plugin, written);
      % mkoctfile 7.3 passes the output and its objects in the temporary
      % folder to the linker unquoted.
      linker_paths = [{out}, calls{k}.temp];
      spaced = linker_paths(~cellfun(@isempty, strfind(linker_paths, ' ')));
      assert(isempty(spaced), '%s %s: mkoctfile would link %s unquoted', os, plugin, strjoin(spaced, ', '));
      words = strsplit(calls{k}.cxxflags, ' ');
      missing = setdiff(gnu, words);
      assert(isempty(missing), '%s %s: CXXFLAGS "%s" lacks %s', os, plugin, calls{k}.cxxflags, strjoin(missing, ' '));
      assert(~any(strcmp(words, '-ffast-math')), '%s %s: the caller''s CXXFLAGS leaked in', os, plugin);
      links = args(strncmp(args, '-Wl,', 4));
      assert(numel(links) == 1 && strcmp(links{1}, exports), '%s %s: export flag %s, expected %s', ...
             os, plugin, strjoin(links, ' '), exports);
      check_sources(args, plugin, kernel_sources, os);
      assert(isempty(calls{k}.missing), '%s %s: given %s, not there', os, plugin, strjoin(calls{k}.missing, ', '));
    end
    % The list file names mexFunction, in the linker's spelling.
    list_file = regexp(exports, '[^,=]*exports\.\w+$', 'match', 'once');
    if strncmp(list_file, '-Wl,', 4)
      list_file = list_file(5:end);
    end
    text = strjoin(strsplit(strtrim(fileread(fullfile(root, strrep(list_file, 'rbfbuild-sources/', ''))))), ' ');
    assert(~isempty(strfind(text, listed)), '%s: %s does not list %s: %s', os, list_file, listed, text);
    check_help_files(outdir, plugins, os);
  end
end

function play(host, os, compiler)
  global RBF_STANDIN
  RBF_STANDIN = struct('host', host, 'os', os, 'compiler', compiler);
  RBF_STANDIN.mex_calls = {};
  RBF_STANDIN.queries = {};
  RBF_STANDIN.mex_folders = {};
  RBF_STANDIN.mex_missing = {};
  RBF_STANDIN.bindir = fullfile(fileparts(mfilename('fullpath')), 'standins', 'bin');
  RBF_STANDIN.java = false;
  record = getenv('RBF_STANDIN_RECORD');
  if exist(record, 'file')
    delete(record);
  end
end

% The stand-in mkoctfile's calls since play(), as the shell delivered them.
function calls = mkoctfile_calls()
  calls = {};
  record = getenv('RBF_STANDIN_RECORD');
  if ~exist(record, 'file')
    return;
  end
  lines = strsplit(fileread(record), "\n");
  for k = 1:numel(lines)
    parts = regexp(lines{k}, '^(\w+)\t?(.*)$', 'tokens', 'once');
    if isempty(parts)
      continue;
    end
    switch parts{1}
      case 'call'
        calls{end + 1} = struct('args', {{}}, 'cxxflags', '', 'folder', '', 'temp', {{}}, 'missing', {{}});
      case {'arg', 'temp', 'missing'}
        field = regexprep(parts{1}, '^arg$', 'args');
        calls{end}.(field){end + 1} = parts{2};
      otherwise
        calls{end}.(parts{1}) = parts{2};
    end
  end
end

% Copies FILES and the folders FOLDERS of FROM into TO with the file
% functions (copyfile goes through a shell, where odd names would run).
function copy_tree(from, to, files, folders)
  mkdir(to);
  for f = files
    write_bytes(fullfile(from, f{1}), fullfile(to, f{1}));
  end
  for folder = folders
    mkdir(fullfile(to, folder{1}));
    entries = dir(fullfile(from, folder{1}));
    for e = entries(~[entries.isdir])'
      write_bytes(fullfile(from, folder{1}, e.name), fullfile(to, folder{1}, e.name));
    end
  end
end

function write_bytes(from, to)
  in = fopen(from, 'r');
  bytes = fread(in, Inf, '*uint8');
  fclose(in);
  out = fopen(to, 'w');
  fwrite(out, bytes, 'uint8');
  fclose(out);
end

function v = value_after(args, option, context)
  at = find(strcmp(args, option), 1);
  assert(~isempty(at) && at < numel(args), '%s: no %s argument', context, option);
  v = args{at + 1};
end

% The gateway of this plug-in and every kernel source, each once; no other source.
function check_sources(args, plugin, kernel_sources, context)
  sources = args(~cellfun(@isempty, regexp(args, '\.cpp$', 'once')));
  expected = [{['rbfbuild-sources/gateways/' plugin '.cpp']}, kernel_sources];
  assert(isequal(sort(sources), sort(expected)), '%s %s: sources %s, expected %s', ...
         context, plugin, strjoin(sources, ' '), strjoin(expected, ' '));
end

function check_help_files(outdir, plugins, context)
  for k = 1:numel(plugins)
    assert(exist(fullfile(outdir, [plugins{k} '.m']), 'file') == 2, '%s: no help file for %s', context, plugins{k});
  end
end

function finish(standins, scratch)
  global RBF_STANDIN
  RBF_STANDIN = [];
  setenv('RBF_STANDIN_RECORD', '');
  setenv('RBF_STANDIN_FAIL', '');
  rmpath(standins);
  remove_tree(scratch);
end
