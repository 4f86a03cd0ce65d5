function n = declared_extent(e, args)
  % One declared extent of a result (plugin_declarations.m) for the call's
  % arguments: 1, or an input's rows or columns (all trailing extents).
  switch e.of
    case 'one'
      n = 1;
    case 'rows'
      n = size(args{e.position}, 1);
    case 'columns'
      n = prod(size(args{e.position})(2:end));
  end
end
