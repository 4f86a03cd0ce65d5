function r = ismac()
  r = system_is('mac', 'mac');
end
