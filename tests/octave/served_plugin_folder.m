function folder = served_plugin_folder(user)
  % A fresh folder under the temporary folder holding copies of the plug-ins
  % (their help files, declarations and the build's identity) that the path finds, readable by `user`, for the
  % sessions of a cluster server that runs as that user: they take the
  % client's current folder as theirs, and one they cannot read (a checkout
  % under a home folder of mode 700) fails them with only "could not save
  % variable". The caller removes it (remove_tree). An error names the cause
  % when `user` cannot read it all the same (a temporary folder it cannot
  % enter).
  source = fileparts(which('rbfevalpoints'));
  folder = tempname();
  mkdir(folder);
  plugins = dir(fullfile(source, '*.mex'));
  for name = regexprep({plugins.name}, '\.mex$', '')
    for ext = {'.mex', '.m'}
      [ok, message] = copyfile(fullfile(source, [name{1} ext{1}]), folder);
      if ~ok
        error('could not copy %s%s from %s into %s: %s', name{1}, ext{1}, source, folder, message);
      end
    end
  end
  % The declarations, which the client's rbfcluster reads beside the
  % plug-ins it finds (those here, in the servers' folder).
  for name = {dir(fullfile(source, '*.decl')).name}
    [ok, message] = copyfile(fullfile(source, name{1}), folder);
    if ~ok
      error('could not copy %s from %s into %s: %s', name{1}, source, folder, message);
    end
  end
  % The build's identity, which rbfcluster compares with the client's.
  [ok, message] = copyfile(fullfile(source, 'build-identity.txt'), folder);
  if ~ok
    error('could not copy build-identity.txt from %s into %s: %s', source, folder, message);
  end
  [status, output] = system(sprintf('chmod -R a+rX ''%s''', folder));
  if status ~= 0
    error('chmod of %s failed: %s', folder, output);
  end
  probe = sprintf('setpriv --reuid=%s --regid=%s --clear-groups test -r ''%s''', ...
                  user, user_group(user), fullfile(folder, 'rbfevalpoints.mex'));
  if system(probe) ~= 0
    remove_tree(folder);
    error(['user %s, which the cluster server runs as, cannot read %s: its sessions could not ' ...
           'load the plug-ins (set TMPDIR to a folder every user can enter)'], user, folder);
  end
end

function group = user_group(user)
  [status, group] = system(sprintf('id -gn %s', user));
  if status ~= 0
    error('no user %s here: %s', user, group);
  end
  group = strtrim(group);
end
