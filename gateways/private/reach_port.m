function [reason, message] = reach_port(host, limit)
  % The name resolves (an address is taken as it is) and the server's
  % command port (12502) takes a connection, within LIMIT seconds: pconnect
  % to a host whose packets vanish would wait for the system's TCP connect
  % timeout (minutes), and Ctrl-C would not stop it. Run beside this
  % session and polled, so that Ctrl-C is taken meanwhile. The name reaches
  % the shell only quoted, as the script's argument. (The server starts a
  % session for the probe, which ends when the probe closes. The data port,
  % 12501, is not probed: the server would take a connection there for the
  % next client's.)
  reason = '';
  message = '';
  script = ['case "$1" in *[!0-9.]*) case "$1" in *:*) ;; ' ...
            '*) getent hosts "$1" >/dev/null || exit 2 ;; esac ;; esac; ' ...
            'true 3<>"/dev/tcp/$1/12502" 2>/dev/null || exit 3'];
  command = sprintf('exec timeout %g bash -c %s bash %s', limit, shell_quote(script), shell_quote(host));
  pid = system(command, false, 'async');
  status = [];
  unwind_protect
    while isempty(status)
      [done, raw] = waitpid(pid, WNOHANG());
      if done == pid
        status = WEXITSTATUS(raw);
      else
        pause(0.002);   % Ctrl-C is taken here
      end
    end
  unwind_protect_cleanup
    if isempty(status)
      kill(pid, 15);   % timeout passes it on to the probe
      waitpid(pid);
    end
  end_unwind_protect
  switch status
    case 0
    case 2
      reason = 'connect';
      message = 'the name does not resolve here (getent hosts)';
    case 3
      reason = 'connect';
      message = 'its server''s port 12502 refuses a connection or cannot be reached';
    case 124
      reason = 'timeout';
      message = sprintf('its server''s port 12502 gave no answer within %g s', limit);
    otherwise
      reason = 'connect';
      message = sprintf('the probe of its port failed (status %d)', status);
  end
end
