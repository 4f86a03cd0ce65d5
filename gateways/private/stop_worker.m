function stop_worker(worker)
  % Only a worker still running as this session's child: one already
  % ended and waited for (its pid maybe another process's by now) is left.
  if worker.pid > 0 && waitpid(worker.pid, WNOHANG()) == 0
    kill(worker.pid, 9);
    waitpid(worker.pid);
  end
end
