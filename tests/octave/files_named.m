function found = files_named(prefix, varargin)
  % The paths of the files and folders whose names start with PREFIX, in
  % each folder given and every folder below it (no links followed): where
  % a shell that ran a command of a folder's name left what it made.
  found = {};
  for k = 1:numel(varargin)
    folder = varargin{k};
    entries = dir(folder);
    for e = entries(:)'
      if any(strcmp(e.name, {'.', '..'}))
        continue;
      end
      path = fullfile(folder, e.name);
      if strncmp(e.name, prefix, numel(prefix))
        found{end + 1} = path;
      end
      if e.isdir && ~S_ISLNK(lstat(path).mode)
        found = [found, files_named(prefix, path)];
      end
    end
  end
end
