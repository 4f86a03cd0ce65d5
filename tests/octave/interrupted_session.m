function result = interrupted_session(calls, delay)
  % Drives an octave-cli session as a user at the prompt does: commands on
  % its standard input, one line each. Each line starts a long call of a
  % plug-in after asking the shell to send the session SIGINT (Ctrl-C) some
  % seconds later (at most DELAY); the shell notes the time just before it
  % signals. The next line notes when the session took it, whether the
  % call's output variable exists and the session's resident memory. CALLS
  % calls of each, then small calls whose bits are checked against the
  % reference loops.
  %
  % The long calls come from the declarations: for every declared plug-in
  % that can run long (long_running: its gateway runs in interruptible
  % chunks, or its declaration has columns that carry its work), its valid
  % call grown along its columns in the session itself until one call lasts
  % four times DELAY or takes the memory there is for it (lasting_call,
  % which also says how soon its Ctrl-C comes). Its bits after: its valid
  % call and a random call grown the same way (declared_growth), against
  % ref_<name>. On top, three forms of rbfgram that take other paths of its
  % gateway, each with the arrays it needs, made before its calls and
  % cleared after them: a kernel vector (one column of 10^8 rows, 1.6 GB of
  % points, about 1 s: only chunks within the column can stop it) and the
  % symmetric and general forms of a matrix of about 1 GB (11586^2
  % entries), which the host leaves uninitialised; where the memory for
  % them is short, smaller ones that still span hundreds of chunks: 10^7
  % rows, and 4096^2 entries. Their signal comes 0.2 s into the call (or
  % DELAY, if shorter): after Ctrl-C Octave frees what the call has written
  % so far, about 0.2 ms per MB on a loaded machine, so the prompt's delay
  % grows with the time the call ran (doc/interrupts.md); 0.2 s of writing
  % is about 160 MB.
  %
  % RESULT.names are the long calls' names, each a plug-in's name or that
  % and _<form>. RESULT.(name) has, per counted call: latency (s, signal to
  % the next command), assigned (the output variable exists) and rss_kb;
  % and ended_first, the number of calls retried because they ended before
  % their signal came; frees_large_result, where the prompt may wait for
  % Octave to free a large result (the 1 GB matrices). RESULT.grown.(plug-in)
  % is what lasting_call measured (columns, seconds, bytes, delay);
  % RESULT.sizes the rbfgram forms' sizes and RESULT.budget the bytes a long
  % call's arrays may take. RESULT.bits.(name) has a row per call checked
  % after (call, agree, why: where the bits differ); RESULT.log is the
  % session's output.
  plugin_dir = fileparts(which('rbfmagnitude'));
  test_dir = fileparts(mfilename('fullpath'));
  budget = memory_budget();
  [vector_rows, matrix_side] = gram_sizes(budget);
  result.budget = budget;
  result.sizes = struct('vector_rows', vector_rows, 'matrix_side', matrix_side);
  gram_delay = min(delay, 0.2);
  % Each long call: its name, the line that makes `long` (the plug-in's
  % name, its arguments and its signal's delay), the calls checked against
  % the reference loops after (a name, the arguments, the results
  % compared), and whether its prompt may wait for Octave to free a large
  % result (the 1 GB matrices: their signal comes after more than 160 MB
  % is written).
  declared = plugin_declarations();
  declared = declared(arrayfun(@long_running, declared));
  long_calls = cell(0, 4);
  for decl = declared
    long_calls(end + 1, :) = {decl.name, sprintf(['long = lasting_call(declaration(''%s''), %g, %.0f); ' ...
        'printf(''GREW %s %%d %%.6f %%.0f %%.6f\\n'', long.columns, long.seconds, long.bytes, long.delay);'], ...
        decl.name, delay, budget, decl.name), ...
        {'example', sprintf('declaration(''%s'').example', decl.name), numel(decl.outputs)
         'random', sprintf('grown_at(declared_growth(declaration(''%s'')), ''random'')', decl.name), numel(decl.outputs)}, ...
        false};
  end
  gram_form = @(args) sprintf('long = struct(''name'', ''rbfgram'', ''delay'', %g); long.args = %s;', gram_delay, args);
  long_calls = [long_calls; {
    'rbfgram_vector',    gram_form(sprintf('{randn(2, %d), [0.1; 0.2], 0.8}', vector_rows)), ...
                         {'random', '{Cs, xs, 1.3}', 1}, false
    'rbfgram_symmetric', [sprintf('A = randn(2, %d); ', matrix_side) gram_form('{A, A, 0.8}') ' clear A;'], ...
                         {'random', '{Cs, Cs, 1.3}', 1}, true
    'rbfgram_matrix',    gram_form(sprintf('{randn(2, %d), randn(2, %d), 0.8}', matrix_side, matrix_side)), ...
                         {'random', '{Cs, Xs, 1.3}', 1}, true
    % Kernel values that are all subnormal, where glibc's exp takes its slow
    % path (about 7 ns a call): chunks sized for the common path run longer.
    'rbfeval_subnormal', sprintf(['n = %.0f; long = struct(''name'', ''rbfeval'', ''delay'', %g); ' ...
                                  'long.args = {rand(n, 1), sqrt(710 + 30 * rand(1, n)), 0, n, 1}; clear n;'], ...
                                 min(4e7, floor(budget / 32)), min(delay, 0.1)), ...
                         {'subnormal', '{rand(40, 1), sqrt(710 + 30 * rand(1, 40)), 0, 40, 1}', 1}, false
  }];
  lines = {
    'randn(''seed'', 7); rand(''seed'', 7); decls = plugin_declarations();'
    'declaration = @(name) decls(strcmp({decls.name}, name));'
    'rss = @() str2double(regexp(fileread(''/proc/self/status''), ''VmRSS:\s*(\d+)'', ''tokens'', ''once''){1});'
  };
  % A call that ends before its signal comes (a fast or a busy machine) is
  % not a Ctrl-C at all: it notes when it ended and waits for the signal,
  % which stops the wait; it is retried and not counted. A call that ended
  % after its signal came is one that was not stopped. Up to ATTEMPTS lines
  % per long call; those after the CALLS-th counted call do nothing.
  attempts = 3 * calls;
  for p = 1:rows(long_calls)
    lines{end + 1} = ['clear long r; ' long_calls{p, 2} ' counted = 0;'];
    for k = 1:attempts
      lines{end + 1} = sprintf(['if counted < %d, clear r ended; sent = tempname(); ' ...
          'system(sprintf(''(sleep %%g; date +%%%%s.%%%%N > %%s; kill -INT %%d) &'', long.delay, sent, getpid())); ' ...
          'r = feval(long.name, long.args{:}); ended = time(); pause(30); end'], calls);
      lines{end + 1} = sprintf(['if counted < %d, back = time(); t = NaN; if exist(sent, ''file''), ' ...
          't = str2double(strtrim(fileread(sent))); delete(sent); end; ' ...
          'first = exist(''ended'', ''var'') && ended < t; counted = counted + ~first; ' ...
          'printf(''ROW %s %%.6f %%d %%d %%d\\n'', back - t, exist(''r'', ''var''), rss(), first); end'], ...
          calls, long_calls{p, 1});
    end
  end
  % The calls checked after, each printed as BITS <long call> <call> <agree>
  % <where not>: every result against ref_<plug-in>'s.
  lines = [lines; {
    'clear long r; Cs = randn(3, 40); xs = randn(3, 1); Xs = randn(3, 7);'
    'grown_at = @(growth, source) growth.arguments(growth.unit * ceil(40 / growth.unit), source);'
  }];
  for p = 1:rows(long_calls)
    checks = long_calls{p, 3};
    for c = 1:rows(checks)
      lines{end + 1} = sprintf(['[agree, why] = reference_bits(''%s'', %s, %d); ' ...
                                'printf(''BITS %s %s %%d %%s\\n'', agree, why);'], ...
                               strtok(long_calls{p, 1}, '_'), checks{c, 2}, checks{c, 3}, long_calls{p, 1}, checks{c, 1});
    end
  end
  commands = [tempname() '.m'];
  output = [tempname() '.log'];
  fid = fopen(commands, 'w');
  fprintf(fid, '%s\n', lines{:});
  fclose(fid);
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  if ~exist(octave, 'file')
    octave = 'octave-cli';
  end
  status = system(sprintf('%s --norc --no-history --quiet --path %s --path %s < %s > %s 2>&1', ...
                          octave, plugin_dir, test_dir, commands, output));
  result.log = fileread(output);
  delete(commands);
  delete(output);
  if status ~= 0
    error('interrupted_session: the session ended with status %d:\n%s', status, result.log);
  end
  result.names = long_calls(:, 1)';
  for p = 1:rows(long_calls)
    name = long_calls{p, 1};
    found = regexp(result.log, ['ROW ' name ' (\S+) (\d+) (\d+) (\d+)'], 'tokens');
    values = str2double(vertcat(found{:}));
    if isempty(values)
      values = zeros(0, 4);
    end
    ended_first = values(:, 4) ~= 0;
    values = values(~ended_first, :);
    result.(name) = struct('latency', values(:, 1)', 'assigned', values(:, 2)' ~= 0, ...
                           'rss_kb', values(:, 3)', 'ended_first', nnz(ended_first), ...
                           'frees_large_result', long_calls{p, 4});
    grown = regexp(result.log, ['GREW ' name ' (\S+) (\S+) (\S+) (\S+)'], 'tokens', 'once');
    if ~isempty(grown)
      grown = num2cell(str2double(grown));
      result.grown.(name) = struct('columns', grown{1}, 'seconds', grown{2}, 'bytes', grown{3}, 'delay', grown{4});
    end
    % Every call checked: one that printed no line did not agree.
    checks = long_calls{p, 3}(:, 1)';
    result.bits.(name) = struct('call', checks, 'agree', false, 'why', 'no line in the log');
    for c = 1:numel(checks)
      bit = regexp(result.log, ['BITS ' name ' ' checks{c} ' (\d) ?([^\n]*)'], 'tokens', 'once');
      if ~isempty(bit)
        result.bits.(name)(c).agree = strcmp(bit{1}, '1');
        result.bits.(name)(c).why = bit{2};
      end
    end
  end
end

% The bytes one long call's arrays may take: 0.4 of the memory
% /proc/meminfo reports available (so that another run of this test, or of
% other tests, beside this one still has room), at most 4 GB; 0.24 GB where
% it reports none.
function budget = memory_budget()
  budget = 0.24e9;
  available = regexp(fileread('/proc/meminfo'), 'MemAvailable:\s*(\d+)', 'tokens', 'once');
  if ~isempty(available)
    budget = min(0.4 * 1024 * str2double(available{1}), 4e9);
  end
end

% rbfgram's forms: 10^8 rows (1.6 GB of points and a 0.8 GB result) and a
% 1.07 GB matrix where the budget holds the kernel vector's 2.4 GB (6 GB
% available), else 10^7 rows and 4096^2 entries.
function [vector_rows, matrix_side] = gram_sizes(budget)
  vector_rows = 1e7;
  matrix_side = 4096;
  if budget >= 2.4e9
    vector_rows = 1e8;
    matrix_side = 11586;
  end
end
