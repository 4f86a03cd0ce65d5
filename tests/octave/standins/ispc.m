function r = ispc()
  r = system_is('pc', 'windows');
end
