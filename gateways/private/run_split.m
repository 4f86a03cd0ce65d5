function [out, faults] = run_split(hosts, job, opts)
  % Chunks of the job over cluster hosts: each host checked and sent the
  % shared arguments once, then the schedule of run_chunks.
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
      s = new_schedule(0, numel(links), faults);
      for h = find(unchecked)
        [links, s] = drop_link(links, s, h, 'noplugin', ...
          sprintf('it was not checked for %s (connect with ''Plugins'')', job.plugin), opts, job);
      end
      faults = s.faults;
      links = links(~unchecked);
    end
    if isempty(links)
      error('rbfcluster:connect', 'no host to compute on: the list of hosts or links is empty');
    end
    edges = chunk_edges(job, numel(links), opts, false);
    s = new_schedule(numel(edges) - 1, numel(links), faults);
    for h = 1:numel(links)
      try
        reval('rbf_shared__ = precv(sockets(1));', links(h).connection(2));
        psend(job.shared, links(h).connection(2));
      catch err
        [links, s] = drop_link(links, s, h, 'lost', err.message, opts, job);
      end
    end
    transport = struct('send', @(link, h, chunk) send_to_host(link, job, edges, chunk), ...
                       'poll', @(link, chunk) poll_host(link), 'pause', 0.002);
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
    psend(chunk_of(job, edges, chunk), link.connection(2));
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

function command = chunk_command(job)
  % Runs on the host: receive the chunk's split inputs, put them in their
  % places among the shared arguments, evaluate, answer {true, values} or
  % {false, identifier, message}, so that a remote error keeps its text.
  command = sprintf(['rbf_args__ = rbf_shared__; rbf_args__(%s) = precv(sockets(1)); ' ...
                     'try; rbf_values__ = cell(1, %d); [rbf_values__{:}] = %s(rbf_args__{:}); ' ...
                     'rbf_reply__ = {true, rbf_values__}; ' ...
                     'catch rbf_err__; rbf_reply__ = {false, rbf_err__.identifier, rbf_err__.message}; ' ...
                     'end; psend(rbf_reply__, sockets(1));'], mat2str(job.split), job.results, job.plugin);
end
