% rbfcluster(N, ...) on this machine against one call, measured in turn in
% the same run (best of 3), the bits checked each time: rbfevalpoints and
% rbfgradient (G and F), whose results are small beside their work, over N
% local worker processes, kept between calls (the first call of each N,
% which starts them, shown apart), and the fixed cost of a call over 12
% kept workers (a call of 48 points);
% and for rbfgram, whose result is as large as its work, one call against
% the least a split over N workers costs: its share of the work plus
% moving the result through memory files once (raw doubles written and
% read in /dev/shm, as the workers do), which rbfcluster(N, 'rbfgram', ...) therefore does
% not pay: it makes one call.
randn('seed', 4);
d = 8; n = 2000; m = 200000; s = 2;
C = randn(d, n); w = randn(n, 1); X = randn(d, m);
[~, cores] = system('nproc');
[~, load_before] = system('cat /proc/loadavg');
info = rbfinfo(0);
workers = [4 8 12];
% Each plug-in split, with the number of its results asked for: all of them.
split = {'rbfevalpoints', 1; 'rbfgradient', 2};
for p = 1:rows(split)
  [plugin, results] = split{p, :};
  one = cell(1, results);
  [one{:}] = feval(plugin, w, C, X(:, 1:10), n, s);  % loads the plug-in, not timed
  printf('%s, exp %s, d = %d, %d centers x %d points, %d results (%s cores, load %s)\n', ...
         plugin, info.exp, d, n, m, results, strtrim(cores), strtrim(load_before));
  printf('| workers | first call s (starts them) | kept s | speedup over one call (kept) |\n|---|---|---|---|\n');
  best = Inf(1, numel(workers) + 1);
  first = zeros(1, numel(workers));
  for r = 1:3
    t = tic; [one{:}] = feval(plugin, w, C, X, n, s); best(1) = min(best(1), toc(t));
    for k = 1:numel(workers)
      if r == 1
        rbfcluster('stop');
      end
      got = cell(1, results);
      t = tic; [got{:}, faults] = rbfcluster(workers(k), plugin, w, C, X, n, s);
      if r == 1
        first(k) = toc(t);
      else
        best(k + 1) = min(best(k + 1), toc(t));
      end
      same = cellfun(@(a, b) isequal(typecast(a(:), 'uint64'), typecast(b(:), 'uint64')), got, one);
      if ~isempty(faults) || ~all(same)
        error('rbfcluster over %d local workers differs from one call of %s', workers(k), plugin);
      end
    end
  end
  one_call.(plugin) = best(1);
  printf('| 1 (one call) | | %.3f | 1.00 |\n', best(1));
  for k = 1:numel(workers)
    printf('| %d | %.3f | %.3f | %.2f |\n', workers(k), first(k), best(k + 1), best(1) / best(k + 1));
  end
  printf('\n');
end
% What any split over 12 processes can reach here and now: 12 processes of
% this Octave, started by the bench, each with its twelfth of the points,
% compute at the same moment (each waits on one file a round), and the
% slowest one's time, best of 3 rounds, is the least a 12-way split takes
% with nothing to send, schedule or join.
shell_word = @(t) ["'" strrep(t, "'", "'\\''") "'"];
share = tempname();
mkdir(share);
save('-binary', fullfile(share, 'work.bin'), 'w', 'C', 'X', 'n', 's');
script = fullfile(share, 'share.m');
fid = fopen(script, 'w');
fprintf(fid, '%s\n', ...
  'here = getenv(''SHARE_DIR''); k = str2double(getenv(''SHARE_K''));', ...
  'load(fullfile(here, ''work.bin'')); e = round(linspace(0, columns(X), 13)); P = X(:, e(k) + 1:e(k + 1));', ...
  'f = rbfevalpoints(w, C, P(:, 1:10), n, s); fclose(fopen(fullfile(here, sprintf(''ready%d'', k)), ''w''));', ...
  'for r = 1:3', ...
  '  while ~exist(fullfile(here, sprintf(''go%d'', r)), ''file''), pause(0.0005); end', ...
  '  t = tic; f = rbfevalpoints(w, C, P, n, s); t = toc(t);', ...
  '  fid = fopen(fullfile(here, sprintf(''t%d_%d.tmp'', k, r)), ''w''); fprintf(fid, ''%.9g'', t); fclose(fid);', ...
  '  rename(fullfile(here, sprintf(''t%d_%d.tmp'', k, r)), fullfile(here, sprintf(''t%d_%d'', k, r)));', ...
  'end');
