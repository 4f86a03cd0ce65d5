function target = checked_hosts(target, workers_allowed)
  % HOSTS: a host name, a cell array of distinct host names, links from
  % RBFCLUSTER('connect', ...), or (for a job) a number of local workers,
  % at most most_local_workers(). Names go into the commands of the
  % checks, so they are names, not text.
  if workers_allowed && isnumeric(target) && isscalar(target) && isreal(target) ...
     && target >= 1 && target == fix(target)
    limit = most_local_workers();
    if target > limit
      error('rbfcluster:invalidHosts', ['HOSTS, a number of local workers, must be at most %d ' ...
            '(twice the %d CPUs here); got %s'], limit, nproc(), describe_value(target));
    end
    target = double(target);
    return;
  end
  if isstruct(target) && all(isfield(target, {'host', 'connection', 'plugins'}))
    return;
  end
  if ischar(target) && rows(target) <= 1
    target = {target};
  end
  if ~iscell(target)
    what = 'a cell array of host names or links from rbfcluster(''connect'', ...)';
    if workers_allowed
      what = [what ', or a whole number of local workers'];
    end
    error('rbfcluster:invalidHosts', 'HOSTS must be %s; got %s', what, describe_value(target));
  end
  for k = 1:numel(target)
    name = target{k};
    if ~ischar(name) || rows(name) ~= 1 || isempty(regexp(name, '^[A-Za-z0-9._:-]+$', 'once'))
      error('rbfcluster:invalidHosts', ['HOSTS{%d} must be a host name (letters, digits, ' ...
            '''.'', ''-'', ''_'', '':''); got %s'], k, describe_value(name));
    end
    if any(strcmpi(target(1:k - 1), name))
      error('rbfcluster:invalidHosts', 'HOSTS{%d}, "%s", is listed twice', k, name);
    end
  end
end
