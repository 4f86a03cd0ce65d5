function local_worker()
  % A local worker's loop (start_worker): in its folder, it waits for its
  % command file w<id> ("job<n> <chunk>"), removes it, evaluates the chunk
  % of job<n>/ and answers job<n>/result<chunk>.bin. It ends when the
  % session that started it has (its parent is another then), removing the
  % folder, or when the folder is gone (that session also ends it). Idle
  % for over a second, it looks every 10 ms, else every 1 ms.
  folder = getenv('RBFCLUSTER_FOLDER');
  id = str2double(getenv('RBFCLUSTER_WORKER'));
  parent = str2double(getenv('RBFCLUSTER_PARENT'));
  addpath(getenv('RBFCLUSTER_PLUGINS'));
  umask(77);
  cd(folder);
  command = fullfile(folder, sprintf('w%d', id));
  current = '';
  last = time();
  while true
    % stat, not exist: exist looks in the current folder, which may be gone.
    [~, missing] = stat(command);
    if missing
      if getppid() ~= parent
        cd('/');
        confirm_recursive_rmdir(false, 'local');
        [~] = rmdir(folder, 's');
        return;
      elseif nthargout(2, @stat, folder) ~= 0
        return;
      end
      pause(0.001 + 0.009 * (time() - last > 1));
      continue;
    end
    order = strsplit(fileread(command), ' ');
    delete(command);
    [name, chunk] = deal(order{1}, str2double(order{2}));
    try
      if ~strcmp(name, current)
        job = load(fullfile(folder, name, 'shared.bin'));
        current = name;
      end
      file = fullfile(folder, name, sprintf('chunk%d.bin', chunk));
      loaded = load(file);
      delete(file);   % memory, in /dev/shm
      args = job.shared;
      args(job.split) = loaded.parts;
      values = cell(1, job.results);
      [values{:}] = feval(job.plugin, args{:});
      reply = {true, values};
    catch err
      reply = {false, err.identifier, err.message};
    end
    answer = fullfile(folder, name, sprintf('result%d.bin', chunk));
    try
      save('-binary', [answer '.part'], 'reply');
      rename([answer '.part'], answer);
    catch
      % the job's folder is gone: its call has ended, no one waits
    end
    last = time();
  end
end
