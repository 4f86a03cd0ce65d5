function limit = most_local_workers()
  % The most local workers a call may start: the plug-ins have no threads,
  % so a worker beyond the cores only shares one (nproc: the CPUs this
  % process may run on), and a small multiple leaves room for cores that
  % wait on memory.
  limit = 2 * nproc();
end
