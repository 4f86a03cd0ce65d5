function [links, faults] = connect_hosts(hosts, plugins, opts)
  % One single-server network per host, each checked. A host that fails is
  % dropped with a warning (OnFault 'reassign') or raises its error
  % ('error'); none left raises the last one's.
  links = struct('host', {}, 'connection', {}, 'plugins', {});
  faults = struct('host', {}, 'reason', {}, 'message', {});
  pkg('load', 'parallel');
  probe = host_probe();
  identities = cellfun(@build_identity, plugins, 'UniformOutput', false);
  for h = 1:numel(hosts)
    [link, reason, message] = connect_one(hosts{h}, plugins, probe, identities, opts);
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

function [link, reason, message] = connect_one(host, plugins, probe, identities, opts)
  link = [];
  [reason, message] = reach_port(host, opts.ConnectTimeout);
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
  % The session receives the plug-ins and the probe, and answers what it
  % lacks ('' for nothing), each plug-in's build identity (as
  % build_identity answers it) and the probe's digest. The commands are
  % this file's, sent as text: the host's own copy may be of another build.
  check = [prefix 'rbf_check__ = precv(sockets(1)); rbf_answer__ = {'''', {}, ''''}; ' ...
           'for rbf_p__ = [rbf_check__.plugins, {rbf_check__.plugin}], if exist(rbf_p__{1}) ~= 3, ' ...
           'rbf_answer__{1} = [rbf_p__{1} '' plug-in (in folder '' pwd() '')'']; end; end; ' ...
           'if isempty(rbf_answer__{1}), rbf_info__ = ''''; ' ...
           'try, rbf_i__ = rbfinfo(0); if isfield(rbf_i__, ''identity''), rbf_info__ = rbf_i__.identity; end; ' ...
           'catch, end; for rbf_p__ = rbf_check__.plugins, ' ...
           'rbf_file__ = fullfile(fileparts(which(rbf_p__{1})), ''build-identity.txt''); rbf_text__ = ''''; ' ...
           'if exist(rbf_file__, ''file''), rbf_text__ = fileread(rbf_file__); end; ' ...
           'rbf_answer__{2}{end + 1} = {rbf_info__, rbf_text__}; end; ' ...
           'try, rbf_value__ = feval(rbf_check__.plugin, rbf_check__.args{:}); ' ...
           'rbf_answer__{3} = hash(''sha256'', char(typecast(rbf_value__(:), ''uint8''))''); ' ...
           'catch rbf_err__, rbf_answer__{1} = [rbf_check__.plugin '' plug-in that works ('' ' ...
           'rbf_err__.message '')'']; end; end; psend(rbf_answer__, sockets(1));'];
  try
    reval(check, connection(2));
    psend(struct('plugins', {plugins}, 'plugin', probe.plugin, 'args', {probe.args}), connection(2));
    [answer, reason] = wait_answer(connection(2), opts.ConnectTimeout);
  catch err
    [answer, reason] = deal({}, 'lost');
    message = ['the check for the plug-in failed: ' err.message];
  end
  if strcmp(reason, 'timeout')
    message = sprintf('no answer to the check for the plug-in within %g s', opts.ConnectTimeout);
  elseif isempty(reason)
    [reason, message] = judge_answer(answer, plugins, probe, identities);
  end
  if ~isempty(reason)
    close_links(link);
    link = [];
  end
end

function [reason, message] = judge_answer(answer, plugins, probe, identities)
  % rbfinfo's identities where both sides have one, else the files beside
  % the plug-ins (none on both: the probe alone), then the probe's bits.
  reason = '';
  message = '';
  if ~isempty(answer{1})
    reason = 'noplugin';
    message = sprintf('the server''s session finds no %s', answer{1});
    return;
  end
  for k = 1:numel(plugins)
    there = answer{2}{k};
    here = identities{k};
    which = 2 - (~isempty(there{1}) && ~isempty(here{1}));
    if ~strcmp(shown_identity(there{which}), shown_identity(here{which}))
      reason = 'otherbits';
      message = sprintf('its %s is of another build: %s there, %s here', plugins{k}, ...
                        shown_identity(there{which}), shown_identity(here{which}));
      return;
    end
  end
  if ~strcmp(answer{3}, probe.digest)
    reason = 'otherbits';
    message = sprintf(['its plug-ins give other bits than here on the probe (%s; the same build: ' ...
                       'another exp, as the platform''s libm gives on a CPU of another kind)'], probe.plugin);
  end
end

function text = shown_identity(identity)
  text = strtrim(strrep(identity, sprintf('\n'), ', '));
  if isempty(text)
    text = 'none (a build older than build-identity.txt)';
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
