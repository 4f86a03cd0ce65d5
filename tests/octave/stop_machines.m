function stop_machines(script, machines)
  % Ends the machines simulated_machines started and its hosts file mount.
  for k = find(machines > 0)
    system(sprintf('''%s'' stop %d', script, machines(k)));
  end
  system('umount /etc/hosts 2>/dev/null');
end
