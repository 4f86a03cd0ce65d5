% Ctrl-C latency in Octave: a session driven on its standard input sends
% itself SIGINT during each of 20 long calls of each plug-in that can run
% long, each grown from its declaration until one call lasts 2 s or fills
% its share of the memory, and of rbfgram's three forms
% (tests/octave/interrupted_session.m); from the shell's note of the signal
% to the session's next command, and the session's resident memory over
% the calls.
calls = 20;
result = interrupted_session(calls, 0.5);
printf('| long call | columns | one call s | Ctrl-C into the call ms | latency median ms | 90th pct ms | max ms | RSS growth 2nd to last MB | output assigned |\n');
printf('|---|---|---|---|---|---|---|---|---|\n');
for name = result.names
  s = result.(name{1});
  grown = '| - | - | - |';
  if isfield(result.grown, name{1})
    g = result.grown.(name{1});
    grown = sprintf('| %d | %.2f | %.0f |', g.columns, g.seconds, 1e3 * g.delay);
  end
  sorted = sort(s.latency);
  printf('| %s %s %.1f | %.1f | %.1f | %.1f | %d |\n', name{1}, grown, ...
         1e3 * median(s.latency), 1e3 * sorted(ceil(0.9 * end)), 1e3 * sorted(end), ...
         (s.rss_kb(end) - s.rss_kb(2)) / 1024, nnz(s.assigned));
end
