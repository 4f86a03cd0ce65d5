function chunked = runs_in_chunks(decl)
  % Whether the plug-in's gateway (gateways/<name>.cpp, beside its
  % declaration) does its work in interruptible chunks, the host asked for
  % Ctrl-C between them (run.in_chunks or run.in_columns, gateway.h): the
  % calls that can be interrupted.
  gateway = fileread(fullfile(fileparts(decl.file), [decl.name '.cpp']));
  chunked = ~isempty(regexp(gateway, 'run\.in_(chunks|columns)\s*\(', 'once'));
end
