function s = new_schedule(chunks, workers, faults)
  % The schedule's state: the chunks still to do, the chunk each host or
  % worker computes (0: free) since when, which are alive, the faults so far
  % and the chunks' results.
  s = struct('todo', 1:chunks, 'busy', zeros(1, workers), 'started', zeros(1, workers), ...
             'alive', true(1, workers), 'faults', faults, 'results', {cell(1, chunks)});
end
