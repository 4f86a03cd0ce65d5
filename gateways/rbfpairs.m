% RBFPAIRS  Gaussian kernel values of many pairs of points, exact.
%   K = RBFPAIRS(X, Y, SIGMA) returns the 1 x m row K with
%   K(j) = RBFPAIR(X(:, j), Y(:, j), SIGMA) for the m column pairs of X and
%   Y, bit for bit wherever that value is a number, and NaN wherever it is
%   NaN: the diagonal of RBFGRAM(X, Y, SIGMA) without the matrix, the
%   kernel of each point and its neighbour, or of a batch of pairs.
%
%   Arguments
%     X      d x m real double matrix, one point a column.
%     Y      d x m real double matrix, one point a column, with the rows
%            and the columns of X: any other shape is refused, so a
%            transposed Y is an error and not a wrong answer.
%     SIGMA  real numeric or logical array; its first element is the width.
%
%   An array of more than two dimensions is read as the matrix of its rows
%   by all its other extents, columns in storage order: a d x p x q X or Y
%   is the d x p*q matrix, as RESHAPE(X, d, []) gives it.
%
%   Whatever floating-point mode the session is in (flush-to-zero,
%   denormals-are-zero or another rounding mode, as a library built with
%   fast math sets for the whole process), the call computes in the IEEE
%   default and leaves the session's mode as it was.
%
%   Result
%     K      1 x m real double; 1 x 0 when X has no columns. With no rows
%            (d = 0) every entry is 1 for a SIGMA neither zero nor NaN.
%
%   Exact arithmetic: each entry is exp(-((||x - y||^2 / SIGMA) / SIGMA)),
%   its squares entering one sum in coordinate order, each operation
%   rounded on its own, as in RBFPAIR. SIGMA is not checked. Nothing is
%   allocated but K. Ctrl-C stops a long call within milliseconds, and
%   nothing is assigned.
%
%   Errors, checked in this order (the message names the argument, what
%   was expected and what came):
%     " 3 inputs required."     not exactly three arguments
%     " 1 output required."     not exactly one output; assign the result
%     rbfpairs:invalidType      X or Y not a real, full double array, or
%                               SIGMA not a real, full numeric or logical one
%     rbfpairs:emptyScalar      SIGMA is empty
%     rbfpairs:tooLarge         X has 2^31 or more rows or columns, or K
%                               would take more bytes than an array may or
%                               than the memory there is, before the host is
%                               asked
%     rbfpairs:dimensionMismatch Y's row count or column count is not that
%                               of X
%     rbfpairs:interrupted      Ctrl-C during the call (MATLAB; Octave
%                               returns to the prompt with its own interrupt)
%
%   Example
%     K = rbfpairs([0 1; 0 0], [3 1; 4 2], 5)   % [exp(-1), exp(-4/25)]
%     K = 0.3679   0.8521
%
%   See also RBFPAIR, RBFGRAM, RBFEVALPOINTS.
