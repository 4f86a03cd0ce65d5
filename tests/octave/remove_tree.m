function remove_tree(folder)
  % Deletes a scratch folder and everything in it, without asking.
  if exist(folder, 'dir')
    confirm_recursive_rmdir(false, 'local');
    rmdir(folder, 's');
  end
end
