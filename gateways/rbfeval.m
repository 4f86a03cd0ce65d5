% RBFEVAL  Value of a Gaussian kernel expansion at a point.
%   F = RBFEVAL(WEIGHTS, CENTERS, X, COUNT, SIGMA) returns
%   sum over i = 1..n of WEIGHTS(i) * k(CENTERS(:, i), x), where
%   k(a, b) = exp(-((||a - b||^2 / SIGMA) / SIGMA)) and n is COUNT,
%   truncated toward zero and capped at N (below).
%
%   Arguments
%     WEIGHTS  real double array of any shape; its first n values in
%              storage order are the weights.
%     CENTERS  d x N real double matrix, one center a column. Its rows set
%              the dimension d. It may hold spare columns beyond those in
%              use.
%     X        real double array of any shape holding at least d values
%              (when n >= 1); its first d values are the point.
%     COUNT    real numeric or logical array; its first element is the
%              number of centers in use.
%     SIGMA    real numeric or logical array; its first element is the width.
%
%   An array of more than two dimensions is read as the matrix of its rows
%   by all its other extents, columns in storage order: a d x p x q CENTERS
%   is the d x p*q matrix, as RESHAPE(CENTERS, d, []) gives it.
%
%   Whatever floating-point mode the session is in (flush-to-zero,
%   denormals-are-zero or another rounding mode, as a library built with
%   fast math sets for the whole process), the call computes in the IEEE
%   default and leaves the session's mode as it was.
%
%   Result
%     F        1 x 1 real double; +0 when no term is in use.
%
%   The count: truncated toward zero, then capped at N, the columns of
%   CENTERS, so a dictionary preallocated with spare columns is passed whole
%   with the count of columns in use. The truncated value must lie in the
%   int32 range, -2^31 to 2^31 - 1, or there are no terms: 2147483647.5
%   uses all N columns, 2^31 none. NaN, +-Inf and a truncated value of zero
%   or less mean no terms too.
%
%   CENTERS with no rows (d = 0): every kernel value is 1 for a SIGMA
%   neither zero nor NaN, so F is the sum of the first n weights.
%
%   Exact arithmetic: the terms enter one sum in center order, each kernel
%   value times its weight, each operation rounded on its own; results
%   repeat bit for bit.
%
%   NaN and zero SIGMA: SIGMA is not checked (zero, negative, infinite and
%   NaN widths flow through the IEEE arithmetic). With n >= 1, a NaN among
%   the values read (the first n weights, the first n columns of CENTERS,
%   the first d values of X) or a NaN SIGMA gives NaN (which NaN is not
%   promised); values beyond those are not read. With SIGMA = 0 a kernel
%   value is NaN where the squared distance is 0 (0/0: x on a center, or so
%   close to one that the squares underflow) and 0 where it is positive. A
%   negative SIGMA acts as its absolute value.
%
%   Ctrl-C stops a call within milliseconds, however large: the prompt
%   comes back, nothing is assigned and nothing of the call is kept; the
%   next call computes afresh, with the same bits. In Octave this is
%   Octave's own interrupt, which try/catch does not catch, as with its
%   built-in functions; in MATLAB the call ends with the error
%   rbfeval:interrupted.
%
%   Errors, checked in this order (the message names the argument, what
%   was expected and what came, with a class name whole and every extent
%   of an empty array):
%     " 5 inputs required."     not exactly five arguments
%     " 1 output required."     not exactly one output; assign the result
%                               (both before any argument is read)
%     rbfeval:invalidType       WEIGHTS, CENTERS or X not a real, full double
%                               array, or COUNT or SIGMA not a real, full
%                               numeric or logical one
%     rbfeval:emptyScalar       COUNT or SIGMA is empty (each checked with
%                               its class, the arguments first to last)
%     rbfeval:tooLarge          CENTERS has 2^31 or more rows, columns or
%                               elements
%     rbfeval:tooShort          with n >= 1: X holds fewer than d values or
%                               WEIGHTS fewer than n
%     rbfeval:interrupted       Ctrl-C during the call (MATLAB)
%
%   Example
%     f = rbfeval([2 3], [0 1], 1, 2, 1)   % 2*exp(-1) + 3*exp(0)
%     f = 3.7358
%
%   See also RBFPAIR, RBFMAGNITUDE, RBFEVALPOINTS.
