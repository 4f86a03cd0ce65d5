function edges = chunk_edges(job, workers, opts)
  % The chunks' column edges: opts.Chunks of them, or by default 4 a
  % worker or more, so that none holds more than ChunkBytes of the split
  % inputs: a chunk fits a socket's buffers, and sending one to a host
  % whose link has just gone silent returns, the wait then being the
  % bounded poll rather than a blocked send.
  m = job.columns;
  chunks = opts.Chunks;
  if isempty(chunks)
    chunks = max(4 * workers, ceil(job.bytes_a_column * m / opts.ChunkBytes));
  end
  edges = round(linspace(0, m, max(min(chunks, m), 1) + 1));
end
