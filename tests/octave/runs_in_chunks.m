function chunked = runs_in_chunks(decl)
  % Whether the plug-in's gateway (gateways/<name>.cpp, beside its
  % declaration) does its work in interruptible chunks, the host asked for
  % Ctrl-C between them: the calls that can be interrupted.
  gateway = fileread(fullfile(fileparts(decl.file), [decl.name '.cpp']));
  chunked = ~isempty(regexp(gateway, 'in_interruptible_\w+\s*\(', 'once'));
end
