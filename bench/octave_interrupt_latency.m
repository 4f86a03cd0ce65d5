% Ctrl-C latency in Octave: a session driven on its standard input sends
% itself SIGINT 0.5 s into each of 20 long calls of each long-running
% plug-in (tests/octave/interrupted_session.m); from the shell's note of the
% signal to the session's next command, and the session's resident memory
% over the calls.
calls = 20;
result = interrupted_session(calls, 0.5);
printf('| plug-in | calls | latency median ms | 90th pct ms | max ms | RSS growth 2nd to last MB | output assigned |\n');
printf('|---|---|---|---|---|---|---|\n');
for name = {'rbfmagnitude', 'rbfeval', 'rbfevalpoints'}
  s = result.(name{1});
  sorted = sort(s.latency);
  printf('| %s | %d | %.1f | %.1f | %.1f | %.1f | %d |\n', name{1}, numel(s.latency), ...
         1e3 * median(s.latency), 1e3 * sorted(ceil(0.9 * end)), 1e3 * sorted(end), ...
         (s.rss_kb(end) - s.rss_kb(2)) / 1024, nnz(s.assigned));
end
