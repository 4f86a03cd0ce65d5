function quoted = shell_quote(text)
  % TEXT as one word of a POSIX shell, whatever it holds: in single quotes,
  % each single quote inside written '\''.
  quoted = ['''' strrep(text, '''', '''\''''') ''''];
end
