function result = interrupted_session(calls, delay)
  % Drives an octave-cli session as a user at the prompt does: commands on
  % its standard input, one line each. Each line starts a long call of a
  % plug-in after asking the shell to send the session SIGINT (Ctrl-C) DELAY
  % seconds later; the shell notes the time just before it signals. The next
  % line notes when the session took it, whether the call's output variable
  % exists and the session's resident memory. CALLS calls of each plug-in,
  % then a few small calls whose bits are checked against the reference loops.
  %
  % RESULT.names are the long calls' names, each a plug-in's name or that
  % and _<form>. RESULT.(name) has, per counted call: latency (s, signal to the next
  % command), assigned (the output variable exists) and rss_kb; and
  % ended_first, the number of calls retried because they ended before
  % their signal came. RESULT.bits.(plug-in)
  % is true where the later call gave the reference's bits; RESULT.log is the
  % session's output.
  plugin_dir = fileparts(which('rbfmagnitude'));
  test_dir = fileparts(mfilename('fullpath'));
  % The long calls: rbfmagnitude of 80000 centers (6.4e9 kernel values, about
  % 30 s); rbfevalpoints of 2000 centers at 1e6 points (2e9, about 10 s; its
  % 8 MB result is made before the work and must not be kept), and
  % rbfgradient of the same (its 16 MB G likewise); rbfeval of
  % 4e7 centers whose kernel values are all subnormal, glibc's slow exp path
  % (about 40 ns each, 1.6 s in one pass over its 640 MB; the correctly
  % rounded exp takes about 7 ns each there, 0.3 s, so its signal comes
  % 0.1 s into the call, or DELAY, if shorter).
  % rbfgram's long calls, each with the arrays it needs, made before its
  % calls and cleared after them: a kernel vector (one column of 10^8 rows,
  % 1.6 GB of points, about 1 s: only chunks within the column can stop
  % it) and the two forms of a matrix of about 1 GB (11586^2 entries), which
  % the host leaves uninitialised. Where the machine has less memory
  % available than these need with room to spare, smaller ones that still
  % span hundreds of chunks: 10^7 rows, and 4096^2 entries (RESULT.sizes says
  % which ran); rbfpairs of as many column pairs as the kernel vector's rows. Their signal comes 0.2 s into the call (or DELAY, if
  % shorter): after Ctrl-C Octave frees what the call has written so far,
  % about 0.2 ms per MB on a loaded machine, so the prompt's delay grows
  % with the time the call ran (doc/interrupts.md); 0.2 s of writing is
  % about 160 MB.
  [vector_rows, matrix_side] = gram_sizes();
  result.sizes = struct('vector_rows', vector_rows, 'matrix_side', matrix_side);
  gram_delay = min(delay, 0.2);
  eval_delay = min(delay, 0.1);
  long_calls = {
    'rbfmagnitude',      'r = rbfmagnitude(w, C, n, 0.8);',           '', delay
    'rbfeval',           'r = rbfeval(we, Ce, 0, ne, 1);',            '', eval_delay
    'rbfevalpoints',     'r = rbfevalpoints(wp, Cp, Xp, 2000, 0.8);', '', delay
    'rbfgradient',       'r = rbfgradient(wp, Cp, Xp, 2000, 0.8);',   '', delay
    'rbfgram_vector',    'r = rbfgram(Cv, xv, 0.8);', sprintf('Cv = randn(2, %d); xv = [0.1; 0.2];', vector_rows), gram_delay
    'rbfgram_symmetric', 'r = rbfgram(Ag, Ag, 0.8);', sprintf('Ag = randn(2, %d);', matrix_side), gram_delay
    'rbfgram_matrix',    'r = rbfgram(Ag, Bg, 0.8);', sprintf('Ag = randn(2, %d); Bg = randn(2, %d);', matrix_side, matrix_side), gram_delay
    'rbfpairs',          'r = rbfpairs(Ag, Bg, 0.8);', sprintf('Ag = randn(2, %d); Bg = randn(2, %d);', vector_rows, vector_rows), gram_delay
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
    lines{end + 1} = ['clear Cv xv Ag Bg; ' long_calls{p, 3} ' counted = 0;'];
    for k = 1:attempts
      lines{end + 1} = sprintf(['if counted < %d, clear r ended; sent = tempname(); ' ...
          'system(sprintf(''(sleep %g; date +%%%%s.%%%%N > %%s; kill -INT %%d) &'', sent, getpid())); ' ...
          '%s ended = time(); pause(30); end'], calls, long_calls{p, 4}, long_calls{p, 2});
      lines{end + 1} = sprintf(['if counted < %d, back = time(); t = NaN; if exist(sent, ''file''), ' ...
          't = str2double(strtrim(fileread(sent))); delete(sent); end; ' ...
          'first = exist(''ended'', ''var'') && ended < t; counted = counted + ~first; ' ...
          'printf(''ROW %s %%.6f %%d %%d %%d\\n'', back - t, exist(''r'', ''var''), rss(), first); end'], ...
          calls, long_calls{p, 1});
    end
  end
  lines = [lines; {
    'Cs = randn(3, 40); ws = randn(40, 1); xs = randn(3, 1); Xs = randn(3, 7); same = @(a, b) isequal(size(a), size(b)) && isequal(typecast(a(:), ''uint64''), typecast(b(:), ''uint64''));'
    'printf(''BITS rbfmagnitude %d\n'', same(rbfmagnitude(ws, Cs, 40, 1.3), ref_rbfmagnitude(ws, Cs, 40, 1.3)));'
    'printf(''BITS rbfeval %d\n'', same(rbfeval(ws, Cs, xs, 40, 1.3), ref_rbfeval(ws, Cs, xs, 40, 1.3)));'
    'printf(''BITS rbfevalpoints %d\n'', same(rbfevalpoints(ws, Cs, Xs, 40, 1.3), ref_rbfevalpoints(ws, Cs, Xs, 40, 1.3)));'
    'printf(''BITS rbfgradient %d\n'', same(rbfgradient(ws, Cs, Xs, 40, 1.3), ref_rbfgradient(ws, Cs, Xs, 40, 1.3)));'
    'printf(''BITS rbfgram_vector %d\n'', same(rbfgram(Cs, xs, 1.3), ref_rbfgram(Cs, xs, 1.3)));'
    'printf(''BITS rbfgram_symmetric %d\n'', same(rbfgram(Cs, Cs, 1.3), ref_rbfgram(Cs, Cs, 1.3)));'
    'printf(''BITS rbfgram_matrix %d\n'', same(rbfgram(Cs, Xs, 1.3), ref_rbfgram(Cs, Xs, 1.3)));'
    'printf(''BITS rbfpairs %d\n'', same(rbfpairs(Cs, Cs(:, end:-1:1), 1.3), ref_rbfpairs(Cs, Cs(:, end:-1:1), 1.3)));'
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
                           'rss_kb', values(:, 3)', 'ended_first', nnz(ended_first));
    bit = regexp(result.log, ['BITS ' name ' (\d)'], 'tokens', 'once');
    result.bits.(name) = ~isempty(bit) && strcmp(bit{1}, '1');
  end
end

% The largest rbfgram calls this machine can take without crowding others:
% 10^8 rows (1.6 GB of points and a 0.8 GB result) and a 1.07 GB matrix when
% /proc/meminfo reports 6 GB available, else 10^7 rows and 4096^2 entries.
function [vector_rows, matrix_side] = gram_sizes()
  vector_rows = 1e7;
  matrix_side = 4096;
  info = fileread('/proc/meminfo');
  available = regexp(info, 'MemAvailable:\s*(\d+)', 'tokens', 'once');
  if ~isempty(available) && str2double(available{1}) * 1024 >= 6e9
    vector_rows = 1e8;
    matrix_side = 11586;
  end
end
