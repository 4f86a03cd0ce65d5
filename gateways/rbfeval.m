% RBFEVAL  Value of a Gaussian kernel expansion at a point.
%   F = RBFEVAL(WEIGHTS, CENTERS, X, COUNT, SIGMA) returns
%   sum over i = 1..n of WEIGHTS(i) * k(CENTERS(:, i), x), where
%   k(a, b) = exp(-((||a - b||^2 / SIGMA) / SIGMA)) and n = min(COUNT, N).
%
%   Arguments
%     WEIGHTS  real double array of any shape; its first n values in
%              storage order are the weights.
%     CENTERS  d x N real double matrix, one center a column. Its rows set
%              the dimension d. It may hold spare columns beyond those in use.
%     X        real double array of any shape holding at least d values;
%              its first d values are the point.
%     COUNT    real numeric or logical array; its first element is the
%              number of centers in use.
%     SIGMA    real numeric or logical array; its first element is the width.
%
%   Result
%     F        1 x 1 real double; +0 when no term is in use.
%
%   The count: truncated toward zero, then capped at N, the columns of
%   CENTERS, so a dictionary preallocated with spare columns is passed whole
%   with the count of columns in use. Zero or less, NaN, +-Inf and values
%   outside the int32 range mean no terms.
%
%   Exact arithmetic: the terms enter one sum in center order, each kernel
%   value times its weight, each operation rounded on its own; results
%   repeat bit for bit.
%
%   NaN and zero SIGMA: SIGMA is not checked. A NaN in a weight, center, x or
%   SIGMA in use gives NaN (which NaN is not promised). SIGMA = 0 gives NaN
%   when x equals a center in use (0/0); a negative SIGMA acts as its
%   absolute value.
%
%   Errors (the message names the argument, what was expected, what came):
%     " 5 inputs required."     not exactly five arguments
%     " 1 output required."     not exactly one output; assign the result
%     rbfeval:invalidType       WEIGHTS, CENTERS or X not a real, full double
%                               array, or COUNT or SIGMA not a real, full
%                               numeric or logical one
%     rbfeval:emptyScalar       COUNT or SIGMA is empty
%     rbfeval:tooShort          with n >= 1: X holds fewer than d values or
%                               WEIGHTS fewer than n
%     rbfeval:tooLarge          CENTERS has 2^31 or more rows, columns or
%                               elements
%
%   Example
%     f = rbfeval([2 3], [0 1], 1, 2, 1)   % 2*exp(-1) + 3*exp(0)
%     f = 3.7358
%
%   See also RBFPAIR, RBFMAGNITUDE.
