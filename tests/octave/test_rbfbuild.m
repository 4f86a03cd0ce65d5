function test_rbfbuild()
  % rbfbuild, run at the prompt, builds working plug-ins with their help
  % files, and a compile that fails stops it with an error naming the plug-in.
  root = fileparts(which('rbfbuild'));
  scratch = tempname();
  cleanup = onCleanup(@() remove_tree(scratch));

  built = rbfbuild(fullfile(scratch, 'out'));
  addpath(built);
  check_plugins_in(built);

  % A copy of the sources with a gateway that does not compile.
  broken = fullfile(scratch, 'src');
  mkdir(broken);
  copyfile(fullfile(root, 'gateways'), fullfile(broken, 'gateways'));
  copyfile(fullfile(root, 'kernel'), fullfile(broken, 'kernel'));
  fid = fopen(fullfile(broken, 'gateways', 'rbfmagnitude.cpp'), 'a');
  fprintf(fid, '\nthis is not C++\n');
  fclose(fid);
  try
    rbfbuild(fullfile(scratch, 'broken-out'), broken);
  catch err
    if ~strcmp(err.identifier, 'rbfbuild:compileFailed') || isempty(strfind(err.message, 'rbfmagnitude'))
      error('expected rbfbuild:compileFailed naming rbfmagnitude, got %s: %s', err.identifier, err.message);
    end
    return;
  end
  error('rbfbuild returned although rbfmagnitude.cpp does not compile');
end