fclose(fid);
octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
if ~exist(octave, 'file')
  octave = 'octave-cli';
end
plugins = fileparts(which('rbfevalpoints'));
for k = 1:12
  system(sprintf('SHARE_DIR=%s SHARE_K=%d %s --norc --no-history --quiet --path %s %s </dev/null >/dev/null 2>&1 &', ...
                 shell_word(share), k, shell_word(octave), shell_word(plugins), shell_word(script)));
end
wait_for = @(pattern, count) numel(glob(fullfile(share, pattern))) >= count;
started = tic;
while ~wait_for('ready*', 12) && toc(started) < 120
  pause(0.01);
end
if ~wait_for('ready*', 12)
  error('octave_local_workers: only %d of the 12 processes started within 120 s', numel(glob(fullfile(share, 'ready*'))));
end
slowest = Inf;
for r = 1:3
  fclose(fopen(fullfile(share, sprintf('go%d', r)), 'w'));
  while ~wait_for(sprintf('t*_%d', r), 12) && toc(started) < 300
    pause(0.01);
  end
  times = cellfun(@(f) str2double(fileread(f)), glob(fullfile(share, sprintf('t*_%d', r))));
  if numel(times) ~= 12 || any(isnan(times))
    error('octave_local_workers: round %d had %d of the 12 processes'' times', r, numel(times));
  end
  slowest = min(slowest, max(times));
end
confirm_recursive_rmdir(false);
rmdir(share, 's');
printf(['12 processes started by hand, each a twelfth of rbfevalpoints'' points, at once: the slowest ' ...
        '%.3f s (best of 3), %.2f times one call''s speed: the most a 12-way split reaches here now\n\n'], ...
       slowest, one_call.rbfevalpoints / slowest);

% The fixed cost of a call over 12 kept workers: a call of 48 points,
% whose work is nothing beside it, the median of 40, with the default
% chunks (2 a worker) and with one chunk a worker.
tiny = X(:, 1:48);
one = rbfevalpoints(w, C, tiny, n, s);
rbfcluster('start', 12);
fixed = zeros(2, 40);
for r = 1:columns(fixed)
  for k = 1:rows(fixed)
    options = {{}, {'Chunks', 12}}{k};
    t = tic; f = rbfcluster(12, 'rbfevalpoints', w, C, tiny, n, s, options{:}); fixed(k, r) = toc(t);
    if ~isequal(typecast(f, 'uint64'), typecast(one, 'uint64'))
      error('rbfcluster(12, ...) on 48 points differs from one call');
    end
  end
end
printf(['rbfcluster(12, ''rbfevalpoints'', ...) on 48 points, kept workers, median of %d calls: ' ...
        '%.1f ms (the default, 24 chunks), %.1f ms (''Chunks'', 12)\n'], ...
       columns(fixed), 1e3 * median(fixed(1, :)), 1e3 * median(fixed(2, :)));
rbfcluster('stop');
[~, load_after] = system('cat /proc/loadavg');
printf('load after: %s\n', strtrim(load_after));

A = randn(d, 6000);
K = rbfgram(A(:, 1:10), A(:, 1:10), s);
gram_best = Inf(1, 3);
folder = tempname('/dev/shm');
mkdir(folder);
for r = 1:2
  t = tic; K = rbfgram(A, A, s); gram_best(1) = min(gram_best(1), toc(t));
  t = tic;
  fid = fopen(fullfile(folder, 'K.bin'), 'w'); fwrite(fid, K, 'double'); fclose(fid);
  fid = fopen(fullfile(folder, 'K.bin'), 'r'); moved = fread(fid, size(K), 'double'); fclose(fid);
  gram_best(2) = min(gram_best(2), toc(t));
  t = tic; G = rbfcluster(8, 'rbfgram', A, A, s); gram_best(3) = min(gram_best(3), toc(t));
  if ~isequal(typecast(G(:), 'uint64'), typecast(K(:), 'uint64'))
    error('rbfcluster(8, ''rbfgram'', ...) differs from one call');
  end
end
confirm_recursive_rmdir(false);
rmdir(folder, 's');
printf('\nrbfgram(A, A), d = %d, 6000 x 6000: one call %.2f s; moving its result once %.2f s, so a split over 8 workers costs at least %.2f s (%.2f times one call); rbfcluster(8, ...) %.2f s\n', ...
       d, gram_best(1), gram_best(2), gram_best(1) / 8 + gram_best(2), ...
       (gram_best(1) / 8 + gram_best(2)) / gram_best(1), gram_best(3));
