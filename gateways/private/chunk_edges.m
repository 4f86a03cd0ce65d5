function edges = chunk_edges(job, workers, opts, local)
  % The chunks' column edges: opts.Chunks of them, or by default, over
  % hosts, 4 a host or more, so that none holds more than ChunkBytes of
  % the split inputs: a chunk fits a socket's buffers, and sending one to a
  % host whose link has just gone silent returns, the wait then being the
  % bounded poll rather than a blocked send. Over LOCAL workers, which
  % read their chunks from memory, 2 a worker: each chunk costs the
  % session a round trip (about 0.4 ms here), and a second one a worker
  % lets the others take up the work of one slowed by the machine's other
  % work (measured: 2 a worker as fast as or faster than 1 and 4).
  m = job.columns;
  chunks = opts.Chunks;
  if isempty(chunks) && local
    chunks = 2 * workers;
  elseif isempty(chunks)
    chunks = max(4 * workers, ceil(job.bytes_a_column * m / opts.ChunkBytes));
  end
  edges = round(linspace(0, m, max(min(chunks, m), 1) + 1));
end
