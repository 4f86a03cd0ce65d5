function test_rbfbuild()
  % rbfbuild, run at the prompt, builds working plug-ins with their help
  % files, also where every path holds what a shell would split, expand or
  % run (the checkout, the output folder and the temporary folder: a space,
  % quotes, $HOME, $(...), `...` and ;), leaves the current folder as it was
  % and no copy of the sources behind, and a compile that fails stops it
  % with an error naming the plug-in and holding the compiler's words.
  root = fileparts(which('rbfbuild'));
  top = tempname();
  % What a shell would run is a file named after this run, looked for below.
  mark = sprintf('rbfbuild_ran_%d', getpid());
  odd = sprintf(' it''s "q" $HOME $(touch %s_a) `touch %s_b` ; x', mark, mark);
  scratch = fullfile(top, ['rbfbuild scratch' odd]);
  temp = fullfile(scratch, ['temp' odd]);
  mkdir(temp);
  saved_tmpdir = getenv('TMPDIR');
  saved_path = path();
  cleanup = onCleanup(@() finish(top, saved_tmpdir, saved_path));
  setenv('TMPDIR', temp);
  here = pwd();

  checkout = fullfile(scratch, ['check out' odd]);
  copy_sources(root, checkout);
  addpath(checkout);
  assert(strcmp(fileparts(which('rbfbuild')), checkout), 'the copy''s rbfbuild is not the one found');
  default_folder = fullfile(checkout, 'build', 'octave');
  chosen_folder = fullfile(scratch, ['out dir' odd]);
  built = {rbfbuild(), rbfbuild(chosen_folder)};
  assert(strcmp(built{1}, default_folder), 'rbfbuild() built into %s, expected %s', built{1}, default_folder);
  assert(strcmp(built{2}, chosen_folder), 'rbfbuild(folder) returned %s', built{2});
  assert(strcmp(pwd(), here), 'rbfbuild left the current folder at %s', pwd());
  for k = 1:numel(built)
    assert(~exist(fullfile(built{k}, 'rbfbuild-sources'), 'dir'), 'rbfbuild left its copy of the sources in %s', built{k});
    addpath(built{k});
    check_plugins_in(built{k});
    rmpath(built{k});
  end
  rmpath(checkout);
  ran = files_named(mark, top, here);
  assert(isempty(ran), 'a shell ran a command of a folder''s name: %s', strjoin(ran, ', '));

  % A copy of the sources with a gateway that does not compile.
  broken = fullfile(scratch, 'broken src');
  copy_sources(root, broken);
  fid = fopen(fullfile(broken, 'gateways', 'rbfmagnitude.cpp'), 'a');
  fprintf(fid, '\nthis_is_not_cpp here;\n');
  fclose(fid);
  out = fullfile(scratch, 'broken out');
  try
    rbfbuild(out, broken);
  catch err
    % The compiler's own words (GCC's and clang's "error:", the line's
    % name), which it writes to its error output.
    if ~strcmp(err.identifier, 'rbfbuild:compileFailed') || isempty(strfind(err.message, 'rbfmagnitude')) ...
       || isempty(strfind(err.message, 'error:')) || isempty(strfind(err.message, 'this_is_not_cpp'))
      error('expected rbfbuild:compileFailed naming rbfmagnitude with the compiler''s output, got %s: %s', ...
            err.identifier, err.message);
    end
    assert(strcmp(pwd(), here), 'a failed rbfbuild left the current folder at %s', pwd());
    assert(~exist(fullfile(out, 'rbfbuild-sources'), 'dir'), 'a failed rbfbuild left its copy of the sources');
    return;
  end
  error('rbfbuild returned although rbfmagnitude.cpp does not compile');
end

% What rbfbuild reads: the files at the top and the gateways (with
% rbfcluster's private/) and kernel folders, copied by the file functions (copyfile goes through a shell, where
% these folders' names would run).
function copy_sources(root, destination)
  for sub = {'', 'gateways', 'gateways/private', 'kernel'}
    mkdir(fullfile(destination, sub{1}));
    entries = dir(fullfile(root, sub{1}));
    for e = entries(~[entries.isdir])'
      in = fopen(fullfile(root, sub{1}, e.name), 'r');
      bytes = fread(in, Inf, '*uint8');
      fclose(in);
      out = fopen(fullfile(destination, sub{1}, e.name), 'w');
      fwrite(out, bytes, 'uint8');
      fclose(out);
    end
  end
end

function finish(top, saved_tmpdir, saved_path)
  setenv('TMPDIR', saved_tmpdir);
  path(saved_path);
  remove_tree(top);
end
