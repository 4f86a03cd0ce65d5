function r = called_from_rbfbuild()
  % Whether the function that called the caller is in rbfbuild.m.
  stack = dbstack('-completenames');
  r = false;
  if numel(stack) >= 3
    [~, file] = fileparts(stack(3).file);
    r = strcmp(file, 'rbfbuild');
  end
end
