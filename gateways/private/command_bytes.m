function bytes = command_bytes()
  % The size of a command to a local worker, padded with spaces: the
  % worker reads exactly that many bytes, so that it waits for nothing more.
  bytes = 128;
end
