function test_rbfinfo()
  % rbfinfo describes the build and this CPU: each field held against what
  % the system and the toolchain say on their own, the path of every count
  % of coordinates against the ranges, and its refusals.
  info = rbfinfo(3);
  fields = {'version', 'exp', 'compiler', 'flags', 'system', 'cpu', 'paths', 'runs', 'path', 'identity'};
  if ~isequal(fieldnames(info)', fields)
    error('rbfinfo: fields %s, expected %s', strjoin(fieldnames(info)', ', '), strjoin(fields, ', '));
  end
  for f = fields
    value = info.(f{1});
    if ~(ischar(value) && size(value, 1) == 1)
      error('rbfinfo: %s is not one row of text', f{1});
    end
  end
  if ~isequal(rbfinfo(3), info)
    error('rbfinfo: two calls describe the build differently');
  end
  if isempty(regexp(info.version, '^\d+\.\d+\.\d+$', 'once'))
    error('rbfinfo: version "%s"', info.version);
  end

  % The exp, and the identity compiled in: the text the build wrote beside
  % the plug-ins, the sources' digest and the exp.
  identity = fileread(fullfile(fileparts(which('rbfinfo')), 'build-identity.txt'));
  written = regexp(identity, '^exp: (\S+)', 'tokens', 'once', 'lineanchors');
  if ~strcmp(info.exp, written{1})
    error('rbfinfo: exp "%s", but build-identity.txt says "%s"', info.exp, written{1});
  end
  if ~strcmp(info.identity, identity) || isempty(regexp(identity, '^sources: [0-9a-f]{64}\nexp: \w+\n$', 'once'))
    error('rbfinfo: identity "%s", but build-identity.txt says "%s"', info.identity, identity);
  end

  % The compiler: the one mkoctfile runs, with the version it reports.
  [status, cxx] = system('mkoctfile -p CXX');
  [status2, version] = system([strtrim(cxx) ' -dumpfullversion 2>/dev/null || ' strtrim(cxx) ' -dumpversion']);
  if status ~= 0 || status2 ~= 0 || isempty(strfind(info.compiler, strtrim(version)))
    error('rbfinfo: compiler "%s", but %s says version "%s"', info.compiler, strtrim(cxx), strtrim(version));
  end
  if isempty(strfind(info.flags, 'optimized')) || ~isempty(strfind(info.flags, 'not optimized'))
    error('rbfinfo: flags "%s" for an optimized build', info.flags);
  end

  % The system: this one, and the C library running.
  [~, arch] = system('uname -m');
  expected = sprintf('Linux %s', strrep(strtrim(arch), '_', '-'));
  [status, libc] = system('getconf GNU_LIBC_VERSION');
  if status == 0
    expected = sprintf('%s, %s', expected, strtrim(libc));
  end
  if ~strcmp(info.system, expected)
    error('rbfinfo: system "%s", expected "%s"', info.system, expected);
  end

  % What the system reports, never more than the CPU has.
  if ~strcmp(info.cpu, 'none')
    cpuinfo = fileread('/proc/cpuinfo');
    flags = regexp(cpuinfo, '^flags\s*:\s*([^\n]*)', 'tokens', 'once', 'lineanchors');
    flags = strsplit(flags{1}, ' ');
    for feature = strsplit(info.cpu, ' ')
      if ~any(strcmp(feature{1}, flags))
        error('rbfinfo: cpu "%s" names %s, which /proc/cpuinfo does not', info.cpu, feature{1});
      end
    end
  end

  % The paths: those that run are compiled ones, in the same order, the
  % plain loop among them last; each count of coordinates takes a path that
  % runs, the one its range names.
  paths = strsplit(info.paths, ' ');
  runs = strsplit(info.runs, ' ');
  [inside, at] = ismember(runs, paths);
  if ~all(inside) || ~issorted(at) || ~strcmp(paths{end}, 'plain') || ~strcmp(runs{end}, 'plain')
    error('rbfinfo: paths "%s", runs "%s"', info.paths, info.runs);
  end
  ranges = rbfinfo(-1).path;
  if ~isequal(rbfinfo(NaN).path, ranges)
    error('rbfinfo: NaN coordinates describe "%s", -1 "%s"', rbfinfo(NaN).path, ranges);
  end
  % A path that needs rows of some centers says how many; shorter rows take
  % the next path that runs, so the ranges describe calls of long rows.
  parts = regexp(ranges, ['(?<name>\w+) from (?<first>\d+)(?: to (?<last>\d+)| coordinates)' ...
                          '(?: and (?<centers>[1-9]\d*) centers)?'], 'names');
  rebuilt = arrayfun(@(p) sprintf('%s from %s%s%s', p.name, p.first, ifelse_to(p.last), ...
                                  centers_text(p.centers)), parts, 'UniformOutput', false);
  if isempty(parts) || ~strcmp(strjoin(rebuilt, ', '), ranges)
    error('rbfinfo: ranges "%s" do not parse', ranges);
  end
  for d = [0:40, 1000, 2^31 - 1]
    taken = rbfinfo(d).path;
    named = '';
    for p = parts
      last = str2double(p.last);
      if isempty(p.last), last = Inf; end
      if d >= str2double(p.first) && d <= last, named = p.name; break; end
    end
    if ~any(strcmp(taken, runs)) || ~strcmp(taken, named)
      error('rbfinfo: %d coordinates take "%s"; the ranges "%s" name "%s"', d, taken, ranges, named);
    end
  end
  if ~strcmp(rbfinfo(3.9).path, rbfinfo(3).path) || ~strcmp(rbfinfo(true).path, rbfinfo(1).path)
    error('rbfinfo: D is not truncated toward zero');
  end
  % Beyond the 2147483647 coordinates a call takes, the path of the most;
  % below zero, every range.
  for d = {2^31, 1e20, Inf, int64(2)^40}
    if ~strcmp(rbfinfo(d{1}).path, rbfinfo(2^31 - 1).path)
      error('rbfinfo: %g coordinates describe "%s", 2^31 - 1 "%s"', double(d{1}), rbfinfo(d{1}).path, ...
            rbfinfo(2^31 - 1).path);
    end
  end
  for d = {-Inf, -1e20, -2^31 - 1}
    if ~strcmp(rbfinfo(d{1}).path, ranges)
      error('rbfinfo: %g coordinates describe "%s", not every range', d{1}, rbfinfo(d{1}).path);
    end
  end

  % A feature the system withholds: a session told by glibc that there is
  % no AVX-512 is told that its calls take another path.
  if any(strcmp('avx512f', strsplit(info.cpu, ' ')))
    command = sprintf(['GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX512F "%s" --norc --no-history --quiet ' ...
                       '--path "%s" --eval "i = rbfinfo(40); printf(''%%s|%%s\\n'', i.cpu, i.path)"'], ...
                      fullfile(OCTAVE_HOME, 'bin', 'octave-cli'), fileparts(which('rbfinfo')));
    [status, out] = system(command);
    answer = strsplit(strtrim(out), '|');
    if status ~= 0 || numel(answer) ~= 2 || any(strcmp('avx512f', strsplit(answer{1}, ' '))) ...
       || strncmp(answer{2}, 'avx512', 6)
      error('rbfinfo: with AVX-512 withheld, the session says "%s"', strtrim(out));
    end
  else
    printf('test_rbfinfo: AVX-512: not on this CPU, its withheld case skipped\n');
  end
  % What glibc withholds, in any mix: the features named are those the
  % dispatch can use (AVX-512VL only with AVX-512F, which it extends), and
  % the path taken needs no feature withheld.
  if any(strcmp('avx512vl', strsplit(info.cpu, ' ')))
    for withheld = {'-AVX512F', '-AVX2,-FMA,-AVX512F', '-AVX2,-FMA', '-AVX512VL'}
      command = sprintf(['GLIBC_TUNABLES=glibc.cpu.hwcaps=%s "%s" --norc --no-history --quiet ' ...
                         '--path "%s" --eval "i = rbfinfo(40); printf(''%%s|%%s\\n'', i.cpu, i.path)"'], ...
                        withheld{1}, fullfile(OCTAVE_HOME, 'bin', 'octave-cli'), fileparts(which('rbfinfo')));
      [status, out] = system(command);
      answer = strsplit(strtrim(out), '|');
      named = strsplit(answer{1}, ' ');
      gone = lower(regexprep(strsplit(withheld{1}, ','), '^-', ''));
      if status ~= 0 || numel(answer) ~= 2 || any(ismember(gone, named)) ...
         || (any(strcmp('avx512vl', named)) && ~any(strcmp('avx512f', named))) ...
         || (strncmp(answer{2}, 'avx512', 6) && ~all(ismember({'avx512f', 'avx512vl'}, named))) ...
         || (strncmp(answer{2}, 'avx2', 4) && ~all(ismember({'avx2', 'fma'}, named)))
        error('rbfinfo: with %s withheld, the session says "%s"', withheld{1}, strtrim(out));
      end
    end
  else
    printf('test_rbfinfo: AVX-512VL: not on this CPU, its withheld features'' cases skipped\n');
  end

  assert_message('rbfinfo:  1 input required.', 1, @rbfinfo);
  assert_message('rbfinfo:  1 input required.', 1, @rbfinfo, 1, 2);
  assert_message('rbfinfo:  1 output required.', 0, @rbfinfo, 3);
  assert_message('rbfinfo:  1 output required.', 2, @rbfinfo, 3);
  cases = {
    % identifier            message part                    D
    'rbfinfo:invalidType',  {'''d''', 'class ''char'''},    '3'
    'rbfinfo:invalidType',  {'''d''', 'a complex array'},   3i
    'rbfinfo:invalidType',  {'''d''', 'a sparse array'},    sparse(3)
    'rbfinfo:invalidType',  {'''d''', 'class ''cell'''},    {3}
    'rbfinfo:emptyScalar',  {'''d''', 'size 0x0'},          []
  };
  for k = 1:rows(cases)
    assert_refused(cases{k, 1}, cases{k, 2}, @rbfinfo, cases{k, 3});
  end
end

function text = centers_text(centers)
  text = '';
  if ~isempty(centers), text = [' and ' centers ' centers']; end
end

function text = ifelse_to(last)
  if isempty(last)
    text = ' coordinates';
  else
    text = [' to ' last];
  end
end
