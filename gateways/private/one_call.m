function out = one_call(job)
  % The job as one call here.
  args = job.shared;
  args(job.split) = job.parts;
  out = cell(1, job.results);
  [out{:}] = feval(job.plugin, args{:});
end
