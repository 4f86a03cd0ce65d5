% RBFEVALPOINTS  Values of a Gaussian kernel expansion at many points.
%   F = RBFEVALPOINTS(WEIGHTS, CENTERS, X, COUNT, SIGMA) returns the 1 x m
%   row F with F(j) = RBFEVAL(WEIGHTS, CENTERS, X(:, j), COUNT, SIGMA),
%   bit for bit, for each of the m columns of X, in one call.
%
%   Arguments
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
%   An array of more than two dimensions is read as the matrix of its rows
%   by all its other extents, columns in storage order: a d x p x q CENTERS or X
%   is the d x p*q matrix, as RESHAPE(X, d, []) gives it.
%
%   Whatever floating-point mode the session is in (flush-to-zero,
%   denormals-are-zero or another rounding mode, as a library built with
%   fast math sets for the whole process), the call computes in the IEEE
%   default and leaves the session's mode as it was.
%
%   Result
%     F        1 x m real double; all +0 when no term is in use, 1 x 0 when
%              X has no columns.
%
%   The count: truncated toward zero, then capped at N, the columns of
%   CENTERS. The truncated value must lie in the int32 range, -2^31 to
%   2^31 - 1, or there are no terms: 2147483647.5 uses all N columns, 2^31
%   none. NaN, +-Inf and a truncated value of zero or less mean no terms
%   too. SIGMA is not checked; NaN, SIGMA = 0 and CENTERS with no rows give
%   in F(j) what they give in RBFEVAL.
%
%   Exact arithmetic: each point's terms enter its own sum in center order,
%   each kernel value times its weight, each operation rounded on its own.
%   Nothing is allocated but F, and no intermediate matrix is formed.
%
%   Ctrl-C stops a call within milliseconds, however large: the prompt
%   comes back, nothing is assigned and nothing of the call is kept; the
%   next call computes afresh, with the same bits. In Octave this is
%   Octave's own interrupt, which try/catch does not catch, as with its
%   built-in functions; in MATLAB the call ends with the error
%   rbfevalpoints:interrupted.
%
%   Errors, checked in this order (the message names the argument, what
%   was expected and what came, with a class name whole and every extent
%   of an empty array):
%     " 5 inputs required."     not exactly five arguments
%     " 1 output required."     not exactly one output; assign the result
%                               (both before any argument is read)
%     rbfevalpoints:invalidType  WEIGHTS, CENTERS or X not a real, full
%                               double array, or COUNT or SIGMA not a real,
%                               full numeric or logical one
%     rbfevalpoints:emptyScalar  COUNT or SIGMA is empty (each checked with
%                               its class, the arguments first to last)
%     rbfevalpoints:tooLarge     CENTERS has 2^31 or more rows, columns or
%                               elements, or X has 2^31 or more columns
%                               (X itself may hold 2^31 elements or more),
%                               or F would take more bytes than an array
%                               may (on 32-bit hosts) or than the memory
%                               there is (physical memory and swap, or the
%                               session's limit: the message says which),
%                               before the host is asked
%     rbfevalpoints:dimensionMismatch  X's row count is not that of CENTERS
%     rbfevalpoints:tooShort     with n >= 1: WEIGHTS holds fewer than n values
%     rbfevalpoints:interrupted  Ctrl-C during the call (MATLAB)
%
%   Example
%     f = rbfevalpoints([2 3], [0 1], [1 0 0.5], 2, 1)
%     f = 3.7358   3.1036   3.8940
%
%   Many points split across workers give the same bits as one call
%   (here an X of 10000 columns in two chunks, with octave-parallel):
%     parts = mat2cell(X, rows(X), [5000 5000]);
%     f = cell2mat(parcellfun(2, @(P) rbfevalpoints(w, C, P, n, s), parts, ...
%                             'UniformOutput', false));
%
%   See also RBFEVAL, RBFPAIR, RBFMAGNITUDE.
