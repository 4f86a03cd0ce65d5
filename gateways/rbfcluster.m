function varargout = rbfcluster(varargin)
  % RBFCLUSTER  A plug-in's call with the columns of its points split over cluster hosts.
  %   F = RBFCLUSTER(HOSTS, 'rbfevalpoints', WEIGHTS, CENTERS, X, COUNT, SIGMA)
  %   returns F = RBFEVALPOINTS(WEIGHTS, CENTERS, X, COUNT, SIGMA), bit for
  %   bit, with the columns of X cut into chunks that octave-parallel's
  %   cluster servers on the machines named in the cell array HOSTS compute.
  %   K = RBFCLUSTER(HOSTS, 'rbfgram', A, B, SIGMA) does the same for
  %   K = RBFGRAM(A, B, SIGMA), split over the columns of B, and
  %   [G, F] = RBFCLUSTER(HOSTS, 'rbfgradient', WEIGHTS, CENTERS, X, COUNT, SIGMA)
  %   for [G, F] = RBFGRADIENT(...), split over the columns of X, G and F
  %   each joined (F computed only when asked for).
  %   F = RBFCLUSTER(N, ...) with a whole number N uses N worker processes
  %   on this machine instead (Octave sessions it starts and ends; no server,
  %   no network), for plug-ins whose split pays here (rbfevalpoints,
  %   rbfgradient: see doc/scale-out.md); the others are one call here.
  %   [F, FAULTS] = RBFCLUSTER(..., NAME, VALUE, ...) takes options and
  %   lists the hosts dropped on the way; FAULTS comes after all the
  %   plug-in's results: [G, F, FAULTS] for rbfgradient.
  %   [LINKS, FAULTS] = RBFCLUSTER('connect', HOSTS, NAME, VALUE, ...) opens
  %   and checks connections to keep between calls (about 0.3 s a host);
  %   pass LINKS in place of HOSTS, and end them with RBFCLUSTER('close', LINKS).
  %
  %   Each host gets a connection of its own, so that a fault on one touches
  %   no other. Before the job each host is checked: that its port answers
  %   within ConnectTimeout (so that a host whose packets vanish costs that
  %   long, not the system's TCP timeout), that its session finds the
  %   plug-in, that its build is this one's (build-identity.txt beside the
  %   plug-ins: the sources' digest and the kernel's exp) and that the
  %   plug-in gives this session's bits on a probe whose arguments separate
  %   the variants of exp (libm's for CPUs with and without FMA, and the
  %   correctly rounded one). It then receives the arguments other than the
  %   points once; chunks go to the hosts that are free, which are polled
  %   one by one, and a dropped host's chunk goes to another. Every wait is
  %   bounded (but pconnect's own to a server whose port has answered, and
  %   a send larger than the socket buffers to a host gone silent: see
  %   doc/scale-out.md), and Ctrl-C stops it; the connections a call opened are closed,
  %   and a kept link that was busy when a call stopped is closed too (open
  %   it anew).
  %
  %   Plug-ins, and the argument split:
  %     rbfevalpoints(weights, centers, X, count, sigma)   the columns of X
  %     rbfgram(A, B, sigma)                               the columns of B
  %     [G, F] = rbfgradient(weights, centers, X, count, sigma)   the columns of X
  %
  %   Options (name, value):
  %     'ChunkTimeout'   seconds a chunk may take on a host (default 60)
  %     'ConnectTimeout' seconds each step of a new connection may take: the
  %                      answer of the server's port, the check (default 10)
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
  %     rbfcluster:connect   the name does not resolve, its port refuses, or
  %                          pconnect to the host failed
  %     rbfcluster:noplugin  the host's session finds no plug-in (its folder
  %                          is named)
  %     rbfcluster:otherbits the host's plug-ins would not give this
  %                          session's bits: another build, or another exp
  %                          (a CPU of another kind under the platform's exp)
  %     rbfcluster:lost      the host's session ended or its link broke
  %     rbfcluster:timeout   a chunk took longer than ChunkTimeout (a link
  %                          that went silent), or the port's answer or the
  %                          check longer than ConnectTimeout
  %     rbfcluster:remote    the plug-in raised an error there (its message
  %                          and identifier follow); it would on every host,
  %                          so it always raises
  %   Each message begins with the host's name. The arguments are first
  %   checked here by the plug-in itself on no points, so a call it refuses
  %   raises its own identifier before any host is used; a list of hosts or
  %   an option it cannot take raises rbfcluster:invalidHosts or
  %   rbfcluster:invalidOption naming it.
  %
  %   The servers run without TLS (pserver(struct('use_tls', false))) and
  %   run the commands of anyone who reaches their ports: let only the
  %   cluster's own addresses reach them (doc/scale-out.md gives a firewall
  %   rule). Every host's name must resolve to its address on every host, the
  %   client's too.
  %
  %   See also rbfevalpoints, rbfgram, rbfgradient, pconnect, pserver.
  if nargin == 5 && ischar(varargin{1}) && strcmp(varargin{1}, 'worker')
    local_worker(varargin{2:5});
    return;
  elseif nargin >= 2 && ischar(varargin{1}) && strcmp(varargin{1}, 'connect')
    opts = parse_options(varargin(3:end));
    plugins = opts.Plugins;
    for k = 1:numel(plugins)
      plugin_row(plugins{k});
    end
    hosts = checked_hosts(varargin{2}, false);
    if ~iscell(hosts)
      error('rbfcluster:invalidHosts', 'HOSTS for ''connect'' must be host names; got links');
    end
    [links, faults] = connect_hosts(hosts, plugins, opts);
    varargout = {links, faults};
    return;
  elseif nargin == 2 && ischar(varargin{1}) && strcmp(varargin{1}, 'close')
    close_links(varargin{2});
    varargout = {[], []};
    return;
  elseif nargin < 2 || ~ischar(varargin{2})
    print_usage();
  end
  target = checked_hosts(varargin{1}, true);
  job = job_for(varargin{2}, varargin(3:end), nargout);
  opts = parse_options(varargin(3 + job.arity:end));
  if isnumeric(target)
    [out, faults] = run_local(target, job, opts);
  else
    [out, faults] = run_split(target, job, opts);
  end
  % The results asked for, then FAULTS after all the plug-in's results.
  varargout = [out, cell(1, job.outputs - numel(out)), {faults}];
