function local_worker()
  % A local worker's loop (start_worker): it reads its standard input for a
  % command of command_bytes() bytes, "job<n> <chunk> <first> <last>",
  % evaluates chunk CHUNK, columns FIRST to LAST, of job<n>/ in its folder
  % (each split input's columns in input<k>_<chunk>.bin) and answers a
  % line "rbfcluster <chunk> 1 <rows> <columns> ..." (each result's size,
  % the results in job<n>/result<chunk>.bin as raw doubles) or
  % "rbfcluster <chunk> 0" (the error in job<n>/error<chunk>.bin). The
  % end of its input is the session's end (its pipe closes however the
  % session ends): it removes the folder and ends. Its input is read
  % without waiting, and between reads it pauses, where signals are taken
  % (a read that waits would not end on SIGTERM): 0.5 ms after an answer,
  % 1 ms more for each second idle since, at most 10 ms.
  folder = getenv('RBFCLUSTER_FOLDER');
  addpath(getenv('RBFCLUSTER_PLUGINS'));
  umask(77);
  cd(folder);
  fcntl(stdin, F_SETFL(), O_NONBLOCK());
  no_input = errno('EAGAIN');
  current = '';
  pending = '';
  idle_since = time();
  while true
    errno(0);
    [more, got] = fread(stdin, command_bytes(), 'char=>char');
    if got == 0 && errno() ~= no_input
      % The end of the input: the session has ended.
      cd('/');
      confirm_recursive_rmdir(false, 'local');
      [~] = rmdir(folder, 's');
      return;
    end
    fclear(stdin);
    pending = [pending, more'];
    if numel(pending) < command_bytes()
      pause(min(0.01, 0.0005 + 0.001 * (time() - idle_since)));
      continue;
    end
    order = pending(1:command_bytes());
    pending = pending(command_bytes() + 1:end);
    fields = sscanf(order, 'job%d %d %d %d');
    name = sprintf('job%d', fields(1));
    [chunk, width] = deal(fields(2), fields(4) - fields(3) + 1);
    job_folder = [folder '/' name];
    try
      if ~strcmp(name, current)
        job = load([job_folder '/shared.bin']);
        current = name;
      end
      args = job.shared;
      for k = 1:numel(job.split)
        args{job.split(k)} = read_doubles(sprintf('%s/input%d_%d.bin', job_folder, k, chunk), job.rows(k), width);
      end
      values = cell(1, job.results);
      [values{:}] = feval(job.plugin, args{:});
      answer = sprintf('%s/result%d.bin', job_folder, chunk);
      write_doubles(answer, values);
      sizes = cellfun(@size, values, 'UniformOutput', false);
      reply = sprintf('rbfcluster %d 1%s\n', chunk, sprintf(' %d', [sizes{:}]));
    catch err
      identifier = err.identifier;
      message = err.message;
      try
        save('-binary', sprintf('%s/error%d.bin', job_folder, chunk), 'identifier', 'message');
      catch
        % the job's folder is gone: its call has ended, no one waits
      end
      reply = sprintf('rbfcluster %d 0\n', chunk);
    end
    fputs(stdout, reply);
    fflush(stdout);
    idle_since = time();
  end
end

function values = read_doubles(file, rows, columns)
  % COLUMNS columns of ROWS raw doubles from FILE.
  fid = fopen(file, 'r');
  if fid < 0
    error('rbfcluster:lost', 'the job''s input %s is gone', file);
  end
  unwind_protect
    [values, got] = fread(fid, rows * columns, 'double');
  unwind_protect_cleanup
    fclose(fid);
  end_unwind_protect
  if got ~= rows * columns
    error('rbfcluster:lost', 'the job''s input %s holds too few values', file);
  end
  values = reshape(values, rows, columns);
end

function write_doubles(file, values)
  % The results, each a real double matrix, one after the other.
  for k = 1:numel(values)
    v = values{k};
    if ~isa(v, 'double') || ~isreal(v) || issparse(v) || ndims(v) ~= 2
      error('rbfcluster:remote', 'result %d is no real double matrix but %s', k, describe_value(v));
    end
  end
  fid = fopen(file, 'w');
  if fid < 0
    error('rbfcluster:lost', 'cannot write %s', file);
  end
  unwind_protect
    cellfun(@(v) fwrite(fid, v, 'double'), values);
  unwind_protect_cleanup
    fclose(fid);
  end_unwind_protect
end
