function k = ref_rbfpair(x, y, sigma)
  k = ref_kernel(x, y, rows(x), sigma(1));
end
