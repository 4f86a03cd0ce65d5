function [links, s] = drop_link(links, s, h, reason, message, opts, job)
  % The link h is closed and named in a warning and in the faults, and its
  % chunk goes back to the chunks to do; with OnFault 'error' it raises.
  host = links(h).host;
  chunk = s.busy(h);
  what = '';
  if chunk > 0
    what = sprintf('; its chunk %d goes to another %s', chunk, link_word(links(h)));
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
