function test_install()
  % cmake --install, staged with DESTDIR under the prefix /opt/rbf, puts the
  % plug-ins and their help files into <prefix>/<RBF_INSTALL_SUBDIR>, where
  % they work once that folder is on the path.
  scratch = tempname();
  mkdir(scratch);
  cleanup = onCleanup(@() remove_tree(scratch));
  command = sprintf('DESTDIR=''%s'' ''%s'' --install ''%s'' --prefix /opt/rbf', ...
                    scratch, getenv('RBF_CMAKE'), getenv('RBF_BUILD_DIR'));
  [status, output] = system(command);
  if status ~= 0
    error('%s failed:\n%s', command, output);
  end
  folder = fullfile(scratch, 'opt', 'rbf', getenv('RBF_INSTALL_SUBDIR'));
  addpath(folder);
  check_plugins_in(folder);
end
