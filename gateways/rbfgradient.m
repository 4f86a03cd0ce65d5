% RBFGRADIENT  Gradient of a Gaussian kernel expansion at many points.
%   G = RBFGRADIENT(WEIGHTS, CENTERS, X, COUNT, SIGMA) returns the d x m
%   matrix G whose column j is the gradient of
%     f(x) = sum_i WEIGHTS(i) * exp(-((|CENTERS(:, i) - x|^2 / SIGMA) / SIGMA))
%   at x = X(:, j), over the first n centers, in one call.
%   [G, F] = RBFGRADIENT(...) also returns the 1 x m row F with
%   F(j) = f(X(:, j)), bit for bit RBFEVALPOINTS(WEIGHTS, CENTERS, X, COUNT, SIGMA).
%
%   Arguments (as in RBFEVALPOINTS)
%     WEIGHTS  real double array of any shape; its first n values in
%              storage order are the weights.
%     CENTERS  d x N real double matrix, one center a column. Its rows set
%              the dimension d. It may hold spare columns beyond those in use.
%     X        d x m real double matrix, one point a column. Its rows must
%              be those of CENTERS, so a transposed X is refused, not
%              misread. m may be 0.
%     COUNT    real numeric or logical array; its first element is the
%              number of centers in use.
%     SIGMA    real numeric or logical array; its first element is the width.
%
%   Results
%     G        d x m real double; all +0 when no term is in use, d x 0 when
%              X has no columns, 0 x m when CENTERS has no rows.
%     F        1 x m real double, as RBFEVALPOINTS returns it.
%
%   The count: truncated toward zero, then capped at N, the columns of
%   CENTERS. The truncated value must lie in the int32 range, -2^31 to
%   2^31 - 1, or there are no terms: 2147483647.5 uses all N columns, 2^31
%   none. NaN, +-Inf and a truncated value of zero or less mean no terms
%   too. SIGMA is not checked: NaN or SIGMA = 0 with terms in use give what
%   the order below gives (NaN where 0/0 is formed); with no terms G and F
%   are +0 whatever SIGMA.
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
%   Ctrl-C stops a call within milliseconds, however large: the prompt
%   comes back, nothing is assigned and nothing of the call is kept; the
%   next call computes afresh, with the same bits. In Octave this is
%   Octave's own interrupt, which try/catch does not catch, as with its
%   built-in functions; in MATLAB the call ends with the error
%   rbfgradient:interrupted.
%
%   Errors, checked in this order (the message names the argument, what
%   was expected and what came, with a class name whole and every extent
%   of an empty array):
%     " 5 inputs required."     not exactly five arguments
%     " 1 or 2 outputs required."  no output or more than two; assign the
%                               result (both before any argument is read)
%     rbfgradient:invalidType   WEIGHTS, CENTERS or X not a real, full
%                               double array, or COUNT or SIGMA not a real,
%                               full numeric or logical one
%     rbfgradient:emptyScalar   COUNT or SIGMA is empty (each checked with
%                               its class, the arguments first to last)
%     rbfgradient:tooLarge      CENTERS has 2^31 or more rows, columns or
%                               elements, or X has 2^31 or more columns
%                               (X itself may hold 2^31 elements or more)
%     rbfgradient:dimensionMismatch  X's row count is not that of CENTERS
%     rbfgradient:tooShort      with n >= 1: WEIGHTS holds fewer than n values
%     rbfgradient:interrupted   Ctrl-C during the call (MATLAB)
%
%   Example
%     [g, f] = rbfgradient([2 3], [0 1], [1 0 0.5], 2, 1)
%     g = -1.4715   2.2073   0.7788
%     f =  3.7358   3.1036   3.8940
%
%   Gradient ascent toward a mode of f: small steps along G.
%     for k = 1:50, x = x + 0.1 * rbfgradient(w, C, x, n, s); end
%
%   See also RBFEVALPOINTS, RBFEVAL, RBFPAIR.
