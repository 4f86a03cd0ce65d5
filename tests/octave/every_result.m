function r = every_result(f, args, count)
  % The first `count` results of f(args{:}), in a cell; f a function or
  % its name.
  r = cell(1, count);
  [r{:}] = feval(f, args{:});
end
