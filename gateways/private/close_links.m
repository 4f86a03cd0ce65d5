function close_links(links)
  % Hosts' connections closed, local workers ended.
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
