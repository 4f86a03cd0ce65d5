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
%   Result
%     K      1 x 1 real double. A point with no rows (d = 0) gives 1.
%
%   Exact arithmetic: the squares of x(k) - y(k) enter one sum in coordinate
%   order, each product and sum rounded on its own, and the two divisions
%   by SIGMA stay two divisions, so results repeat bit for bit.
%
%   NaN and zero SIGMA: SIGMA is not checked. NaN anywhere gives NaN (which
%   NaN is not promised). SIGMA = 0 gives NaN for equal points (0/0) and 0
%   for distinct ones; a negative SIGMA acts as its absolute value.
%
%   Errors (the message names the argument, what was expected, what came):
%     " 3 inputs required."     not exactly three arguments
%     " 1 output required."     not exactly one output; assign the result
%     rbfpair:invalidType       X or Y not a real, full double array, or
%                               SIGMA not a real, full numeric or logical one
%     rbfpair:emptyScalar       SIGMA is empty
%     rbfpair:tooShort          X or Y hold fewer than d values
%     rbfpair:tooLarge          X has 2^31 or more rows
%
%   Example
%     k = rbfpair([0; 0], [3; 4], 5)   % exp(-(25/5)/5) = exp(-1)
%     k = 0.3679
%
%   See also RBFEVAL, RBFMAGNITUDE.
