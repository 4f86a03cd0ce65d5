% RBFMAGNITUDE  Norm of a Gaussian kernel expansion in its Hilbert space.
%   R = RBFMAGNITUDE(WEIGHTS, CENTERS, COUNT, SIGMA) returns
%   sqrt(sum over i, j = 1..n of WEIGHTS(i)*WEIGHTS(j) * k(CENTERS(:, i),
%   CENTERS(:, j))), where k(a, b) = exp(-((||a - b||^2 / SIGMA) / SIGMA))
%   and n is COUNT truncated toward zero.
%
%   Arguments
%     WEIGHTS  real double array of any shape; its first n values in
%              storage order are the weights.
%     CENTERS  d x N real double matrix, one center a column. Its rows set
%              the dimension d. It may hold spare columns beyond those in
%              use.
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
%     R        1 x 1 real double; +0 when no term is in use.
%
%   The count: truncated toward zero; the truncated value must lie in the
%   int32 range, -2^31 to 2^31 - 1, or there are no terms (2^31 gives
%   none). NaN, +-Inf and a truncated value of zero or less mean no terms
%   too. Unlike RBFEVAL, a count beyond the columns of CENTERS is refused,
%   not capped: 2147483647.5 is the count 2147483647, refused
%   (countTooLarge) unless CENTERS has that many columns.
%
%   CENTERS with no rows (d = 0): every kernel value is 1 for a SIGMA
%   neither zero nor NaN, so R is the square root of the sum of all
%   WEIGHTS(i)*WEIGHTS(j).
%
%   Exact arithmetic: the pairs (1,1), (1,2), ..., (n,n) enter one sum in
%   that order, each kernel value times WEIGHTS(i)*WEIGHTS(j), each operation
%   rounded on its own; results repeat bit for bit. Rounding can leave the
%   sum slightly negative for an expansion that cancels, giving NaN.
%
%   NaN and zero SIGMA: SIGMA is not checked (zero, negative, infinite and
%   NaN widths flow through the IEEE arithmetic). With n >= 1, a NaN among
%   the values read (the first n weights, the first n columns of CENTERS) or
%   a NaN SIGMA gives NaN (which NaN is not promised); values beyond those
%   are not read. SIGMA = 0 gives NaN whenever n >= 1, whatever the weights,
%   since each center meets itself (0/0). A negative SIGMA acts as its
%   absolute value.
%
%   Ctrl-C stops a call within milliseconds, however large: the prompt
%   comes back, nothing is assigned and nothing of the call is kept; the
%   next call computes afresh, with the same bits. In Octave this is
%   Octave's own interrupt, which try/catch does not catch, as with its
%   built-in functions; in MATLAB the call ends with the error
%   rbfmagnitude:interrupted.
%
%   Errors, checked in this order (the message names the argument, what
%   was expected and what came, with a class name whole and every extent
%   of an empty array):
%     " 4 inputs required."        not exactly four arguments
%     " 1 output required."        not exactly one output; assign the result
%                                  (both before any argument is read)
%     rbfmagnitude:invalidType     WEIGHTS or CENTERS not a real, full double
%                                  array, or COUNT or SIGMA not a real, full
%                                  numeric or logical one
%     rbfmagnitude:emptyScalar     COUNT or SIGMA is empty (each checked with
%                                  its class, the arguments first to last)
%     rbfmagnitude:tooLarge        CENTERS has 2^31 or more rows, columns or
%                                  elements
%     rbfmagnitude:countTooLarge   n exceeds the columns of CENTERS, e.g.
%                                  "Argument 'count' asks for 2 terms but
%                                  'centers' has 1 column."
%     rbfmagnitude:tooShort        with n >= 1: WEIGHTS holds fewer than n
%     rbfmagnitude:interrupted     Ctrl-C during the call (MATLAB)
%
%   Example
%     r = rbfmagnitude([3 4], [0 10], 2, 1)   % k = exp(-100) ~ 0: sqrt(9+16)
%     r = 5
%
%   See also RBFPAIR, RBFEVAL, RBFEVALPOINTS.
