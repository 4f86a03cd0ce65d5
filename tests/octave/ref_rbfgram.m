function K = ref_rbfgram(A, B, sigma)
  % The plain loop: every entry the kernel of a column of A and one of B,
  % A's first.
  d = rows(A);
  K = zeros(columns(A), columns(B));
  for j = 1:columns(B)
    for i = 1:columns(A)
      K(i, j) = ref_kernel(A(:, i), B(:, j), d, sigma(1));
    end
  end
end
