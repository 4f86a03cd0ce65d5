function digest = bits_digest(value)
  digest = hash('sha256', char(typecast(value(:), 'uint8'))');
end
