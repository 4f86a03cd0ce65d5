function word = link_word(link)
  word = 'host';
  if isfield(link, 'pid')
    word = 'worker';
  end
end
