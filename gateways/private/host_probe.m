function probe = host_probe()
  % The call every host's check makes, and its result's digest here. All
  % plug-ins of a build share one exp, so one plug-in's call tells them
  % all: rbfgram of 2 x 512 centers and points, whose 262 144 kernel values
  % put exp at arguments spread over [-46, 0]: glibc's exp for CPUs with
  % and without FMA differ on 180 of them, the correctly rounded one from
  % glibc's on 221 (doc/scale-out.md).
  t = (0:511) / 511;
  C = [7 * t; 3 * sin(37 * t)];
  X = [7 * t(end:-1:1) + 0.01; 3 * cos(53 * t)];
  probe = struct('plugin', 'rbfgram', 'args', {{C, X, 1.3}}, 'digest', '');
  probe.digest = bits_digest(feval(probe.plugin, probe.args{:}));
end
