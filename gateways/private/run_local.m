function [out, faults] = run_local(count, job, opts)
  % The job over COUNT local workers, kept between calls (local_pool): the
  % job's files in a folder of its own inside the pool's, written with
  % umask 077 (folders 0700, files 0600) and removed however the call
  % ends. The split inputs' columns are written as raw doubles, each
  % chunk's once; the other arguments once with save. A command (the job,
  % the chunk, its columns) goes to a worker through its standard input,
  % and the worker answers through its standard output with the sizes of
  % the results it wrote beside them, as raw doubles.
  faults = struct('host', {}, 'reason', {}, 'message', {});
  if ~job.local_pays || isempty(job.split) || count == 1 || job.columns < 2 ...
     || ~all(cellfun(@(a) isa(a, 'double') && isreal(a) && ~issparse(a), job.parts))
    % (Split inputs the plug-in would refuse, complex or sparse, are
    % refused by it here, with its own identifier.)
    out = one_call(job);
    return;
  end
  edges = chunk_edges(job, count, opts, true);
  plugin_dir = fileparts(which(job.plugin));
  [workers, pool_folder] = local_pool('workers', min(count, numel(edges) - 1), plugin_dir);
  name = sprintf('job%d', local_pool('next'));
  folder = [pool_folder '/' name];
  mask = umask(77);
  finished = false;
  unwind_protect
    [ok, message] = mkdir(folder);
    if ~ok
      error('rbfcluster:lost', 'local: cannot make a folder for the job: %s', message);
    end
    shared = job.shared;
    split = job.split;
    rows = cellfun(@(a) size(a, 1), job.parts);
    results = job.results;
    plugin = job.plugin;
    save('-binary', [folder '/shared.bin'], 'shared', 'split', 'rows', 'results', 'plugin');
    umask(mask);
    transport = struct('send', @(worker, h, chunk) send_to_worker(worker, chunk, job, edges, folder, name), ...
                       'poll', @(worker, chunk) poll_worker(worker, chunk, folder), 'pause', 0.0005);
    [out, faults, alive] = run_chunks(workers, new_schedule(numel(edges) - 1, numel(workers), faults), ...
                                      job, edges, opts, transport, 'worker');
    local_pool('forget', workers(~alive));
    finished = true;
  unwind_protect_cleanup
    umask(mask);
    confirm_recursive_rmdir(false, 'local');
    [~] = rmdir(folder, 's');
    if ~finished
      % Stopped mid-job (an error, a fault raised, Ctrl-C): the workers may
      % hold this job's chunks; end them all, the next call starts anew.
      local_pool('stop');
    end
  end_unwind_protect
end

function [worker, message] = send_to_worker(worker, chunk, job, edges, folder, name)
  % The chunk's columns of each split input as raw doubles, written as the
  % chunk is first sent (so that the first workers start at once, and a
  % chunk sent again finds them), then the command, padded to its fixed
  % size. A worker that has ended is seen by the poll that follows.
  mask = umask(77);
  unwind_protect
    for k = 1:numel(job.parts)
      file = sprintf('%s/input%d_%d.bin', folder, k, chunk);
      if nthargout(2, @stat, file) ~= 0
        write_doubles(file, job.parts{k}(:, edges(chunk) + 1:edges(chunk + 1)));
      end
    end
  unwind_protect_cleanup
    umask(mask);
  end_unwind_protect
  command = sprintf('%s %d %d %d', name, chunk, edges(chunk) + 1, edges(chunk + 1));
  fputs(worker.input, [command, repmat(' ', 1, command_bytes() - numel(command))]);
  fflush(worker.input);
  message = '';
end

function write_doubles(file, values)
  fid = fopen(file, 'w');
  if fid < 0
    error('rbfcluster:lost', 'local: cannot write the job''s input %s', file);
  end
  unwind_protect
    fwrite(fid, values, 'double');
  unwind_protect_cleanup
    fclose(fid);
  end_unwind_protect
end

function [worker, reply, message] = poll_worker(worker, chunk, folder)
  % The worker's answer line, read without waiting: then its results, or
  % its error; else whether it has ended.
  reply = [];
  message = '';
  worker.pending = [worker.pending, fread(worker.output, Inf, 'char=>char')'];
  fclear(worker.output);   % past the pipe's momentary end
  % A line at a time, each found in what is left of the buffer.
  while true
    at = find(worker.pending == "\n", 1);
    if isempty(at)
      break;
    end
    line = worker.pending(1:at - 1);
    worker.pending = worker.pending(at + 1:end);
    answer = [];
    if strncmp(line, 'rbfcluster ', 11)
      answer = sscanf(line(12:end), '%d')';   % the chunk, 1 (results) or 0 (an error), the sizes
    end
    if numel(answer) < 2 || answer(1) ~= chunk
      continue;   % not this chunk's answer (something the worker printed)
    end
    if answer(2) == 1
      reply = {true, read_results(sprintf('%s/result%d.bin', folder, chunk), answer(3:end))};
    else
      failure = load(sprintf('%s/error%d.bin', folder, chunk));
      reply = {false, failure.identifier, failure.message};
    end
    return;
  end
  if waitpid(worker.pid, WNOHANG()) == worker.pid
    close_pipes(worker);
    worker.pid = -1;   % ended: nothing left to stop
    message = 'the worker process ended';
  end
end

function values = read_results(file, sizes)
  % The results a worker wrote, of the sizes it answered, in order.
  values = cell(1, numel(sizes) / 2);
  fid = fopen(file, 'r');
  if fid < 0
    error('rbfcluster:remote', 'local: the results %s are gone', file);
  end
  unwind_protect
    for k = 1:numel(values)
      count = sizes(2 * k - 1) * sizes(2 * k);
      [data, got] = fread(fid, count, 'double');
      if got ~= count
        error('rbfcluster:remote', 'local: %s holds fewer results than answered', file);
      end
      values{k} = reshape(data, sizes(2 * k - 1), sizes(2 * k));
    end
  unwind_protect_cleanup
    fclose(fid);
  end_unwind_protect
end
