function test_interrupt()
  % Ctrl-C during a long call of each declared plug-in that runs in
  % interruptible chunks, in a session driven as a user drives it
  % (interrupted_session): the prompt is back within 0.1 s of the signal,
  % the next command runs, the call's output variable is not assigned,
  % resident memory does not grow over 20 interrupted calls, and later calls
  % give the reference loops' bits.
  %
  % rbfgram in both forms: a kernel vector of 10^8 points (one column,
  % stopped within it) and matrices of about 1 GB, made uninitialised, or
  % smaller ones where the machine has less memory available
  % (interrupted_session's gram_sizes).
  %
  % Without the checks the calls run on to their end: 1.6 s (rbfeval) to
  % 30 s (rbfmagnitude) after they began, and their output is assigned.
  % Other work on the machine can delay a signal's handling now and then,
  % so 2 of 20 calls may take up to 0.5 s; the median must stay under 0.1 s.
  % The prompt of an interrupted 1 GB kernel matrix also waits for Octave to
  % free what the call wrote (doc/interrupts.md), which a loaded machine
  % stretches: there any number of calls may take up to 0.5 s, the median
  % still under 0.1 s.
  calls = 20;
  result = interrupted_session(calls, 0.5);
  printf('rbfgram: a kernel vector of %d points, matrices of %d^2 entries\n', ...
         result.sizes.vector_rows, result.sizes.matrix_side);
  % Every declared plug-in whose gateway runs in chunks has a long call.
  for decl = plugin_declarations()
    if runs_in_chunks(decl) && ~any(strcmp(decl.name, strtok(result.names, '_')))
      error('%s runs in interruptible chunks and has no long call in interrupted_session.m', decl.name);
    end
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
    printf('%s: prompt back %.1f ms after the signal (median), %.1f ms at most; %d calls ended first\n', ...
           name{1}, 1e3 * median(s.latency), 1e3 * late(1), s.ended_first);
    host_frees_large_result = any(strcmp(name{1}, {'rbfgram_symmetric', 'rbfgram_matrix'}));
    if median(s.latency) > 0.1 || (~host_frees_large_result && late(3) > 0.1) || late(1) > 0.5
      error('%s: prompt back after %s s', context, mat2str(s.latency, 3));
    end
    % The first calls settle the allocator; a call that kept its arrays
    % (rbfevalpoints' result is 8 MB, rbfgram's up to 1 GB) would add them
    % on every call.
    growth_mb = (s.rss_kb(end) - s.rss_kb(2)) / 1024;
    if growth_mb > 4
      error('%s: resident memory grew by %.1f MB from the 2nd call to the last', context, growth_mb);
    end
    if ~result.bits.(name{1})
      error('%s: a later call did not give the reference loop''s bits', name{1});
    end
  end
end
