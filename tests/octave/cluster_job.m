function job = cluster_job(seed, d, centers, points, count, sigma)
  % The arguments of a job split over columns of points, with specials in
  % the points and one point on a center, and the results of one direct
  % call that a split must give bit for bit: rbfevalpoints' values f and
  % rbfgradient's gradients G and values F. Mostly numbers other than 0, so
  % that the comparisons are of values terms made.
  rand('seed', seed); randn('seed', seed);
  job.C = random_values(d, centers, 0);
  job.w = random_values(1, centers, 0);
  job.X = random_values(d, points, 0.002);
  job.X(:, 7) = job.C(:, 2);
  job.count = count;
  job.sigma = sigma;
  job.f = rbfevalpoints(job.w, job.C, job.X, count, sigma);
  [job.G, job.F] = rbfgradient(job.w, job.C, job.X, count, sigma);
  if nnz(isfinite(job.f) & job.f ~= 0) < numel(job.f) / 2 || nnz(isfinite(job.G) & job.G ~= 0) < numel(job.G) / 2
    error('the points gave mostly NaN, infinite or zero values');
  end
end
