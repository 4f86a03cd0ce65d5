function [agree, why] = reference_bits(plugin, args, outputs)
  % Whether the first OUTPUTS results of the plug-in on ARGS have, each,
  % the bits of its plain loops' (ref_<plug-in>) on the same arguments, as
  % assert_same_bits_each has it; WHY says where they differ.
  why = '';
  try
    got = every_result(plugin, args, outputs);
    wanted = every_result(['ref_' plugin], args, outputs);
    for r = 1:outputs
      assert_same_bits_each(got{r}, wanted{r}, sprintf('%s, result %d', plugin, r));
    end
  catch err
    why = strrep(err.message, "\n", ' ');
  end
  agree = isempty(why);
end
