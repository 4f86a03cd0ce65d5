function test_result_memory()
  % A result larger than the memory the system has, or than the process may
  % map, is refused with <plug-in>:tooLarge before the host is asked for it,
  % its message giving the bytes needed and the bytes there are; one that
  % fits is computed.
  % 8 TiB: more than any machine these tests run on holds.
  assert_refused('rbfgram:tooLarge', {'1048576 x 1048576 doubles (the columns of ''A'' by those of ''B'')', ...
                                      '8796093022208 bytes, more than the'}, ...
                 @rbfgram, zeros(0, 2^20), zeros(0, 2^20), 1);
  % Under an address-space limit of 4 GB, a 16 GiB row is refused naming the
  % limit (a session without the check fails in the host's allocator, with
  % no identifier); in the same session a row of 1 GiB and a bit, which the
  % check measures, is computed.
  here = fileparts(mfilename('fullpath'));
  plugins = fileparts(which('rbfevalpoints'));
  script = ['try, f = rbfevalpoints(1, zeros(0, 1), zeros(0, 2^31 - 1), 1, 1); disp(''computed''), ' ...
            'catch err, disp(err.identifier), disp(err.message), end, ' ...
            'f = rbfevalpoints(2, zeros(0, 1), zeros(0, 2^27 + 1), 1, 1); ' ...
            'printf(''fits %d %d\n'', numel(f), all(f == 2))'];
  command = sprintf('ulimit -v 4000000 && %s --norc --no-history --quiet --path %s --path %s --eval %s 2>&1', ...
                    shell_quoted(fullfile(OCTAVE_HOME, 'bin', 'octave-cli')), shell_quoted(plugins), ...
                    shell_quoted(here), shell_quoted(script));
  output = run_shell(['bash -c ' shell_quoted(command)]);
  for part = {'rbfevalpoints:tooLarge', '1 x 2147483647 doubles (the columns of ''X''), 17179869176 bytes', ...
              'more than the 4096000000 bytes of the process''s address-space limit.', ...
              sprintf('fits %d 1', 2^27 + 1)}
    if isempty(strfind(output, part{1}))
      error('test_result_memory: under ulimit -v the session said "%s", without "%s"', output, part{1});
    end
  end
end

function quoted = shell_quoted(text)
  % text as one word of a POSIX shell, whatever it holds.
  quoted = ['''' strrep(text, '''', '''\''''') ''''];
end
