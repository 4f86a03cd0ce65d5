function test_package()
  % The package tarball named by RBF_PACKAGE installs with pkg into a scratch
  % prefix, loads, computes exact values, shows its help and uninstalls.
  % Every pkg list and prefix points into the scratch folder, so the user's
  % own packages are neither seen nor touched. The scratch folder, the
  % tarball's copy, the prefix and the temporary folder pkg builds in all
  % have spaces in their paths, as a Windows user's have when the user name
  % holds one.
  package = getenv('RBF_PACKAGE');
  if ~exist(package, 'file')
    error('RBF_PACKAGE must name the package tarball; got "%s"', package);
  end
  top = tempname();
  scratch = fullfile(top, 'package scratch');
  temp = fullfile(scratch, 'temp folder');
  mkdir(temp);
  saved_tmpdir = getenv('TMPDIR');
  cleanup = onCleanup(@() finish(top, saved_tmpdir));
  setenv('TMPDIR', temp);
  [~, name, ext] = fileparts(package);
  tarball = fullfile(scratch, [name ext]);
  copyfile(package, tarball);
  pkg('prefix', fullfile(scratch, 'share dir'), fullfile(scratch, 'lib dir'));
  pkg('local_list', fullfile(scratch, 'local_list'));
  pkg('global_list', fullfile(scratch, 'global_list'));

  pkg('install', '-local', tarball);
  installed = pkg('list');
  if numel(installed) ~= 1 || ~strcmp(installed{1}.name, 'rbfkernels') ...
     || isempty(strfind(tarball, ['rbfkernels-' installed{1}.version '.tar.gz']))
    error('expected rbfkernels installed from %s alone', tarball);
  end
  folder = installed{1}.dir;

  pkg('load', 'rbfkernels');
  check_plugins_in(folder);
  if ~strcmp(rbfinfo(2).version, installed{1}.version)
    error('rbfinfo says version %s; the package is %s', rbfinfo(2).version, installed{1}.version);
  end
  if ~any(strcmp(lookfor('Norm of a Gaussian kernel expansion'), 'rbfmagnitude'))
    error('lookfor does not find rbfmagnitude');
  end

  pkg('unload', 'rbfkernels');
  pkg('uninstall', '-local', 'rbfkernels');
  if ~isempty(pkg('list')) || exist(folder, 'dir')
    error('pkg uninstall left rbfkernels behind in %s', folder);
  end
end

function finish(top, saved_tmpdir)
  setenv('TMPDIR', saved_tmpdir);
  remove_tree(top);
end
