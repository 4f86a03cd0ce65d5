function stop_machines(script, machines, served, run_id)
  % Ends the machines simulated_machines started, its hosts file mount, the
  % folder `served` and the files the servers named after their hosts.
  for k = find(machines > 0)
    system(sprintf('''%s'' stop %d', script, machines(k)));
  end
  system('umount /etc/hosts 2>/dev/null');
  remove_tree(served);
  system(sprintf('rm -f /tmp/.octave-%sh[0-9]*.pid /tmp/octave_error-%sh[0-9]*', run_id, run_id));
end
