% RBFPAIR  Gaussian kernel value of two points.
%   K = RBFPAIR(X, Y, SIGMA) returns exp(-((||x - y||^2 / SIGMA) / SIGMA)),
%   the Gaussian kernel of the points x and y with width SIGMA (no factor 2;
%   the squared distance is divided by SIGMA twice).
%
%   Arguments
%     X      d x m real double array. Its row count sets the dimension d;
%            only its first column is used.
%     Y      real double array of any shape holding at least d values; its
%            first d values in storage order are the second point.
%     SIGMA  real numeric or logical array; its first element is the width.
%
%   An array of more than two dimensions is read as the matrix of its rows
%   by all its other extents, columns in storage order: a d x p x q X
%   is the d x p*q matrix, as RESHAPE(X, d, []) gives it.
%
%   Whatever floating-point mode the session is in (flush-to-zero,
%   denormals-are-zero or another rounding mode, as a library built with
%   fast math sets for the whole process), the call computes in the IEEE
%   default and leaves the session's mode as it was.
%
%   Result
%     K      1 x 1 real double. A point with no rows (d = 0) gives 1 for a
%            SIGMA neither zero nor NaN.
%
%   Exact arithmetic: the squares of x(k) - y(k) enter one sum in coordinate
%   order, each product and sum rounded on its own, and the two divisions
%   by SIGMA stay two divisions, so results repeat bit for bit.
%
%   NaN and zero SIGMA: SIGMA is not checked (zero, negative, infinite and
%   NaN widths flow through the IEEE arithmetic). A NaN among the values
%   read (the first column of X, the first d values of Y) or a NaN SIGMA
%   gives NaN (which NaN is not promised); values beyond those are not read,
%   so RBFPAIR([1 NaN], [1 NaN], 1) is 1. SIGMA = 0 gives NaN where the
%   squared distance is 0 (0/0): equal points, or points so close that the
%   squares underflow, as in RBFPAIR(1e-170, 0, 0); it gives 0 where the
%   squared distance is positive. A negative SIGMA acts as its absolute
%   value.
%
%   Errors, checked in this order (the message names the argument, what
%   was expected and what came, with a class name whole and every extent
%   of an empty array):
%     " 3 inputs required."     not exactly three arguments
%     " 1 output required."     not exactly one output; assign the result
%                               (both before any argument is read)
%     rbfpair:invalidType       X or Y not a real, full double array, or
%                               SIGMA not a real, full numeric or logical one
%     rbfpair:emptyScalar       SIGMA is empty
%     rbfpair:tooLarge          X has 2^31 or more rows
%     rbfpair:tooShort          X has d >= 1 rows and no columns, or Y
%                               holds fewer than d values
%
%   Example
%     k = rbfpair([0; 0], [3; 4], 5)   % exp(-(25/5)/5) = exp(-1)
%     k = 0.3679
%
%   See also RBFEVAL, RBFMAGNITUDE, RBFEVALPOINTS.
