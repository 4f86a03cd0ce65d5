function varargout = rbfcluster(varargin)
  % RBFCLUSTER  A plug-in's call with its points' columns split over cluster hosts or local workers.
  %   F = RBFCLUSTER(HOSTS, 'rbfevalpoints', WEIGHTS, CENTERS, X, COUNT, SIGMA)
  %   returns F = RBFEVALPOINTS(WEIGHTS, CENTERS, X, COUNT, SIGMA), bit for
  %   bit, with the columns of X cut into chunks that octave-parallel's
  %   cluster servers on the machines named in the cell array HOSTS compute.
  %   Every plug-in with a declaration (<plug-in>.decl beside it) is taken
  %   alike: the inputs its RBF_SPLIT names are cut into the same column
  %   ranges (their column counts must agree), every result is joined by
  %   columns, and a plug-in that splits nothing is one call here. E.g.
  %   K = RBFCLUSTER(HOSTS, 'rbfgram', A, B, SIGMA) splits the columns of B,
  %   [G, F] = RBFCLUSTER(HOSTS, 'rbfgradient', ...) those of X, G and F each
  %   joined (F computed only when asked for).
  %   F = RBFCLUSTER(N, ...) with a whole number N (at most twice the CPUs
  %   nproc reports) uses N worker processes on this machine instead, no
  %   server, no network, for plug-ins whose declaration says the split pays
  %   here (RBF_SPLIT_LOCAL_PAYS: see doc/scale-out.md); the others are one
  %   call here. The workers are kept for the next calls of this session
  %   and end with it (or when it is killed); RBFCLUSTER('start', N) starts
  %   them ahead, RBFCLUSTER('stop') ends them.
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
  %   plug-in, that its build is this one's (rbfinfo's identity where both
  %   have one, else build-identity.txt beside the plug-ins: the sources'
  %   digest and the kernel's exp) and that its plug-ins give this
  %   session's bits on a probe whose arguments separate the variants of exp
  %   (libm's for CPUs with and without FMA, and the correctly rounded one).
  %   It then receives the arguments other than the split ones once; chunks
  %   go to the hosts that are free, which are polled one by one, and a
  %   dropped host's chunk goes to another. Every wait is bounded (but
  %   pconnect's own to a server whose port has answered, and a send larger
  %   than the socket buffers to a host gone silent: see doc/scale-out.md),
  %   and Ctrl-C stops it; the connections a call opened are closed, and a
  %   kept link that was busy when a call stopped is closed too (open it
  %   anew), as are the local workers.
  %
  %   Options (name, value):
  %     'ChunkTimeout'   seconds a chunk may take on a host (default 60)
  %     'ConnectTimeout' seconds each step of a new connection may take: the
  %                      answer of the server's port, the check (default 10)
  %     'Chunks'         the number of chunks, at most 4096 (default: 4 a
  %                      host, or more so that none holds more than
  %                      ChunkBytes of the split inputs; 2 a local worker;
  %                      never more than their columns)
  %     'ChunkBytes'     the most bytes of split inputs in a chunk by default
  %                      over hosts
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
  %                      (default: every plug-in declared beside rbfcluster)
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
  %     rbfcluster:lost      the host's session or the local worker ended,
  %                          or its link broke
  %     rbfcluster:timeout   a chunk took longer than ChunkTimeout (a link
  %                          that went silent), or the port's answer or the
  %                          check longer than ConnectTimeout
  %     rbfcluster:remote    the plug-in raised an error there (its message
  %                          and identifier follow); it would on every host,
  %                          so it always raises
  %   Each message begins with the host's name. The arguments are first
  %   checked here by the plug-in itself on no columns, so a call it refuses
  %   raises its own identifier before any host is used; a plug-in without
  %   a declaration raises rbfcluster:invalidPlugin, split inputs whose
  %   columns differ rbfcluster:invalidArguments, and a list of hosts or an
  %   option it cannot take rbfcluster:invalidHosts or
  %   rbfcluster:invalidOption, each naming it.
  %
  %   The servers run without TLS (octave-pserver --no-auth: Debian's
  %   octave-parallel has none) and run the commands of anyone who reaches
  %   their ports: let only the cluster's own addresses reach them
  %   (doc/scale-out.md gives how to start and stop them and a firewall
  %   table). Every host's name must resolve to its address on every host,
  %   the client's too.
  %
  %   See also rbfevalpoints, rbfgram, rbfgradient, pconnect.
  %
  %   The parts (private/): the job from the declaration (cluster_job,
  %   plugin_declaration), hosts and their checks (checked_hosts,
  %   connect_hosts, reach_port, host_probe, build_identity), the transport
  %   to hosts (run_split), the schedule both share (run_chunks, drop_link),
  %   the local workers (run_local, local_pool, start_worker, local_worker).
  if nargin == 1 && ischar(varargin{1}) && strcmp(varargin{1}, 'worker')
    local_worker();
    return;
  elseif nargin == 1 && ischar(varargin{1}) && strcmp(varargin{1}, 'stop')
    local_pool('stop');
    return;
  elseif nargin == 2 && ischar(varargin{1}) && strcmp(varargin{1}, 'start')
    count = checked_hosts(varargin{2}, true);
    if ~isnumeric(count)
      error('rbfcluster:invalidHosts', 'N for ''start'' must be a whole number of local workers; got %s', ...
            describe_value(varargin{2}));
    end
    local_pool('workers', count, fileparts(mfilename('fullpath')));
    return;
  elseif nargin >= 2 && ischar(varargin{1}) && strcmp(varargin{1}, 'connect')
    opts = cluster_options(varargin(3:end));
    if isempty(opts.Plugins)
      % Every plug-in declared beside this helper (a build puts both there).
      found = dir(fullfile(fileparts(mfilename('fullpath')), '*.decl'));
      opts.Plugins = regexprep(sort({found.name}), '\.decl$', '');
    end
    cellfun(@plugin_declaration, opts.Plugins, 'UniformOutput', false);
    hosts = checked_hosts(varargin{2}, false);
    if ~iscell(hosts)
      error('rbfcluster:invalidHosts', 'HOSTS for ''connect'' must be host names; got links');
    end
    [links, faults] = connect_hosts(hosts, opts.Plugins, opts);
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
  job = cluster_job(varargin{2}, varargin(3:end), nargout);
  opts = cluster_options(varargin(3 + job.arity:end));
  faults = struct('host', {}, 'reason', {}, 'message', {});
  if isnumeric(target)
    [out, faults] = run_local(target, job, opts);
  elseif isempty(job.split)
    out = one_call(job);
  else
    [out, faults] = run_split(target, job, opts);
  end
  % The results asked for, then FAULTS after all the plug-in's results.
  varargout = [out, cell(1, job.outputs - numel(out)), {faults}];
end
