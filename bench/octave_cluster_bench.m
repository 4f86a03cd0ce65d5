% rbfcluster over 3 simulated machines (all on this machine's
% cores) against one local call and against bare pconnect + netcellfun, in
% one run, on a job of about 1 s and one of about 30 s (one local call).
% Root only: run through tests/build/in_private_network.sh, with
% tests/octave on the path (make bench-cluster). The bits must agree.
pkg load parallel
script = fullfile(fileparts(mfilename('fullpath')), '..', 'tests', 'build', 'cluster_host.sh');
run_id = gethostname();   % this run's own (in_private_network.sh)
names = arrayfun(@(k) sprintf('%sh%d', run_id, k), 1:3, 'UniformOutput', false);
served = served_plugin_folder('nobody');
here = pwd();
machines = [];
jobs = [2000 60000; 20000 180000];       % centers, points
if ~isempty(getenv('RBF_BENCH_SHORT'))
  jobs = jobs(1, :);
end
unwind_protect
  machines = simulated_machines(script, run_id, names, served, 900, struct('cover', {}, 'env', {}));
  cd(served);
  printf(['| centers | points | one local call s | netcellfun, with pconnect s | netcellfun, open network s ' ...
          '| rbfcluster, with connect s | rbfcluster, kept links s |\n|---|---|---|---|---|---|---|\n']);
  randn('seed', 3);
  for j = 1:rows(jobs)
    n = jobs(j, 1); m = jobs(j, 2); d = 8; s = 2;
    C = randn(d, n); w = randn(1, n); X = randn(d, m);
    t = tic; one = rbfevalpoints(w, C, X, n, s); t_one = toc(t);

    % The bare recipe: one network of the three servers, 4 chunks a host.
    parts = mat2cell(X, d, diff(round(linspace(0, m, 13))));
    t = tic;
    sockets = pconnect(names, struct('use_tls', false));
    t_connect = toc(t);
    t = tic;
    bare = netcellfun(sockets, @(P) rbfevalpoints(w, C, P, n, s), parts, 'UniformOutput', false);
    t_bare = toc(t);
    sclose(sockets);

    t = tic; helper = rbfcluster(names, 'rbfevalpoints', w, C, X, n, s, 'ChunkTimeout', 120); t_helper = toc(t);
    links = rbfcluster('connect', names);
    t = tic; kept = rbfcluster(links, 'rbfevalpoints', w, C, X, n, s, 'ChunkTimeout', 120); t_kept = toc(t);
    rbfcluster('close', links);
    for got = {cell2mat(bare), helper, kept}
      if ~isequal(typecast(got{1}, 'uint64'), typecast(one, 'uint64'))
        error('the cluster differs from one call');
      end
    end
    printf('| %d | %d | %.2f | %.2f | %.2f | %.2f | %.2f |\n', n, m, t_one, t_connect + t_bare, t_bare, ...
           t_helper, t_kept);
  end
unwind_protect_cleanup
  cd(here);
  stop_machines(script, machines, served, run_id);
end_unwind_protect
