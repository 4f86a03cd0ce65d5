function [out, faults] = run_local(count, job, opts)
  % The job over COUNT local workers, kept between calls (local_pool): the
  % job's files in a folder of its own inside the pool's, written with
  % umask 077 (folders 0700, files 0600) and removed however the call
  % ends. Arguments and answers pass through files: Octave reads a pipe in
  % blocks, so files, renamed into place whole, carry the commands too.
  faults = struct('host', {}, 'reason', {}, 'message', {});
  if ~job.local_pays || isempty(job.split) || count == 1 || job.columns < 2
    out = one_call(job);
    return;
  end
  edges = chunk_edges(job, count, opts);
  plugin_dir = fileparts(which(job.plugin));
  [workers, pool_folder] = local_pool('workers', min(count, numel(edges) - 1), plugin_dir);
  name = sprintf('job%d', local_pool('next'));
  folder = fullfile(pool_folder, name);
  mask = umask(77);
  finished = false;
  unwind_protect
    [ok, message] = mkdir(folder);
    if ~ok
      error('rbfcluster:lost', 'local: cannot make a folder for the job: %s', message);
    end
    shared = job.shared;
    split = job.split;
    results = job.results;
    plugin = job.plugin;
    save('-binary', fullfile(folder, 'shared.bin'), 'shared', 'split', 'results', 'plugin');
    umask(mask);
    transport = struct('send', @(worker, h, chunk) send_to_worker(worker, chunk, chunk_of(job, edges, chunk), ...
                                                                  pool_folder, name), ...
                       'poll', @(worker, chunk) poll_worker(worker, chunk, folder));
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

function [worker, message] = send_to_worker(worker, chunk, parts, pool_folder, name)
  % The chunk's file (written as it is sent, so that the first workers
  % start at once), then the worker's command file: the job and the chunk.
  % The worker removes it before it answers, and it gets the next only
  % after its answer.
  mask = umask(77);
  unwind_protect
    save('-binary', fullfile(pool_folder, name, sprintf('chunk%d.bin', chunk)), 'parts');
    put_file(fullfile(pool_folder, sprintf('w%d', worker.connection)), sprintf('%s %d', name, chunk));
  unwind_protect_cleanup
    umask(mask);
  end_unwind_protect
  message = '';
end

function [worker, reply, message] = poll_worker(worker, chunk, folder)
  reply = [];
  message = '';
  answer = fullfile(folder, sprintf('result%d.bin', chunk));
  if exist(answer, 'file')
    loaded = load(answer);
    delete(answer);
    reply = loaded.reply;
  elseif waitpid(worker.pid, WNOHANG()) == worker.pid
    worker.pid = -1;   % ended: nothing left to stop
    message = 'the worker process ended';
  end
end

function put_file(file, text)
  % Written beside, then renamed: the reader sees all of it or nothing.
  fid = fopen([file '.part'], 'w');
  fputs(fid, text);
  fclose(fid);
  rename([file '.part'], file);
end
