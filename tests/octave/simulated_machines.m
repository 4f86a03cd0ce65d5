function machines = simulated_machines(script, run_id, names, served, lifetime, hidden)
  % Starts one simulated machine per name (tests/build/cluster_host.sh) on a
  % bridge <run_id>br at 10.77.0.1/24 inside the caller's own network
  % namespace, the k-th at 10.77.0.(10+k), each with a cluster server run as
  % nobody; machine `hidden` sees the folder `served` empty (no plug-ins).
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
  for k = 1:numel(names)
    hide = '';
    if k == hidden
      hide = served;
    end
    machines(k) = str2double(run_shell(sprintf('''%s'' start %s 10.77.0.%d/24 %sbr %d nobody %s', ...
                                               script, names{k}, 10 + k, run_id, lifetime, hide)));
  end
end

function output = run_shell(command)
  [status, output] = system(command);
  if status ~= 0
    error('%s failed (%d): %s', command, status, output);
  end
end
