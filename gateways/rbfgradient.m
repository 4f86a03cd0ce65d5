% RBFGRADIENT  Gradient of a Gaussian kernel expansion at many points.
%   G = RBFGRADIENT(WEIGHTS, CENTERS, X, COUNT, SIGMA) returns the d x m
%   matrix G whose column j is the gradient of
%     f(x) = sum_i WEIGHTS(i) * exp(-((|CENTERS(:, i) - x|^2 / SIGMA) / SIGMA))
%   at x = X(:, j), over the first n centers, in one call.
%   [G, F] = RBFGRADIENT(...) also returns the 1 x m row F with
%   F(j) = f(X(:, j)), bit for bit RBFEVALPOINTS(WEIGHTS, CENTERS, X, COUNT, SIGMA).
%
%   The arguments are those of RBFEVALPOINTS, under its rules (help
%   rbfevalpoints: the count, SIGMA, arrays of more dimensions, the
%   floating-point mode, Ctrl-C):
%     WEIGHTS  real double array; its first n values are the weights.
%     CENTERS  d x N real double matrix, one center a column, spare columns
%              allowed.
%     X        d x m real double matrix, one point a column, with the rows
%              of CENTERS (a transposed X is refused); m may be 0.
%     COUNT    real numeric or logical; its first element, truncated toward
%              zero and capped at N, is n (outside int32, NaN, +-Inf or
%              0 and less: no terms).
%     SIGMA    real numeric or logical; its first element is the width, not
%              checked (NaN, or 0 with terms in use, give what the order
%              below gives).
%
%   Results
%     G        d x m real double; all +0 when no term is in use (whatever
%              SIGMA), d x 0 when X has no columns, 0 x m when CENTERS has
%              no rows.
%     F        1 x m real double, as RBFEVALPOINTS returns it.
%
%   Exact arithmetic, for each point x and coordinate r, each operation
%   rounded on its own, in this order:
%     k_i = the kernel value of center i and x, with RBFPAIR's bits;
%     t_i = WEIGHTS(i) * k_i, the product RBFEVAL adds;
%     s_r = the sum from +0, in center order, of t_i * (CENTERS(r, i) - x(r)),
%           each difference and product rounded;
%     G(r) = 2 * ((s_r / SIGMA) / SIGMA).
%   F is the sum from +0 of the t_i in center order. Nothing is allocated
%   but G (and F), and no kernel matrix is formed.
%
%   Errors: those of RBFEVALPOINTS, checked in its order and worded alike,
%   with the identifiers rbfgradient:invalidType, rbfgradient:emptyScalar,
%   rbfgradient:tooLarge, rbfgradient:dimensionMismatch,
%   rbfgradient:tooShort and (MATLAB) rbfgradient:interrupted; but for
%   the outputs: " 1 or 2 outputs required." for none or more than two.
%
%   Example
%     [g, f] = rbfgradient([2 3], [0 1], [1 0 0.5], 2, 1)
%     g = -1.4715   2.2073   0.7788
%     f =  3.7358   3.1036   3.8940
%
%   Gradient ascent toward a mode of f: small steps along G (demo/rbfdemo.m
%   takes such steps from many points at once).
%     for k = 1:50, x = x + 0.1 * rbfgradient(w, C, x, n, s); end
%
%   See also RBFEVALPOINTS, RBFEVAL, RBFPAIR, RBFCLUSTER.
