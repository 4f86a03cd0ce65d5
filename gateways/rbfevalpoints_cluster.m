function [f, faults] = rbfevalpoints_cluster(varargin)
  % -*- texinfo -*-
  % RBFEVALPOINTS_CLUSTER  rbfevalpoints with the points split over cluster hosts.
  %
  %   f = rbfevalpoints_cluster(hosts, weights, centers, X, count, sigma)
  %   [f, faults] = rbfevalpoints_cluster(..., name, value, ...)
  %   links = rbfevalpoints_cluster('connect', hosts, name, value, ...)
  %   rbfevalpoints_cluster('close', links)
  %
  %   Evaluates rbfevalpoints(weights, centers, X, count, sigma) with the
  %   columns of X cut into chunks that octave-parallel's cluster servers on
  %   the machines named in the cell array `hosts` compute; f has the bits of
  %   the one local call. Each host gets a connection of its own (a fault on
  %   one touches no other), is checked before the job for the plug-in, and
  %   receives weights and centers once; chunks go to the hosts that are free,
  %   which are polled one by one.
  %
  %   `hosts` may also be the links returned by 'connect', kept open between
  %   calls (connecting and checking costs about 0.3 s a host); 'close' ends
  %   them. A link that is lost or was busy when a call stopped is closed.
  %
  %   Options (name, value):
  %     'ChunkTimeout'  seconds a chunk may take on a host (default 60);
  %     'ConnectTimeout' seconds the check of a new connection may take (10);
  %     'Chunks'        number of chunks (default 4 per host);
  %     'OnFault'       'reassign' (default): a host lost during the job is
  %                     dropped with a warning and its chunk goes to another;
  %                     'error': the first fault raises its error;
  %     'RemotePath'    a folder the servers' sessions add to their path
  %                     (default: none; a server's session starts in the
  %                     client's current folder where that exists on the host).
  %
  %   The servers run without TLS (pserver(struct('use_tls', false))): only
  %   on a closed network. Every host name must resolve, on every host, to
  %   its address.
  %
  %   faults lists the hosts dropped during the call (fields host, reason,
  %   message). Errors, each naming the host:
  %     rbfevalpoints_cluster:connect   pconnect to the host failed;
  %     rbfevalpoints_cluster:noplugin  the host's session finds no plug-in;
  %     rbfevalpoints_cluster:remote    the plug-in raised an error there
  %                                     (its identifier and message follow);
  %     rbfevalpoints_cluster:lost      the host's session ended or its link
  %                                     broke, and no host is left;
  %     rbfevalpoints_cluster:timeout   a chunk took longer than ChunkTimeout
  %                                     (or the check ConnectTimeout), and no
  %                                     host is left.
  %   The arguments are checked here first, so a call the plug-in refuses is
  %   refused with the plug-in's own identifier before any host is used.
  %   Ctrl-C stops the wait; the connections this call opened are closed.
  %
  %   See also rbfevalpoints, pconnect, pserver.
  if nargin >= 1 && ischar(varargin{1}) && strcmp(varargin{1}, 'connect') && nargin >= 2
    f = connect_hosts(varargin{2}, parse_options(varargin(3:end)));
    return;
  elseif nargin == 2 && ischar(varargin{1}) && strcmp(varargin{1}, 'close')
    close_links(varargin{2});
    f = [];
    return;
  elseif nargin < 6
    print_usage();
  end
  [hosts, weights, centers, X, count, sigma] = varargin{1:6};
  opts = parse_options(varargin(7:end));
  % The plug-in's own checks, on no points: a refused call never leaves here.
  refused_here = rbfevalpoints(weights, centers, X(:, []), count, sigma);
  job = struct('plugin', 'rbfevalpoints', 'shared', {{weights, centers, count, sigma}}, ...
               'split_at', 3, 'points', X, 'result_rows', 1);
  [f, faults] = run_split(hosts, job, opts);
end

function opts = parse_options(args)
  opts = struct('ChunkTimeout', 60, 'ConnectTimeout', 10, 'Chunks', [], 'OnFault', 'reassign', ...
                'RemotePath', '');
  if mod(numel(args), 2) ~= 0
    error('rbfevalpoints_cluster:invalidOption', 'options come as name, value pairs');
  end
  for k = 1:2:numel(args)
    name = args{k};
    known = fieldnames(opts);
    hit = find(strcmpi(known, name));
    if ~ischar(name) || isempty(hit)
      error('rbfevalpoints_cluster:invalidOption', 'unknown option "%s"; known: %s', ...
            num2str(name), strjoin(known', ', '));
    end
    opts.(known{hit}) = args{k + 1};
  end
  if ~any(strcmp(opts.OnFault, {'reassign', 'error'}))
    error('rbfevalpoints_cluster:invalidOption', 'OnFault must be ''reassign'' or ''error''; got "%s"', ...
          num2str(opts.OnFault));
  end
end

function [f, faults] = run_split(hosts, job, opts)
  % The engine for any plug-in whose result's columns follow the columns of
  % one argument: job.points (the argument at position job.split_at among
  % job.shared) is cut into column chunks, each evaluated by job.plugin on a
  % host, and the results joined in order.
  faults = struct('host', {}, 'reason', {}, 'message', {});
  opened_here = iscell(hosts);
  links = [];
  unwind_protect
    if opened_here
      links = connect_hosts(hosts, opts);
    else
      links = hosts;
    end
    m = columns(job.points);
    chunks = opts.Chunks;
    if isempty(chunks)
      chunks = 4 * numel(links);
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
        error(['rbfevalpoints_cluster:' last.reason], '%s: no host left: %s', last.host, last.message);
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
            error('rbfevalpoints_cluster:remote', '%s: %s failed there: %s (%s)', links(h).host, ...
                  job.plugin, reply{3}, reply{2});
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
    f = [zeros(job.result_rows, 0), results{:}];
    if isempty(f) && job.result_rows == 1
      f = zeros(1, 0);
    end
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
    error(['rbfevalpoints_cluster:' reason], '%s: %s during %s', host, message, job.plugin);
  end
  warning(['rbfevalpoints_cluster:' reason], '%s dropped (%s): %s%s', host, reason, message, what);
  faults(end + 1) = struct('host', host, 'reason', reason, 'message', message);
  alive(h) = false;
  close_links(links(h));
end

function links = connect_hosts(hosts, opts)
  % One single-server network per host, each checked for the plug-in.
  if ischar(hosts)
    hosts = {hosts};
  end
  links = struct('host', {}, 'connection', {});
  pkg('load', 'parallel');
  unwind_protect
    for h = 1:numel(hosts)
      try
        connection = pconnect(hosts(h), struct('use_tls', false));
      catch err
        error('rbfevalpoints_cluster:connect', '%s: pconnect failed: %s', hosts{h}, err.message);
      end
      links(end + 1) = struct('host', hosts{h}, 'connection', connection);
      check = 'rbf_check__ = '''';';
      if ~isempty(opts.RemotePath)
        check = sprintf('addpath(''%s''); %s', strrep(opts.RemotePath, '''', ''''''), check);
      end
      check = [check ' if exist(''rbfevalpoints'') ~= 3, rbf_check__ = pwd(); end; ' ...
                     'psend(rbf_check__, sockets(1));'];
      try
        reval(check, connection(2));
        answer = wait_answer(connection(2), opts.ConnectTimeout, hosts{h});
      catch err
        if isempty(err.identifier)
          err = struct('identifier', 'rbfevalpoints_cluster:lost', 'message', ...
                       sprintf('%s: the check for the plug-in failed: %s', hosts{h}, err.message));
        end
        error(err.identifier, '%s', err.message);
      end
      if ~isempty(answer)
        error('rbfevalpoints_cluster:noplugin', ...
              '%s: the server''s session (in folder %s) finds no rbfevalpoints plug-in', hosts{h}, answer);
      end
    end
  unwind_protect_cleanup
    if numel(links) < numel(hosts)
      close_links(links);
    end
  end_unwind_protect
end

function answer = wait_answer(connection, limit, host)
  started = time();
  while isempty(select_sockets(connection, 0))
    if time() - started > limit
      error('rbfevalpoints_cluster:timeout', '%s: no answer to the check within %g s', host, limit);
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
