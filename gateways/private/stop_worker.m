function stop_worker(worker)
  % Only a worker still this session's child is ended, and its pipes are
  % closed when it ends here: one already ended and waited for (its pid
  % maybe another process's by now, its pipes' numbers maybe another
  % file's) is left.
  if worker.pid <= 0
    return;
  end
  state = waitpid(worker.pid, WNOHANG());
  if state == 0
    kill(worker.pid, 9);
    waitpid(worker.pid);
  end
  if state == 0 || state == worker.pid
    close_pipes(worker);
  end
end
