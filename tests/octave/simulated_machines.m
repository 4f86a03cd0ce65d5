function machines = simulated_machines(script, run_id, names, served, lifetime, views)
  % Starts one simulated machine per name (tests/build/cluster_host.sh) on a
  % bridge <run_id>br at 10.77.0.1/24 inside the caller's own network
  % namespace, the k-th at 10.77.0.(10+k), each with a cluster server run as
  % nobody. views(k), where given, changes what machine k sees: .cover
  % 'empty' shows it the folder `served` empty (no plug-ins), a folder's
  % name shows it that folder there instead (another build); .env is the
  % server's environment's addition (e.g. 'GLIBC_TUNABLES=...').
  % Each server is started by doc/scale-out.md's start block as it stands
  % there, for the user nobody in place of its own.
  % Every machine must resolve every name: a hosts file of the caller's own
  % (in `served`) is mounted over /etc/hosts in the caller's mount namespace.
  % Returns the machines' pids, for stop_machines.
  text = sprintf('%s\n10.77.0.1 %s\n', fileread('/etc/hosts'), gethostname());
  for k = 1:numel(names)
    text = [text sprintf('10.77.0.%d %s\n', 10 + k, names{k})];
  end
  hosts_file = fullfile(served, 'hosts');
  fid = fopen(hosts_file, 'w');
  fputs(fid, text);
  fclose(fid);
  run_shell(sprintf('mount --bind ''%s'' /etc/hosts', hosts_file));
  run_shell(sprintf('''%s'' bridge %sbr 10.77.0.1/24', script, run_id));
  machines = zeros(1, numel(names));
  setenv('SERVER_START', strrep(recipe_block('start'), 'user=rbfserver', 'user=nobody'));
  restore = onCleanup(@() unsetenv('SERVER_START'));
  for k = 1:numel(names)
    [cover, env] = deal('');
    if k <= numel(views) && ~isempty(views(k).cover)
      cover = sprintf('''%s''', served);
      if ~strcmp(views(k).cover, 'empty')
        cover = sprintf('%s ''%s''', cover, views(k).cover);
      end
    end
    if k <= numel(views) && ~isempty(views(k).env)
      env = sprintf('SERVER_ENV=''%s'' ', views(k).env);
    end
    machines(k) = str2double(run_shell(sprintf('%s''%s'' start %s 10.77.0.%d/24 %sbr %d nobody %s', ...
                                               env, script, names{k}, 10 + k, run_id, lifetime, cover)));
  end
end