end

function rows = split_table()
  % The plug-ins split, one a row: the name; its number of arguments; the
  % position of the one whose columns give the results' columns; the most
  % results it gives (each joined by columns); whether splitting over local
  % workers pays (measured in doc/scale-out.md: moving a kernel matrix costs
  % as much as computing it); and its arguments for the probe of the check
  % (probe_for), from the probe's centers p.C, points p.X, the differences
  % of all their pairs p.pairs and width p.sigma: one kernel value a result
  % (a gradient: times the pair's difference), so that each exp of another
  % kind shows.
  rows = {
    'rbfevalpoints', 5, 3, 1, true,  @(p) {1, zeros(rows(p.pairs), 1), p.pairs, 1, p.sigma}
    'rbfgram',       3, 2, 1, false, @(p) {p.C, p.X, p.sigma}
    'rbfgradient',   5, 3, 2, true,  @(p) {1, zeros(rows(p.pairs), 1), p.pairs, 1, p.sigma}
  };
end

function row = plugin_row(plugin)
  rows = split_table();
  hit = find(strcmp(rows(:, 1), plugin));
  if ~ischar(plugin) || isempty(hit)
    error('rbfcluster:invalidPlugin', 'PLUGIN: no split known for "%s"; known: %s', ...
          describe_value(plugin), strjoin(rows(:, 1)', ', '));
  end
  row = rows(hit, :);
end

function target = checked_hosts(target, workers_allowed)
  % HOSTS: a host name, a cell array of distinct host names, links from
  % RBFCLUSTER('connect', ...), or (for a job) a number of local workers.
  % Names go into the commands of the checks, so they are names, not text.
  if workers_allowed && isnumeric(target) && isscalar(target) && isreal(target) ...
     && target >= 1 && target == fix(target) && isfinite(target)
    target = double(target);
    return;
  end
  if isstruct(target) && all(isfield(target, {'host', 'connection', 'plugins'}))
    return;
  end
  if ischar(target) && rows(target) <= 1
    target = {target};
  end
  if ~iscell(target)
    what = 'a cell array of host names or links from rbfcluster(''connect'', ...)';
    if workers_allowed
      what = [what ', or a whole number of local workers'];
    end
    error('rbfcluster:invalidHosts', 'HOSTS must be %s; got %s', what, describe_value(target));
  end
  for k = 1:numel(target)
    name = target{k};
    if ~ischar(name) || rows(name) ~= 1 || isempty(regexp(name, '^[A-Za-z0-9._:-]+$', 'once'))
      error('rbfcluster:invalidHosts', ['HOSTS{%d} must be a host name (letters, digits, ' ...
            '''.'', ''-'', ''_'', '':''); got %s'], k, describe_value(name));
    end
    if any(strcmpi(target(1:k - 1), name))
      error('rbfcluster:invalidHosts', 'HOSTS{%d}, "%s", is listed twice', k, name);
    end
  end
end

function text = describe_value(value)
  if ischar(value) && rows(value) <= 1
    text = sprintf('''%s''', value);
  elseif isnumeric(value) && isscalar(value)
    text = sprintf('%s %s', class(value), num2str(value));
  else
    text = sprintf('%s %s', class(value), mat2str(size(value)));
  end
end

function job = job_for(plugin, args, asked)
  % What each plug-in's split is (split_table), for ASKED outputs: the
  % plug-in's results, then FAULTS.
  row = plugin_row(plugin);
  [arity, split_at, outputs, local_pays] = row{2:5};
  if numel(args) < arity
    error('rbfcluster:invalidArguments', '%s takes %d arguments; got %d', plugin, arity, numel(args));
  end
  if asked > outputs + 1
    error('rbfcluster:invalidArguments', '%s gives at most %d results, then FAULTS; %d outputs asked', ...
          plugin, outputs, asked);
  end
  results = min(max(asked, 1), outputs);
  points = args{split_at};
  shared = args([1:split_at - 1, split_at + 1:arity]);
  % The plug-in's own checks, on no points: a refused call never leaves
  % here, and the empty results give the rows the chunks join into.
  empty = cell(1, results);
  [empty{:}] = feval(plugin, args{1:split_at - 1}, points(:, []), args{split_at + 1:arity});
  job = struct('plugin', plugin, 'arity', arity, 'split_at', split_at, 'points', points, ...
               'shared', {shared}, 'outputs', outputs, 'results', results, 'empty', {empty}, ...
               'local_pays', local_pays);
end

function opts = parse_options(args)
  opts = struct('ChunkTimeout', 60, 'ConnectTimeout', 10, 'Chunks', [], 'ChunkBytes', 2^18, ...
                'OnFault', 'reassign', 'RemotePath', '', 'Plugins', {{'rbfevalpoints'}});
  if mod(numel(args), 2) ~= 0
    error('rbfcluster:invalidOption', 'options come as name, value pairs; got %d arguments after the plug-in''s', ...
          numel(args));
  end
  known = fieldnames(opts);
  for k = 1:2:numel(args)
    name = args{k};
    hit = [];
    if ischar(name)
      hit = find(strcmpi(known, name));
    end
    if isempty(hit)
      error('rbfcluster:invalidOption', 'option name %s is not known; known: %s', ...
            describe_value(name), strjoin(known', ', '));
    end
    opts.(known{hit}) = args{k + 1};
  end
  positive = @(v) isnumeric(v) && isreal(v) && isscalar(v) && v > 0;   % NaN fails too
  for name = {'ChunkTimeout', 'ConnectTimeout', 'ChunkBytes'}
    if ~positive(opts.(name{1}))
      error('rbfcluster:invalidOption', '''%s'' must be a positive real number; got %s', ...
            name{1}, describe_value(opts.(name{1})));
    end
    opts.(name{1}) = double(opts.(name{1}));
  end
  if ~isempty(opts.Chunks) && ~(positive(opts.Chunks) && opts.Chunks == fix(opts.Chunks) && isfinite(opts.Chunks))
    error('rbfcluster:invalidOption', '''Chunks'' must be a positive whole number; got %s', ...
          describe_value(opts.Chunks));
  end
  if ~ischar(opts.OnFault) || ~any(strcmp(opts.OnFault, {'reassign', 'error'}))
    error('rbfcluster:invalidOption', '''OnFault'' must be ''reassign'' or ''error''; got %s', ...
          describe_value(opts.OnFault));
  end
  if ~ischar(opts.RemotePath) || rows(opts.RemotePath) > 1
    error('rbfcluster:invalidOption', '''RemotePath'' must be a folder name; got %s', ...
          describe_value(opts.RemotePath));
  end
  if ischar(opts.Plugins)
    opts.Plugins = {opts.Plugins};
  end
  if ~iscellstr(opts.Plugins) || isempty(opts.Plugins)
    error('rbfcluster:invalidOption', '''Plugins'' must be a plug-in''s name or a cell array of them; got %s', ...
          describe_value(opts.Plugins));
  end
end

function [out, faults] = run_split(hosts, job, opts)
  % Chunks of job.points (the argument at position job.split_at among
  % job.shared) over cluster hosts: each host checked and sent the shared
  % arguments once, then the schedule of run_chunks.
  faults = struct('host', {}, 'reason', {}, 'message', {});
  opened_here = iscell(hosts);
  links = [];
  unwind_protect
    if opened_here
      [links, faults] = connect_hosts(hosts, {job.plugin}, opts);
    else
      links = hosts;
      % A kept link checked for other plug-ins only.
      unchecked = cellfun(@(found) ~any(strcmp(found, job.plugin)), {links.plugins});
      s = schedule(0, numel(links), faults);
      for h = find(unchecked)
        [links, s] = drop(links, s, h, 'noplugin', ...
          sprintf('it was not checked for %s (connect with ''Plugins'')', job.plugin), opts, job);
      end
      faults = s.faults;
      links = links(~unchecked);
    end
    if isempty(links)
      error('rbfcluster:connect', 'no host to compute on: the list of hosts or links is empty');
    end
    edges = chunk_edges(job, numel(links), opts);
    s = schedule(numel(edges) - 1, numel(links), faults);
    for h = 1:numel(links)
      try
        reval(sprintf('rbf_shared__ = precv(sockets(1));'), links(h).connection(2));
        psend(job.shared, links(h).connection(2));
      catch err
        [links, s] = drop(links, s, h, 'lost', err.message, opts, job);
      end
    end
    transport = struct('send', @(link, h, chunk) send_to_host(link, job, edges, chunk), ...
                       'poll', @(link, chunk) poll_host(link));
    [out, faults] = run_chunks(links, s, job, edges, opts, transport, 'host');
  unwind_protect_cleanup
    if opened_here
      close_links(links);
    end
  end_unwind_protect
end

function [link, message] = send_to_host(link, job, edges, chunk)
  message = '';
  try
    reval(chunk_command(job), link.connection(2));
    psend(job.points(:, edges(chunk) + 1:edges(chunk + 1)), link.connection(2));
  catch err
    message = err.message;
  end
end

function [link, reply, message] = poll_host(link)
  reply = [];
  message = '';
  try
    if ~isempty(select_sockets(link.connection(2), 0))
      reply = precv(link.connection(2));
    end
  catch err
    message = err.message;
  end
end

function [out, faults] = run_chunks(links, s, job, edges, opts, transport, word)
  % The schedule hosts and local workers share: chunks go to the free
  % links in turn, each busy link's answer is looked for without waiting
  % (pausing 2 ms, where Ctrl-C is taken, when none came), and a link that
  % fails or takes longer than ChunkTimeout is dropped and its chunk goes to
  % another. transport.send(link, h, chunk) sends a chunk, answering '' or
  % what failed; transport.poll(link, chunk) answers the reply, [] while
  % there is none, or what failed. Each result's chunks are joined in order.
  finished = false;
  unwind_protect
    while ~isempty(s.todo) || any(s.busy)
      for h = find(s.alive & s.busy == 0)
        if isempty(s.todo)
          break;
        end
        s = assign(s, h);
        [links(h), message] = transport.send(links(h), h, s.busy(h));
        if ~isempty(message)
          [links, s] = drop(links, s, h, 'lost', message, opts, job);
        end
      end
      require_one_left(s, word);
      waited = true;
      for h = find(s.busy)
        [links(h), reply, message] = transport.poll(links(h), s.busy(h));
        if ~isempty(message)
          [links, s] = drop(links, s, h, 'lost', message, opts, job);
        elseif iscell(reply)
          s = answered(s, h, checked_reply(reply, links(h).host, job, edges, s.busy(h)));
          waited = false;
        else
          [links, s] = drop_if_late(links, s, h, opts, job);
        end
      end
      if waited
        pause(0.002);   % Ctrl-C is taken here
      end
    end
    finished = true;
  unwind_protect_cleanup
    if ~finished
      % A call that stopped mid-chunk leaves those links in an unknown state.
      close_links(links(s.busy ~= 0));
    end
  end_unwind_protect
  out = joined(job, s.results);
  faults = s.faults;
end

% The schedule's state: the chunks still to do, the chunk each host or
% worker computes (0: free) since when, which are alive, the faults so far
% and the chunks' results.

function s = schedule(chunks, workers, faults)
  s = struct('todo', 1:chunks, 'busy', zeros(1, workers), 'started', zeros(1, workers), ...
             'alive', true(1, workers), 'faults', faults, 'results', {cell(1, chunks)});
end

function s = assign(s, h)
  s.busy(h) = s.todo(1);
  s.started(h) = time();
  s.todo(1) = [];
end

function s = answered(s, h, values)
  s.results{s.busy(h)} = values;
  s.busy(h) = 0;
end

function [links, s] = drop_if_late(links, s, h, opts, job)
  if s.alive(h) && s.busy(h) && time() - s.started(h) > opts.ChunkTimeout
    [links, s] = drop(links, s, h, 'timeout', sprintf('no answer within %g s', opts.ChunkTimeout), opts, job);
  end
end

function require_one_left(s, word)
  if ~any(s.alive)
    last = s.faults(end);
    error(['rbfcluster:' last.reason], '%s: no %s left: %s', last.host, word, last.message);
  end
end

function [links, s] = drop(links, s, h, reason, message, opts, job)
  % The link h is closed and named in a warning and in the faults, and its
  % chunk goes back to the chunks to do; with OnFault 'error' it raises.
  host = links(h).host;
  chunk = s.busy(h);
  what = '';
  if chunk > 0
    what = sprintf('; its chunk %d goes to another %s', chunk, worker_word(links(h)));
  end
  if strcmp(opts.OnFault, 'error')
    close_links(links(h));
    error(['rbfcluster:' reason], '%s: %s during %s', host, message, job.plugin);
  end
  warning(['rbfcluster:' reason], '%s dropped (%s): %s%s', host, reason, message, what);
  s.faults(end + 1) = struct('host', host, 'reason', reason, 'message', message);
  s.alive(h) = false;
  if chunk > 0
    s.todo(end + 1) = chunk;
    s.busy(h) = 0;
  end
  close_links(links(h));
end

function out = joined(job, results)
  % Each result's chunks joined by columns, after the empty result of the
  % plug-in's own check, which gives their rows.
  out = job.empty;
  for k = 1:numel(out)
    out{k} = [out{k}, cellfun(@(values) values{k}, results, 'UniformOutput', false){:}];
  end
end

function edges = chunk_edges(job, workers, opts)
  m = columns(job.points);
  chunks = opts.Chunks;
  if isempty(chunks)
    % Chunks small enough for a socket's buffers, so that sending one to a
    % host whose link has just gone silent returns and the wait is the
    % bounded poll rather than a blocked send.
    chunks = max(4 * workers, ceil(8 * numel(job.points) / opts.ChunkBytes));
  end
  edges = round(linspace(0, m, max(min(chunks, m), 1) + 1));
end

function values = checked_reply(reply, host, job, edges, chunk)
  % A chunk's answer, {true, {results}} or {false, identifier, message}.
  if ~reply{1}
    error('rbfcluster:remote', '%s: %s failed there: %s (%s)', host, job.plugin, reply{3}, reply{2});
  end
  values = reply{2};
  width = edges(chunk + 1) - edges(chunk);
  if ~iscell(values) || numel(values) ~= job.results
    error('rbfcluster:remote', '%s: %s answered no %d results for a chunk', host, job.plugin, job.results);
  end
  for k = 1:job.results
    if columns(values{k}) ~= width || rows(values{k}) ~= rows(job.empty{k})
      error('rbfcluster:remote', '%s: %s answered a %dx%d result %d for a chunk of %d columns', ...
            host, job.plugin, rows(values{k}), columns(values{k}), k, width);
    end
  end
end

function command = chunk_command(job)
  % Runs on the host: receive the chunk, evaluate it, answer {true, value}
  % or {false, identifier, message}, so that a remote error keeps its text.
  command = sprintf(['rbf_args__ = rbf_shared__; rbf_points__ = precv(sockets(1)); ' ...
                     'try; rbf_values__ = cell(1, %d); ' ...
                     '[rbf_values__{:}] = %s(rbf_args__{1:%d}, rbf_points__, rbf_args__{%d:end}); ' ...
                     'rbf_reply__ = {true, rbf_values__}; ' ...
                     'catch rbf_err__; rbf_reply__ = {false, rbf_err__.identifier, rbf_err__.message}; ' ...
                     'end; psend(rbf_reply__, sockets(1));'], job.results, job.plugin, job.split_at - 1, ...
                    job.split_at);
end

function word = worker_word(link)
  word = 'host';
  if isfield(link, 'pid')
    word = 'worker';
  end
end

function [links, faults] = connect_hosts(hosts, plugins, opts)
  % One single-server network per host, each checked. A host that fails is
  % dropped with a warning (OnFault 'reassign') or raises its error
  % ('error'); none left raises the last one's.
  links = struct('host', {}, 'connection', {}, 'plugins', {});
  faults = struct('host', {}, 'reason', {}, 'message', {});
  pkg('load', 'parallel');
  probes = probe_for(plugins);
  for h = 1:numel(hosts)
    [link, reason, message] = connect_one(hosts{h}, plugins, probes, opts);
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

function probes = probe_for(plugins)
  % Each plug-in's probe: its arguments, and here its result's digest and
  % this build's identity. 2 x 512 centers and points whose 262 144 pairs
  % put the kernel's exp at arguments spread over [-46, 0]: glibc's exp for
  % CPUs with and without FMA differ on 180 of them, the correctly rounded
  % one from glibc's on 221 (doc/scale-out.md).
  t = (0:511) / 511;
  p.C = [7 * t; 3 * sin(37 * t)];
  p.X = [7 * t(end:-1:1) + 0.01; 3 * cos(53 * t)];
  p.pairs = reshape(permute(p.X, [1 3 2]) - p.C, 2, []);
  p.sigma = 1.3;
  probes = struct('plugin', plugins, 'args', [], 'digest', [], 'identity', []);
  for k = 1:numel(plugins)
    row = plugin_row(plugins{k});
    probes(k).args = row{6}(p);
    probes(k).digest = bits_digest(feval(plugins{k}, probes(k).args{:}));
    probes(k).identity = build_identity(plugins{k});
  end
end

function digest = bits_digest(value)
  digest = hash('sha256', char(typecast(value(:), 'uint8'))');
end

function text = build_identity(plugin)
  % build-identity.txt beside the plug-in (cmake/build_identity.cmake), or
  % what stands for none: builds before identities were written.
  file = fullfile(fileparts(which(plugin)), 'build-identity.txt');
  text = 'none (a build older than build-identity.txt)';
  if exist(file, 'file')
    text = strtrim(strrep(fileread(file), sprintf('\n'), ', '));
  end
end

function [link, reason, message] = connect_one(host, plugins, probes, opts)
  link = [];
  [reason, message] = reach(host, opts.ConnectTimeout);
  if ~isempty(reason)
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
  prefix = '';
  if ~isempty(opts.RemotePath)
    prefix = sprintf('addpath(''%s''); ', strrep(opts.RemotePath, '''', ''''''));
  end
  % The session receives the probes and answers, per plug-in, '' or what
  % it lacks, its build identity and its probe's digest. The functions
  % used are those of this file, sent as text: the host's own copy may be
  % of another build.
  check = [prefix 'rbf_probes__ = precv(sockets(1)); rbf_answer__ = cell(numel(rbf_probes__), 3); ' ...
           'for rbf_k__ = 1:numel(rbf_probes__), rbf_p__ = rbf_probes__(rbf_k__); ' ...
           'if exist(rbf_p__.plugin) ~= 3, ' ...
           'rbf_answer__{rbf_k__, 1} = [rbf_p__.plugin '' plug-in (in folder '' pwd() '')'']; continue; end; ' ...
           'rbf_file__ = fullfile(fileparts(which(rbf_p__.plugin)), ''build-identity.txt''); ' ...
           'rbf_answer__{rbf_k__, 2} = ''none (a build older than build-identity.txt)''; ' ...
           'if exist(rbf_file__, ''file''), rbf_answer__{rbf_k__, 2} = ' ...
           'strtrim(strrep(fileread(rbf_file__), sprintf(''\n''), '', '')); end; ' ...
           'try, rbf_value__ = feval(rbf_p__.plugin, rbf_p__.args{:}); ' ...
           'rbf_answer__{rbf_k__, 3} = hash(''sha256'', char(typecast(rbf_value__(:), ''uint8''))''); ' ...
           'catch rbf_err__, rbf_answer__{rbf_k__, 1} = [rbf_p__.plugin '' plug-in that works ('' ' ...
           'rbf_err__.message '')'']; end; end; psend(rbf_answer__, sockets(1));'];
  try
    reval(check, connection(2));
    psend(rmfield(probes, {'digest', 'identity'}), connection(2));
    [answer, reason] = wait_answer(connection(2), opts.ConnectTimeout);
  catch err
    [answer, reason] = deal({}, 'lost');
    message = ['the check for the plug-in failed: ' err.message];
  end
  if strcmp(reason, 'timeout')
    message = sprintf('no answer to the check for the plug-in within %g s', opts.ConnectTimeout);
  elseif isempty(reason)
    [reason, message] = judge_answer(answer, probes);
  end
  if ~isempty(reason)
    close_links(link);
    link = [];
  end
end

function [reason, message] = judge_answer(answer, probes)
  reason = '';
  message = '';
  for k = 1:numel(probes)
    if ~isempty(answer{k, 1})
      reason = 'noplugin';
      message = sprintf('the server''s session finds no %s', answer{k, 1});
    elseif ~strcmp(answer{k, 2}, probes(k).identity)
      reason = 'otherbits';
      message = sprintf('its %s is of another build: %s there, %s here', probes(k).plugin, ...
                        answer{k, 2}, probes(k).identity);
    elseif ~strcmp(answer{k, 3}, probes(k).digest)
      reason = 'otherbits';
      message = sprintf(['its %s gives other bits than here on the probe (the same build: ' ...
                         'another exp, as the platform''s libm gives on a CPU of another kind)'], ...
                        probes(k).plugin);
    end
    if ~isempty(reason)
      return;
    end
  end
end

function [reason, message] = reach(host, limit)
  % The name resolves (an address is taken as it is) and the server's command port (12502) takes a
  % connection, within LIMIT seconds: pconnect to a host whose packets
  % vanish would wait for the system's TCP connect timeout (minutes), and
  % Ctrl-C would not stop it. Run beside this session and polled, so that
  % Ctrl-C is taken meanwhile. (The server starts a session for the probe,
  % which ends when the probe closes. The data port, 12501, is not probed:
  % the server would take a connection there for the next client's.)
  reason = '';
  message = '';
  command = sprintf(['exec timeout %g sh -c ''case "$1" in *[!0-9.]*) ' ...
                     'case "$1" in *:*) ;; *) getent hosts "$1" >/dev/null || exit 2 ;; esac ;; esac; ' ...
                     'bash -c "exec 3<>/dev/tcp/$1/12502" 2>/dev/null || exit 3'' sh %s'], ...
                    limit, host);
  pid = system(command, false, 'async');
  status = [];
  unwind_protect
    while isempty(status)
      [done, raw] = waitpid(pid, WNOHANG());
      if done == pid
        status = WEXITSTATUS(raw);
      else
        pause(0.002);   % Ctrl-C is taken here
      end
    end
  unwind_protect_cleanup
    if isempty(status)
      kill(pid, 15);   % timeout passes it on to the probe
      waitpid(pid);
    end
  end_unwind_protect
  switch status
    case 0
    case 2
      reason = 'connect';
      message = 'the name does not resolve here (getent hosts)';
    case 3
      reason = 'connect';
      message = 'its server''s port 12502 refuses a connection or cannot be reached';
    case 124
      reason = 'timeout';
      message = sprintf('its server''s port 12502 gave no answer within %g s', limit);
    otherwise
      reason = 'connect';
      message = sprintf('the probe of its port failed (status %d)', status);
  end
end

function [answer, reason] = wait_answer(connection, limit)
  answer = {};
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
      if isfield(links(h), 'pid')
        stop_worker(links(h));
      else
        sclose(links(h).connection);
      end
    catch
      % already closed or broken: nothing more to free
    end
  end
end

% Local workers: Octave sessions started here, each waiting for files in
% FOLDER (under /dev/shm, memory, where it exists): the job's shared
% arguments, then the number of its next chunk in w<worker>.<n>; it answers
% with result<chunk>.bin. Octave reads a pipe in blocks, so files, renamed
% into place whole, carry the commands too.

function [out, faults] = run_local(count, job, opts)
  faults = struct('host', {}, 'reason', {}, 'message', {});
  if ~job.local_pays || count == 1 || columns(job.points) < 2
    args = [job.shared(1:job.split_at - 1), {job.points}, job.shared(job.split_at:end)];
    out = cell(1, job.results);
    [out{:}] = feval(job.plugin, args{:});
    return;
  end
  folder = local_folder();
  workers = struct('host', {}, 'connection', {}, 'plugins', {}, 'pid', {});
  unwind_protect
    shared = job.shared;
    results = job.results;
    save('-binary', fullfile(folder, 'shared.bin'), 'shared', 'results');
    plugin_dir = fileparts(which(job.plugin));
    for k = 1:count
      workers(k) = start_worker(k, plugin_dir, job.plugin, folder);
    end
    edges = chunk_edges(job, count, opts);
    for c = 1:numel(edges) - 1
      points = job.points(:, edges(c) + 1:edges(c + 1));
      save('-binary', fullfile(folder, sprintf('points%d.bin', c)), 'points');
    end
    transport = struct('send', @(worker, h, chunk) send_to_worker(worker, h, chunk, folder), ...
                       'poll', @(worker, chunk) poll_worker(worker, chunk, folder));
    [out, faults] = run_chunks(workers, schedule(numel(edges) - 1, count, faults), job, edges, opts, ...
                               transport, 'worker');
  unwind_protect_cleanup
    close_links(workers);
    confirm_recursive_rmdir(false, 'local');
    [~] = rmdir(folder, 's');
  end_unwind_protect
end

function [worker, message] = send_to_worker(worker, h, chunk, folder)
  % The worker's next command file (its count in worker.connection).
  worker.connection = worker.connection + 1;
  put_file(fullfile(folder, sprintf('w%d.%d', h, worker.connection)), sprintf('%d', chunk));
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

function folder = local_folder()
  base = tempdir();
  if exist('/dev/shm', 'dir')
    base = '/dev/shm';
  end
  % Named after this session, so that each session can tell its own.
  folder = tempname(base, sprintf('rbfcluster-%d-', getpid()));
  [ok, message] = mkdir(folder);
  if ~ok
    error('rbfcluster:lost', 'local: cannot make a folder for the workers: %s', message);
  end
end

function put_file(file, text)
  % Written beside, then renamed: the reader sees all of it or nothing.
  fid = fopen([file '.part'], 'w');
  fputs(fid, text);
  fclose(fid);
  rename([file '.part'], file);
end

function worker = start_worker(k, plugin_dir, plugin, folder)
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  quote = @(text) strrep(text, '''', '''''');
  command = sprintf('addpath(''%s''); addpath(''%s''); rbfcluster(''worker'', ''%s'', ''%s'', %d, %d);', ...
                    quote(fileparts(mfilename('fullpath'))), quote(plugin_dir), quote(folder), plugin, k, getpid());
  pid = system(sprintf('exec ''%s'' --norc --no-history --quiet --eval "%s" </dev/null', ...
                       strrep(octave, '''', '''\'''''), strrep(command, '"', '\"')), false, 'async');
  if pid <= 0
    error('rbfcluster:connect', 'local worker %d: could not start %s', k, octave);
  end
  worker = struct('host', sprintf('local worker %d', k), 'connection', 0, 'plugins', {{plugin}}, 'pid', pid);
end

function stop_worker(worker)
  % Only a worker still running as this session's child: one already
  % ended and waited for (its pid maybe another process's by now) is left.
  if worker.pid > 0 && waitpid(worker.pid, WNOHANG()) == 0
    kill(worker.pid, 9);
    waitpid(worker.pid);
  end
end

function local_worker(folder, plugin, k, parent)
  % The worker's loop: ends when the session that started it has ended or
  % its folder is gone (that session also ends it).
  loaded = load(fullfile(folder, 'shared.bin'));
  shared = loaded.shared;
  results = loaded.results;
  row = plugin_row(plugin);
  split_at = row{3};
  next = 1;
  while true
    command = fullfile(folder, sprintf('w%d.%d', k, next));
    if ~exist(command, 'file')
      if kill(parent, 0) ~= 0 || ~exist(folder, 'dir')
        return;
      end
      pause(0.001);
      continue;
    end
    c = str2double(fileread(command));
    next = next + 1;
    loaded = load(fullfile(folder, sprintf('points%d.bin', c)));
    try
      values = cell(1, results);
      [values{:}] = feval(plugin, shared{1:split_at - 1}, loaded.points, shared{split_at:end});
      reply = {true, values};
    catch err
      reply = {false, err.identifier, err.message};
    end
    answer = fullfile(folder, sprintf('result%d.bin', c));
    save('-binary', [answer '.part'], 'reply');
    rename([answer '.part'], answer);
  end
end
