function long = long_running(decl)
  % Whether a call of the declared plug-in can run long, so that Ctrl-C
  % must stop it: its gateway runs in interruptible chunks (runs_in_chunks),
  % or its declaration has columns that carry its work (declared_growth),
  % which a gateway that lost its chunks would not stop.
  long = runs_in_chunks(decl) || declared_growth(decl).grows;
end
