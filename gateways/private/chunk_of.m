function parts = chunk_of(job, edges, chunk)
  % The chunk's columns of every split input.
  range = edges(chunk) + 1:edges(chunk + 1);
  parts = cellfun(@(a) a(:, range), job.parts, 'UniformOutput', false);
end
