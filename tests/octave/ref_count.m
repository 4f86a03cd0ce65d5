function n = ref_count(v)
  % A count argument: truncated toward zero; NaN, infinities and anything
  % outside the int32 range mean no terms (-2^31).
  v = double(v(1));
  t = fix(v);
  if isnan(v) || isinf(v) || t > 2147483647 || t < -2147483648
    n = -2147483648;
  else
    n = t;
  end
end
