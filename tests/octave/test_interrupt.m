function test_interrupt()
  % Ctrl-C during a long call of each declared plug-in that can run long
  % (long_running: its gateway runs in interruptible chunks, or its work
  % grows with the columns its declaration names), in a session driven as a user drives it
  % (interrupted_session): the prompt is back within 0.1 s of the signal,
  % the next command runs, the call's output variable is not assigned,
  % resident memory does not grow over 20 interrupted calls, and later calls
  % give the reference loops' bits. Each long call is the plug-in's declared
  % valid call grown along its columns until it lasts 2 s or takes the
  % memory there is for it, measured in that session (lasting_call); its
  % signal comes 0.5 s into the call, or sooner where the call is shorter
  % or writes its result fast.
  %
  % rbfgram also in the forms its gateway takes other paths for: a kernel
  % vector of 10^8 points (one column, stopped within it) and both forms of
  % a matrix of about 1 GB, made uninitialised, or smaller ones where the
  % machine has less memory available (interrupted_session's gram_sizes);
  % and rbfeval over 4 * 10^7 centers whose kernel values are all subnormal,
  % where glibc's exp takes its slow path.
  %
  % Without the checks the calls run on to their end, and their output is
  % assigned. Other work on the machine can delay a signal's handling now
  % and then, so 2 of 20 calls may take up to 0.5 s; the median must stay
  % under 0.1 s. The prompt of an interrupted 1 GB kernel matrix also waits
  % for Octave to free what the call wrote (doc/interrupts.md), which a
  % loaded machine stretches: there any number of calls may take up to
  % 0.5 s, the median still under 0.1 s.
  calls = 20;
  result = interrupted_session(calls, 0.5);
  printf('rbfgram: a kernel vector of %d points, matrices of %d^2 entries; %.0f MB for each long call\n', ...
         result.sizes.vector_rows, result.sizes.matrix_side, result.budget / 2^20);
  % Every declared plug-in that can run long had its long call grown.
  for decl = plugin_declarations()
    if long_running(decl) && ~(isfield(result, 'grown') && isfield(result.grown, decl.name))
      error('%s can run long and no long call was grown from its declaration:\n%s', decl.name, result.log);
    end
  end
  for name = fieldnames(result.grown)'
    g = result.grown.(name{1});
    printf('%s: %d columns, %.2f s a call, %.0f MB; Ctrl-C %.0f ms into the call\n', name{1}, ...
           g.columns, g.seconds, g.bytes / 2^20, 1e3 * g.delay);
  end
  for name = result.names
    s = result.(name{1});
    context = sprintf('%s, %d interrupted calls', name{1}, calls);
    if numel(s.latency) ~= calls
      error('%s: %d calls were still running when their signal came (%d ended first):\n%s', ...
            context, numel(s.latency), s.ended_first, result.log);
    end
    if any(s.assigned)
      error('%s: the output was assigned after %d of them (the call was not stopped)', ...
            context, nnz(s.assigned));
    end
    if any(isnan(s.latency))
      error('%s: the session took the next command before the signal was sent', context);
    end
    late = sort(s.latency, 'descend');
    % The first calls settle the allocator; a call that kept its arrays
    % (a result is made before the work: rbfevalpoints' row, rbfgram's
    % matrix of up to 1 GB) would add what it wrote on every call.
    growth_mb = (s.rss_kb(end) - s.rss_kb(2)) / 1024;
    printf('%s: prompt back %.1f ms after the signal (median), %.1f ms at most; %d calls ended first; memory %+.1f MB\n', ...
           name{1}, 1e3 * median(s.latency), 1e3 * late(1), s.ended_first, growth_mb);
    if median(s.latency) > 0.1 || (~s.frees_large_result && late(3) > 0.1) || late(1) > 0.5
      error('%s: prompt back after %s s', context, mat2str(s.latency, 3));
    end
    if growth_mb > 4
      error('%s: resident memory grew by %.1f MB from the 2nd call to the last', context, growth_mb);
    end
    for b = result.bits.(name{1})
      if ~b.agree
        error('%s: a later call (%s) did not give the reference loop''s bits: %s', name{1}, b.call, b.why);
      end
    end
  end
end
