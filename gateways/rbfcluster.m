function [f, faults] = rbfcluster(varargin)
  % RBFCLUSTER  A plug-in's call with the columns of its points split over cluster hosts.
  %   F = RBFCLUSTER(HOSTS, 'rbfevalpoints', WEIGHTS, CENTERS, X, COUNT, SIGMA)
  %   returns F = RBFEVALPOINTS(WEIGHTS, CENTERS, X, COUNT, SIGMA), bit for
  %   bit, with the columns of X cut into chunks that octave-parallel's
  %   cluster servers on the machines named in the cell array HOSTS compute.
  %   K = RBFCLUSTER(HOSTS, 'rbfgram', A, B, SIGMA) does the same for
  %   K = RBFGRAM(A, B, SIGMA), split over the columns of B.
  %   [F, FAULTS] = RBFCLUSTER(..., NAME, VALUE, ...) takes options and
  %   lists the hosts dropped on the way.
  %   [LINKS, FAULTS] = RBFCLUSTER('connect', HOSTS, NAME, VALUE, ...) opens
  %   and checks connections to keep between calls (about 0.3 s a host);
  %   pass LINKS in place of HOSTS, and end them with RBFCLUSTER('close', LINKS).
  %
  %   Each host gets a connection of its own, so that a fault on one touches
  %   no other; it is checked before the job for the plug-in and receives the
  %   arguments other than the points once; chunks go to the hosts that are
  %   free, which are polled one by one, and a dropped host's chunk goes to
  %   another. Every wait is bounded, and Ctrl-C stops it; the connections a
  %   call opened are closed, and a kept link that was busy when a call
  %   stopped is closed too (open it anew).
  %
  %   Plug-ins, and the argument split:
  %     rbfevalpoints(weights, centers, X, count, sigma)   the columns of X
  %     rbfgram(A, B, sigma)                               the columns of B
  %
  %   Options (name, value):
  %     'ChunkTimeout'   seconds a chunk may take on a host (default 60)
  %     'ConnectTimeout' seconds the check of a new connection may take (10)
  %     'Chunks'         the number of chunks (default: 4 a host, or more so
  %                      that none holds more than ChunkBytes of points)
  %     'ChunkBytes'     the most bytes of points in a chunk by default
  %                      (262144: a chunk fits a socket's buffers, so that
  %                      sending it to a host whose link has just gone silent
  %                      returns, and the wait is the bounded one)
  %     'OnFault'        'reassign' (default): a host that fails, at the
  %                      connection, the check or during the job, is dropped
  %                      with a warning and the job goes on without it;
  %                      'error': the first fault raises its error
  %     'RemotePath'     a folder the servers' sessions add to their path
  %                      (default none: a server's session starts in the
  %                      client's current folder where that exists there)
  %     'Plugins'        for 'connect': the plug-ins the check requires
  %                      (default {'rbfevalpoints'})
  %
  %   FAULTS has the fields host, reason and message. Each fault is also a
  %   warning, or with OnFault 'error' an error, and when no host is left the
  %   last fault is raised, all with the identifier rbfcluster:<reason>:
  %     rbfcluster:connect   pconnect to the host failed
  %     rbfcluster:noplugin  the host's session finds no plug-in (its folder
  %                          is named)
  %     rbfcluster:lost      the host's session ended or its link broke
  %     rbfcluster:timeout   a chunk took longer than ChunkTimeout, or the
  %                          check longer than ConnectTimeout
  %     rbfcluster:remote    the plug-in raised an error there (its message
  %                          and identifier follow); it would on every host,
  %                          so it always raises
  %   Each message begins with the host's name. The arguments are first
  %   checked here by the plug-in itself on no points, so a call it refuses
  %   raises its own identifier before any host is used.
  %
  %   The servers run without TLS (pserver(struct('use_tls', false))): use
  %   them only on a closed network. Every host's name must resolve to its
  %   address on every host, the client's too.
  %
  %   See also rbfevalpoints, rbfgram, pconnect, pserver.
  if nargin >= 2 && ischar(varargin{1}) && strcmp(varargin{1}, 'connect')
    opts = parse_options(varargin(3:end));
    [f, faults] = connect_hosts(varargin{2}, opts.Plugins, opts);
    return;
  elseif nargin == 2 && ischar(varargin{1}) && strcmp(varargin{1}, 'close')
    close_links(varargin{2});
    f = [];
    faults = [];
    return;
  elseif nargin < 2 || ~ischar(varargin{2})
    print_usage();
  end
  job = job_for(varargin{2}, varargin(3:end));
  opts = parse_options(varargin(3 + job.arity:end));
  [f, faults] = run_split(varargin{1}, job, opts);
