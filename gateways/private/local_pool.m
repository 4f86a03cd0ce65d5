function varargout = local_pool(action, varargin)
  % The local workers of this session, kept between calls:
  %   [workers, folder] = local_pool('workers', count, plugin_dir)  at least
  %       COUNT workers for plug-ins in PLUGIN_DIR, started where missing
  %       (ended ones pruned; all restarted for another PLUGIN_DIR), the
  %       first COUNT answered, and the pool's folder
  %   n = local_pool('next')             a number for the next job
  %   local_pool('forget', workers)      after a job: those it dropped (ended)
  %   local_pool('stop')                 every worker ended, the folder removed
  % The folder (0700, under /dev/shm where it exists) is named after this
  % session's pid and its pid namespace; folders of sessions that are gone are removed when a
  % pool is made. The workers end when this session ends (local_worker).
  persistent pool
  mlock();
  if isempty(pool)
    pool = struct('folder', '', 'plugin_dir', '', 'workers', empty_workers(), 'jobs', 0);
  end
  switch action
    case 'workers'
      [count, plugin_dir] = varargin{:};
      pool.workers = pool.workers(arrayfun(@running, pool.workers));
      if ~strcmp(pool.plugin_dir, plugin_dir)
        pool = stopped(pool);
        pool.plugin_dir = plugin_dir;
      end
      if isempty(pool.folder)
        pool.folder = new_folder();
      end
      while numel(pool.workers) < count
        id = min(setdiff(1:count, [pool.workers.connection]));
        pool.workers(end + 1) = start_worker(id, pool.folder, plugin_dir);
      end
      varargout = {pool.workers(1:count), pool.folder};
    case 'next'
      pool.jobs = pool.jobs + 1;
      varargout = {pool.jobs};
    case 'forget'
      pool.workers = pool.workers(~ismember([pool.workers.pid], [varargin{1}.pid]));
    case 'stop'
      pool = stopped(pool);
  end
end

function workers = empty_workers()
  workers = struct('host', {}, 'connection', {}, 'plugins', {}, 'pid', {}, 'input', {}, 'output', {}, ...
                   'pending', {});
end

function yes = running(worker)
  % Whether the worker still runs; one that has ended is waited for and
  % its pipes closed.
  state = waitpid(worker.pid, WNOHANG());
  if state == worker.pid
    close_pipes(worker);
  end
  yes = state == 0;
end

function pool = stopped(pool)
  close_links(pool.workers);
  pool.workers = empty_workers();
  if ~isempty(pool.folder)
    confirm_recursive_rmdir(false, 'local');
    [~] = rmdir(pool.folder, 's');
    pool.folder = '';
  end
end

function folder = new_folder()
  base = tempdir();
  if exist('/dev/shm', 'dir')
    base = '/dev/shm';   % memory
  end
  remove_stale_folders(base);
  mask = umask(77);
  unwind_protect
    folder = tempname(base, sprintf('rbfcluster-%d-n%s-', getpid(), pid_namespace()));
    [ok, message] = mkdir(folder);
  unwind_protect_cleanup
    umask(mask);
  end_unwind_protect
  if ~ok
    error('rbfcluster:lost', 'local: cannot make a folder for the workers: %s', message);
  end
end

function remove_stale_folders(base)
  % The folders of sessions that ended without removing theirs (killed,
  % with their workers): this user's, whose session's pid is gone, among
  % those of this pid namespace only (a session in another, sharing
  % /dev/shm, has a pid this one cannot see).
  confirm_recursive_rmdir(false, 'local');
  namespace = pid_namespace();
  for found = glob(fullfile(base, 'rbfcluster-*-*'))'
    owner = regexp(found{1}, 'rbfcluster-(\d+)-n(\d+)-[^/]*$', 'tokens', 'once');
    if isempty(owner) || ~strcmp(owner{2}, namespace)
      continue;
    end
    pid = str2double(owner{1});
    [info, err] = stat(found{1});
    if ~isnan(pid) && pid ~= getpid() && err == 0 && info.uid == getuid() && kill(pid, 0) ~= 0
      [~] = rmdir(found{1}, 's');
    end
  end
end

function namespace = pid_namespace()
  % The number of this process's pid namespace (Linux), '0' elsewhere.
  namespace = '0';
  [target, err] = readlink('/proc/self/ns/pid');
  if err == 0
    found = regexp(target, '\[(\d+)\]', 'tokens', 'once');
    if ~isempty(found)
      namespace = found{1};
    end
  end
end
