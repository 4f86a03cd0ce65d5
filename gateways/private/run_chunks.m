function [out, faults, alive] = run_chunks(links, s, job, edges, opts, transport, word)
  % The schedule hosts and local workers share: chunks go to the free
  % links in turn, each busy link's answer is looked for without waiting
  % (pausing, where Ctrl-C is taken, when none came), and a link that
  % fails or takes longer than ChunkTimeout is dropped and its chunk goes to
  % another. transport.send(link, h, chunk) sends a chunk, answering '' or
  % what failed; transport.poll(link, chunk) answers the reply, [] while
  % there is none, or what failed; transport.pause is the pause, in
  % seconds (2 ms over hosts, 0.5 ms over local workers). Each result's
  % chunks are joined in order; ALIVE tells the links kept.
  finished = false;
  unwind_protect
    while ~isempty(s.todo) || any(s.busy)
      for h = find(s.alive & s.busy == 0)
        if isempty(s.todo)
          break;
        end
        s.busy(h) = s.todo(1);
        s.started(h) = time();
        s.todo(1) = [];
        [links(h), message] = transport.send(links(h), h, s.busy(h));
        if ~isempty(message)
          [links, s] = drop_link(links, s, h, 'lost', message, opts, job);
        end
      end
      require_one_left(s, word);
      waited = true;
      for h = find(s.busy)
        [links(h), reply, message] = transport.poll(links(h), s.busy(h));
        if ~isempty(message)
          [links, s] = drop_link(links, s, h, 'lost', message, opts, job);
        elseif iscell(reply)
          s.results{s.busy(h)} = checked_reply(reply, links(h).host, job, edges, s.busy(h));
          s.busy(h) = 0;
          waited = false;
        elseif time() - s.started(h) > opts.ChunkTimeout
          [links, s] = drop_link(links, s, h, 'timeout', sprintf('no answer within %g s', opts.ChunkTimeout), ...
                                 opts, job);
        end
      end
      if waited
        pause(transport.pause);   % Ctrl-C is taken here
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
  alive = s.alive;
end

function require_one_left(s, word)
  if ~any(s.alive)
    last = s.faults(end);
    error(['rbfcluster:' last.reason], '%s: no %s left: %s', last.host, word, last.message);
  end
end

function out = joined(job, results)
  % Each result's chunks joined by columns, after the empty result of the
  % plug-in's own check, which gives their rows.
  out = job.empty;
  for k = 1:numel(out)
    out{k} = [out{k}, cellfun(@(values) values{k}, results, 'UniformOutput', false){:}];
  end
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
