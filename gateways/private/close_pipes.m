function close_pipes(worker)
  % A local worker's pipes, once the worker has ended and been waited for.
  for fid = [worker.input, worker.output]
    if fid > 2
      fclose(fid);
    end
  end
end
