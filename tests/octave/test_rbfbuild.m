function test_rbfbuild()
  % rbfbuild, run at the prompt, builds working plug-ins with their help
  % files, also where every path holds a space (the checkout, the output
  % folder and the temporary folder, as under a Windows user name with a
  % space), leaves the current folder as it was, and a compile that fails
  % stops it with an error naming the plug-in.
  root = fileparts(which('rbfbuild'));
  top = tempname();
  scratch = fullfile(top, 'rbfbuild scratch');
  temp = fullfile(scratch, 'temp folder');
  mkdir(temp);
  saved_tmpdir = getenv('TMPDIR');
  saved_path = path();
  cleanup = onCleanup(@() finish(top, saved_tmpdir, saved_path));
  setenv('TMPDIR', temp);
  here = pwd();

  checkout = fullfile(scratch, 'check out');
  copy_sources(root, checkout);
  addpath(checkout);
  assert(strcmp(fileparts(which('rbfbuild')), checkout), 'the copy''s rbfbuild is not the one found');
  default_folder = fullfile(checkout, 'build', 'octave');
  chosen_folder = fullfile(scratch, 'out dir');
  built = {rbfbuild(), rbfbuild(chosen_folder)};
  assert(strcmp(built{1}, default_folder), 'rbfbuild() built into %s, expected %s', built{1}, default_folder);
  assert(strcmp(built{2}, chosen_folder), 'rbfbuild(folder) returned %s', built{2});
  assert(strcmp(pwd(), here), 'rbfbuild left the current folder at %s', pwd());
  for k = 1:numel(built)
    addpath(built{k});
    check_plugins_in(built{k});
    rmpath(built{k});
  end
  rmpath(checkout);

  % A copy of the sources with a gateway that does not compile.
  broken = fullfile(scratch, 'broken src');
  copy_sources(root, broken);
  fid = fopen(fullfile(broken, 'gateways', 'rbfmagnitude.cpp'), 'a');
  fprintf(fid, '\nthis is not C++\n');
  fclose(fid);
  try
    rbfbuild(fullfile(scratch, 'broken out'), broken);
  catch err
    if ~strcmp(err.identifier, 'rbfbuild:compileFailed') || isempty(strfind(err.message, 'rbfmagnitude'))
      error('expected rbfbuild:compileFailed naming rbfmagnitude, got %s: %s', err.identifier, err.message);
    end
    assert(strcmp(pwd(), here), 'a failed rbfbuild left the current folder at %s', pwd());
    return;
  end
  error('rbfbuild returned although rbfmagnitude.cpp does not compile');
end

% What rbfbuild reads: the files at the top and the gateways and kernel folders.
function copy_sources(root, destination)
  mkdir(destination);
  top_files = dir(root);
  top_files = top_files(~[top_files.isdir]);
  for k = 1:numel(top_files)
    copyfile(fullfile(root, top_files(k).name), destination);
  end
  copyfile(fullfile(root, 'gateways'), fullfile(destination, 'gateways'));
  copyfile(fullfile(root, 'kernel'), fullfile(destination, 'kernel'));
end

function finish(top, saved_tmpdir, saved_path)
  setenv('TMPDIR', saved_tmpdir);
  path(saved_path);
  remove_tree(top);
end
