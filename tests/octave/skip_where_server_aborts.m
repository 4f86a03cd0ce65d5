function skip_where_server_aborts()
  % Ends the test as skipped, naming why, where the loaded octave-parallel's
  % cluster server cannot serve: Debian 13's build of octave-parallel 4.0.2
  % starts octave-pserver, which then aborts on every connection with
  % glibc's "*** buffer overflow detected ***" (pconnect: "could not create
  % command stream"), so no test that connects to one can pass there.
  % parcellfun, which needs no server, works with it.
  installed = pkg('list', 'parallel');
  if ~isempty(installed) && strcmp(installed{1}.version, '4.0.2')
    error('rbftest:skipped', ['octave-parallel %s: its cluster server aborts on every connection ' ...
                              '(buffer overflow detected)'], installed{1}.version);
  end
end
