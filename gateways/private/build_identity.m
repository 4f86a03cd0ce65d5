function identity = build_identity(plugin)
  % This build's identity, as a host's check answers it too: {rbfinfo's
  % identity field ('' where rbfinfo has none), build-identity.txt beside
  % the plug-in (cmake/build_identity.cmake; '' where there is none)}.
  identity = {'', ''};
  try
    info = rbfinfo(0);
    if isfield(info, 'identity')
      identity{1} = info.identity;
    end
  catch
    % no rbfinfo on the path: the file alone
  end
  file = fullfile(fileparts(which(plugin)), 'build-identity.txt');
  if exist(file, 'file')
    identity{2} = fileread(file);
  end
end
