function result = interrupted_session(calls, delay)
  % Drives an octave-cli session as a user at the prompt does: commands on
  % its standard input, one line each. Each line starts a long call of a
  % plug-in after asking the shell to send the session SIGINT (Ctrl-C) DELAY
  % seconds later; the shell notes the time just before it signals. The next
  % line notes when the session took it, whether the call's output variable
  % exists and the session's resident memory. CALLS calls of each plug-in,
  % then a few small calls whose bits are checked against the reference loops.
  %
  % RESULT.(plug-in) has, per counted call: latency (s, signal to the next
  % command), assigned (the output variable exists) and rss_kb; and
  % ended_first, the number of calls retried because they ended before
  % their signal came. RESULT.bits.(plug-in)
  % is true where the later call gave the reference's bits; RESULT.log is the
  % session's output.
  plugin_dir = fileparts(which('rbfmagnitude'));
  test_dir = fileparts(mfilename('fullpath'));
  % The long calls: rbfmagnitude of 80000 centers (6.4e9 kernel values, about
  % 30 s); rbfevalpoints of 2000 centers at 1e6 points (2e9, about 10 s; its
  % 8 MB result is made before the work and must not be kept); rbfeval of
  % 4e7 centers whose kernel values are all subnormal, glibc's slow exp path
  % (about 40 ns each, 1.6 s in one pass over its 640 MB).
  long_calls = {
    'rbfmagnitude',  'r = rbfmagnitude(w, C, n, 0.8);'
    'rbfeval',       'r = rbfeval(we, Ce, 0, ne, 1);'
    'rbfevalpoints', 'r = rbfevalpoints(wp, Cp, Xp, 2000, 0.8);'
  };
  lines = {
    'randn(''seed'', 7); rand(''seed'', 7);'
    'n = 80000; C = randn(2, n); w = randn(n, 1);'
    'ne = 4e7; Ce = sqrt(710 + 30 * rand(1, ne)); we = rand(ne, 1);'
    'Cp = randn(2, 2000); wp = randn(2000, 1); Xp = randn(2, 1e6);'
    'rss = @() str2double(regexp(fileread(''/proc/self/status''), ''VmRSS:\s*(\d+)'', ''tokens'', ''once''){1});'
  };
  % A call that ends before its signal comes (a fast or a busy machine) is
  % not a Ctrl-C at all: it notes when it ended and waits for the signal,
  % which stops the wait; it is retried and not counted. A call that ended
  % after its signal came is one that was not stopped. Up to ATTEMPTS lines
  % per plug-in; those after the CALLS-th counted call do nothing.
  attempts = 3 * calls;
  for p = 1:rows(long_calls)
    lines{end + 1} = 'counted = 0;';
    for k = 1:attempts
      lines{end + 1} = sprintf(['if counted < %d, clear r ended; sent = tempname(); ' ...
          'system(sprintf(''(sleep %g; date +%%%%s.%%%%N > %%s; kill -INT %%d) &'', sent, getpid())); ' ...
          '%s ended = time(); pause(30); end'], calls, delay, long_calls{p, 2});
      lines{end + 1} = sprintf(['if counted < %d, back = time(); t = NaN; if exist(sent, ''file''), ' ...
          't = str2double(strtrim(fileread(sent))); delete(sent); end; ' ...
          'first = exist(''ended'', ''var'') && ended < t; counted = counted + ~first; ' ...
          'printf(''ROW %s %%.6f %%d %%d %%d\\n'', back - t, exist(''r'', ''var''), rss(), first); end'], ...
          calls, long_calls{p, 1});
    end
  end
  lines = [lines; {
    'Cs = randn(3, 40); ws = randn(40, 1); xs = randn(3, 1); Xs = randn(3, 7); same = @(a, b) isequal(typecast(a, ''uint64''), typecast(b, ''uint64''));'
    'printf(''BITS rbfmagnitude %d\n'', same(rbfmagnitude(ws, Cs, 40, 1.3), ref_rbfmagnitude(ws, Cs, 40, 1.3)));'
    'printf(''BITS rbfeval %d\n'', same(rbfeval(ws, Cs, xs, 40, 1.3), ref_rbfeval(ws, Cs, xs, 40, 1.3)));'
    'printf(''BITS rbfevalpoints %d\n'', same(rbfevalpoints(ws, Cs, Xs, 40, 1.3), ref_rbfevalpoints(ws, Cs, Xs, 40, 1.3)));'
  }];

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
                           'rss_kb', values(:, 3)', 'ended_first', nnz(ended_first));
    bit = regexp(result.log, ['BITS ' name ' (\d)'], 'tokens', 'once');
    result.bits.(name) = ~isempty(bit) && strcmp(bit{1}, '1');
  end
end
