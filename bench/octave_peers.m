% The plug-ins' side of bench/peers.py: for each folder RBF_PEERS_FOLDERS
% names (A.bin, B.bin, w.bin as peers.py wrote them, points as columns),
% the best of RBF_PEERS_CALLS calls of rbfgram, rbfevalpoints and
% rbfgradient (d and sigma from d_sigma.bin), printed as "time<TAB>folder<TAB>quantity<TAB>seconds", and
% their results written beside the data for peers.py to compare in bits.
1;  % a script: the functions below, then the run

function x = read_doubles(file, rows)
  fid = fopen(file, 'r', 'ieee-le');
  if fid < 0
    error('octave_peers: cannot read %s', file);
  end
  x = fread(fid, Inf, 'double');
  fclose(fid);
  x = reshape(x, rows, []);
end

function write_doubles(file, x)
  fid = fopen(file, 'w', 'ieee-le');
  fwrite(fid, x(:), 'double');
  fclose(fid);
end

function [t, r] = best(f, calls)
  t = Inf;
  for k = 1:calls
    tic;
    r = f();
    t = min(t, toc);
  end
end

function [t, G, F] = best_gradient(w, C, X, n, s, calls)
  t = Inf;
  for k = 1:calls
    tic;
    [G, F] = rbfgradient(w, C, X, n, s);
    t = min(t, toc);
  end
end

calls = str2double(getenv('RBF_PEERS_CALLS'));
if isnan(calls) || calls < 1 || calls > 20
  calls = 3;
end
folders = strsplit(getenv('RBF_PEERS_FOLDERS'), pathsep());
for k = 1:numel(folders)
  folder = folders{k};
  d_sigma = read_doubles(fullfile(folder, 'd_sigma.bin'), 1);
  d = d_sigma(1);
  s = d_sigma(2);
  A = read_doubles(fullfile(folder, 'A.bin'), d);
  B = read_doubles(fullfile(folder, 'B.bin'), d);
  w = read_doubles(fullfile(folder, 'w.bin'), 1);
  n = columns(B);
  [t, K] = best(@() rbfgram(A, B, s), calls);
  printf('time\t%s\tgram\t%.6g\n', folder, t);
  write_doubles(fullfile(folder, 'gram.out'), K);
  clear K;
  [t, f] = best(@() rbfevalpoints(w, B, A, n, s), calls);
  printf('time\t%s\tvalues\t%.6g\n', folder, t);
  write_doubles(fullfile(folder, 'values.out'), f);
  [t, G, F] = best_gradient(w, B, A, n, s, calls);
  printf('time\t%s\tgradient\t%.6g\n', folder, t);
  write_doubles(fullfile(folder, 'gradient.out'), G);
  write_doubles(fullfile(folder, 'gradient_values.out'), F);
end
