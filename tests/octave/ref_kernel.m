function k = ref_kernel(a, b, d, sigma)
  % Gaussian kernel of the first d values of a and b, one rounded operation
  % at a time in coordinate order.
  s = 0;
  for i = 1:d
    t = a(i) - b(i);
    s = s + t * t;
  end
  u = s / sigma;
  u = u / sigma;
  k = ref_exp(-u);
end