end

function job = job_for(plugin, args)
  % What each plug-in's split is: its number of arguments and the one whose
  % columns give the result's columns.
  switch plugin
    case 'rbfevalpoints'   % f(j) from X(:, j) of (weights, centers, X, count, sigma)
      [arity, split_at] = deal(5, 3);
    case 'rbfgram'         % K(:, j) from B(:, j) of (A, B, sigma)
      [arity, split_at] = deal(3, 2);
    otherwise
      error('rbfcluster:invalidPlugin', 'no split known for "%s"; known: rbfevalpoints, rbfgram', plugin);
  end
  if numel(args) < arity
    error('rbfcluster:invalidArguments', '%s takes %d arguments; got %d', plugin, arity, numel(args));
  end
  points = args{split_at};
  shared = args([1:split_at - 1, split_at + 1:arity]);
  % The plug-in's own checks, on no points: a refused call never leaves
  % here, and the empty result gives the shape the chunks join into.
  empty = feval(plugin, args{1:split_at - 1}, points(:, []), args{split_at + 1:arity});
  job = struct('plugin', plugin, 'arity', arity, 'split_at', split_at, 'points', points, ...
               'shared', {shared}, 'empty', empty);
end

function opts = parse_options(args)
  opts = struct('ChunkTimeout', 60, 'ConnectTimeout', 10, 'Chunks', [], 'ChunkBytes', 2^18, ...
                'OnFault', 'reassign', 'RemotePath', '', 'Plugins', {{'rbfevalpoints'}});
  if mod(numel(args), 2) ~= 0
    error('rbfcluster:invalidOption', 'options come as name, value pairs');
  end
  for k = 1:2:numel(args)
    name = args{k};
    known = fieldnames(opts);
    hit = find(strcmpi(known, name));
    if ~ischar(name) || isempty(hit)
      error('rbfcluster:invalidOption', 'unknown option "%s"; known: %s', ...
            num2str(name), strjoin(known', ', '));
    end
    opts.(known{hit}) = args{k + 1};
  end
  if ischar(opts.Plugins)
    opts.Plugins = {opts.Plugins};
  end
  if ~any(strcmp(opts.OnFault, {'reassign', 'error'}))
    error('rbfcluster:invalidOption', 'OnFault must be ''reassign'' or ''error''; got "%s"', ...
          num2str(opts.OnFault));
  end
end

function [f, faults] = run_split(hosts, job, opts)
  % The engine for any plug-in whose result's columns follow the columns of
  % one argument: job.points (the argument at position job.split_at among
  % job.shared) is cut into column chunks, each evaluated by job.plugin on a
  % host, and the results joined in order.
  faults = struct('host', {}, 'reason', {}, 'message', {});
  opened_here = iscell(hosts) || ischar(hosts);
  links = [];
  unwind_protect
    if opened_here
      [links, faults] = connect_hosts(hosts, {job.plugin}, opts);
    else
      links = hosts;
      % A kept link checked for other plug-ins only.
      for h = find(cellfun(@(found) ~any(strcmp(found, job.plugin)), {links.plugins}))
        [links, alive, faults] = drop(links, true(1, numel(links)), faults, h, 'noplugin', ...
          sprintf('it was not checked for %s (connect with ''Plugins'')', job.plugin), opts, 0, job);
      end
      links = links(cellfun(@(found) any(strcmp(found, job.plugin)), {links.plugins}));
    end
    if isempty(links)
      error('rbfcluster:connect', 'no host to compute on: the list of hosts or links is empty');
    end
    m = columns(job.points);
    chunks = opts.Chunks;
    if isempty(chunks)
      % Chunks small enough for a socket's buffers, so that sending one to a
      % host whose link has just gone silent returns and the wait is the
      % bounded poll below rather than a blocked send.
      chunks = max(4 * numel(links), ceil(8 * numel(job.points) / opts.ChunkBytes));
    end
    edges = round(linspace(0, m, max(min(chunks, m), 1) + 1));
    results = cell(1, numel(edges) - 1);
    todo = 1:numel(results);
    busy = zeros(1, numel(links));     % the chunk each link computes, 0: free
    started = zeros(1, numel(links));
    alive = true(1, numel(links));
    for h = 1:numel(links)
      try
        reval(sprintf('rbf_shared__ = precv(sockets(1));'), links(h).connection(2));
        psend(job.shared, links(h).connection(2));
      catch err
        [links, alive, faults] = drop(links, alive, faults, h, 'lost', err.message, opts, 0, job);
      end
    end
    while ~isempty(todo) || any(busy)
      for h = find(alive & busy == 0)
        if isempty(todo)
          break;
        end
        c = todo(1);
        try
          reval(chunk_command(job), links(h).connection(2));
          psend(job.points(:, edges(c) + 1:edges(c + 1)), links(h).connection(2));
          busy(h) = c;
          started(h) = time();
          todo(1) = [];
        catch err
          [links, alive, faults] = drop(links, alive, faults, h, 'lost', err.message, opts, c, job);
        end
      end
      if ~any(alive)
        last = faults(end);
        error(['rbfcluster:' last.reason], '%s: no host left: %s', last.host, last.message);
      end
      waited = true;
      for h = find(busy)
        try
          ready = ~isempty(select_sockets(links(h).connection(2), 0));
        catch err
          ready = false;
          [links, alive, faults] = drop(links, alive, faults, h, 'lost', err.message, opts, busy(h), job);
        end
        if ready
          try
            reply = precv(links(h).connection(2));
          catch err
            ready = false;
            [links, alive, faults] = drop(links, alive, faults, h, 'lost', err.message, opts, busy(h), job);
          end
        end
        if ready
          if ~reply{1}
            error('rbfcluster:remote', '%s: %s failed there: %s (%s)', links(h).host, ...
                  job.plugin, reply{3}, reply{2});
          end
          width = edges(busy(h) + 1) - edges(busy(h));
          if columns(reply{2}) ~= width || rows(reply{2}) ~= rows(job.empty)
            error('rbfcluster:remote', '%s: %s answered a %dx%d result for a chunk of %d columns', ...
                  links(h).host, job.plugin, rows(reply{2}), columns(reply{2}), width);
          end
          results{busy(h)} = reply{2};
          busy(h) = 0;
          waited = false;
        elseif alive(h) && time() - started(h) > opts.ChunkTimeout
          [links, alive, faults] = drop(links, alive, faults, h, 'timeout', ...
            sprintf('no answer within %g s', opts.ChunkTimeout), opts, busy(h), job);
        end
        if ~alive(h) && busy(h)
          todo(end + 1) = busy(h);
          busy(h) = 0;
        end
      end
      if waited
        pause(0.002);   % Ctrl-C is taken here
      end
    end
    f = [job.empty, results{:}];
  unwind_protect_cleanup
    if opened_here
      close_links(links);
    elseif exist('busy', 'var')
      % A call that stopped mid-chunk leaves those links in an unknown state.
      close_links(links(busy ~= 0));
    end
  end_unwind_protect
end

function command = chunk_command(job)
  % Runs on the host: receive the chunk, evaluate it, answer {true, value}
  % or {false, identifier, message}, so that a remote error keeps its text.
  command = sprintf(['rbf_args__ = rbf_shared__; rbf_points__ = precv(sockets(1)); ' ...
                     'try; rbf_value__ = %s(rbf_args__{1:%d}, rbf_points__, rbf_args__{%d:end}); ' ...
                     'rbf_reply__ = {true, rbf_value__}; ' ...
                     'catch rbf_err__; rbf_reply__ = {false, rbf_err__.identifier, rbf_err__.message}; ' ...
                     'end; psend(rbf_reply__, sockets(1));'], job.plugin, job.split_at - 1, job.split_at);
end

function [links, alive, faults] = drop(links, alive, faults, h, reason, message, opts, chunk, job)
  host = links(h).host;
  if chunk > 0
    what = sprintf('; its chunk %d goes to another host', chunk);
  else
    what = '';
  end
  if strcmp(opts.OnFault, 'error')
    close_links(links(h));
    error(['rbfcluster:' reason], '%s: %s during %s', host, message, job.plugin);
  end
  warning(['rbfcluster:' reason], '%s dropped (%s): %s%s', host, reason, message, what);
  faults(end + 1) = struct('host', host, 'reason', reason, 'message', message);
  alive(h) = false;
  close_links(links(h));
end

function [links, faults] = connect_hosts(hosts, plugins, opts)
  % One single-server network per host, each checked for the plug-in. A
  % host that fails is dropped with a warning (OnFault 'reassign') or
  % raises its error ('error'); none left raises the last one's.
  if ischar(hosts)
    hosts = {hosts};
  end
  links = struct('host', {}, 'connection', {}, 'plugins', {});
  faults = struct('host', {}, 'reason', {}, 'message', {});
  pkg('load', 'parallel');
  for h = 1:numel(hosts)
    [link, reason, message] = connect_one(hosts{h}, plugins, opts);
    if isempty(reason)
      links(end + 1) = link;
    elseif strcmp(opts.OnFault, 'error')
      close_links(links);
      error(['rbfcluster:' reason], '%s: %s', hosts{h}, message);
    else
      warning(['rbfcluster:' reason], '%s dropped (%s): %s', hosts{h}, reason, message);
      faults(end + 1) = struct('host', hosts{h}, 'reason', reason, 'message', message);
    end
  end
  if isempty(links) && ~isempty(faults)
    error(['rbfcluster:' faults(end).reason], '%s: no host left: %s', faults(end).host, ...
          faults(end).message);
  end
end

function [link, reason, message] = connect_one(host, plugins, opts)
  link = [];
  reason = '';
  message = '';
  % pconnect of a name that does not resolve can crash the session (after
  % earlier connections), so the name is looked up first.
  [status, ~] = system(sprintf('getent hosts ''%s''', strrep(host, '''', '')));
  if status ~= 0
    reason = 'connect';
    message = 'the name does not resolve here (getent hosts)';
    return;
  end
  try
    connection = pconnect({host}, struct('use_tls', false));
  catch err
    reason = 'connect';
    message = ['pconnect failed: ' err.message];
    return;
  end
  link = struct('host', host, 'connection', connection, 'plugins', {plugins});
  check = 'rbf_check__ = '''';';
  if ~isempty(opts.RemotePath)
    check = sprintf('addpath(''%s''); %s', strrep(opts.RemotePath, '''', ''''''), check);
  end
  % The session answers '' or the first plug-in it lacks and its folder.
  check = sprintf(['%s for rbf_name__ = {%s}; if isempty(rbf_check__) && exist(rbf_name__{1}) ~= 3, ' ...
                   'rbf_check__ = [rbf_name__{1} '' plug-in (in folder '' pwd() '')'']; end; end; ' ...
                   'psend(rbf_check__, sockets(1));'], check, sprintf('''%s'' ', plugins{:}));
  try
    reval(check, connection(2));
    [answer, reason] = wait_answer(connection(2), opts.ConnectTimeout);
  catch err
    [answer, reason] = deal('', 'lost');
    message = ['the check for the plug-in failed: ' err.message];
  end
  if strcmp(reason, 'timeout')
    message = sprintf('no answer to the check for the plug-in within %g s', opts.ConnectTimeout);
  elseif isempty(reason) && ~isempty(answer)
    reason = 'noplugin';
    message = sprintf('the server''s session finds no %s', answer);
  end
  if ~isempty(reason)
    close_links(link);
    link = [];
  end
end

function [answer, reason] = wait_answer(connection, limit)
  answer = '';
  reason = '';
  started = time();
  while isempty(select_sockets(connection, 0))
    if time() - started > limit
      reason = 'timeout';
      return;
    end
    pause(0.002);
  end
  answer = precv(connection);
end

function close_links(links)
  for h = 1:numel(links)
    try
      sclose(links(h).connection);
    catch
      % already closed or broken: nothing more to free
    end
  end
end
