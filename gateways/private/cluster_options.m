function opts = cluster_options(args)
  % The options, NAME, VALUE pairs, each checked; see help rbfcluster.
  opts = struct('ChunkTimeout', 60, 'ConnectTimeout', 10, 'Chunks', [], 'ChunkBytes', 2^18, ...
                'OnFault', 'reassign', 'RemotePath', '', 'Plugins', {{}});
  if mod(numel(args), 2) ~= 0
    error('rbfcluster:invalidOption', 'options come as name, value pairs; got %d arguments after the plug-in''s', ...
          numel(args));
  end
  known = fieldnames(opts);
  for k = 1:2:numel(args)
    name = args{k};
    hit = [];
    if ischar(name)
      hit = find(strcmpi(known, name));
    end
    if isempty(hit)
      error('rbfcluster:invalidOption', 'option name %s is not known; known: %s', ...
            describe_value(name), strjoin(known', ', '));
    end
    opts.(known{hit}) = args{k + 1};
  end
  positive = @(v) isnumeric(v) && isreal(v) && isscalar(v) && v > 0;   % NaN fails too
  for name = {'ChunkTimeout', 'ConnectTimeout', 'ChunkBytes'}
    if ~positive(opts.(name{1}))
      error('rbfcluster:invalidOption', '''%s'' must be a positive real number; got %s', ...
            name{1}, describe_value(opts.(name{1})));
    end
    opts.(name{1}) = double(opts.(name{1}));
  end
  % Each chunk costs a round trip of its own, so more of them than this
  % only adds those.
  most_chunks = 4096;
  if ~isempty(opts.Chunks) && ~(positive(opts.Chunks) && opts.Chunks == fix(opts.Chunks) ...
                                && opts.Chunks <= most_chunks)
    error('rbfcluster:invalidOption', '''Chunks'' must be a whole number from 1 to %d; got %s', ...
          most_chunks, describe_value(opts.Chunks));
  end
  if ~ischar(opts.OnFault) || ~any(strcmp(opts.OnFault, {'reassign', 'error'}))
    error('rbfcluster:invalidOption', '''OnFault'' must be ''reassign'' or ''error''; got %s', ...
          describe_value(opts.OnFault));
  end
  if ~ischar(opts.RemotePath) || rows(opts.RemotePath) > 1
    error('rbfcluster:invalidOption', '''RemotePath'' must be a folder name; got %s', ...
          describe_value(opts.RemotePath));
  end
  if ischar(opts.Plugins)
    opts.Plugins = {opts.Plugins};
  end
  if ~iscellstr(opts.Plugins)
    error('rbfcluster:invalidOption', '''Plugins'' must be a plug-in''s name or a cell array of them; got %s', ...
          describe_value(opts.Plugins));
  end
end
