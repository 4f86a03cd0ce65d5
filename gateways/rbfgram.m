% RBFGRAM  Gaussian kernel matrix of two sets of points, exact entries.
%   K = RBFGRAM(A, B, SIGMA) returns the m x n matrix K with
%   K(i, j) = RBFPAIR(A(:, i), B(:, j), SIGMA) for the m columns of A and
%   the n columns of B, bit for bit wherever that value is a number, and NaN
%   wherever it is NaN (which NaN, its sign and payload, is not promised, as
%   for RBFPAIR itself): the Gram matrix of a training set (RBFGRAM(X, X, s)),
%   the cross matrix of test and training points, or a kernel vector.
%
%   Arguments
%     A      d x m real double matrix, one point a column.
%     B      d x n real double matrix, one point a column, with the rows
%            of A: any other row count is refused, so a transposed B is an
%            error and not a wrong answer.
%     SIGMA  real numeric or logical array; its first element is the width.
%
%   An array of more than two dimensions is read as the matrix of its rows
%   by all its other extents, columns in storage order: a d x p x q A or B
%   is the d x p*q matrix, as RESHAPE(A, d, []) gives it, and its p*q
%   columns are p*q rows or columns of K.
%
%   Whatever floating-point mode the session is in (flush-to-zero,
%   denormals-are-zero or another rounding mode, as a library built with
%   fast math sets for the whole process), the call computes in the IEEE
%   default and leaves the session's mode as it was.
%
%   Result
%     K      m x n real double; m x 0 or 0 x n when A or B has no columns.
%            With no rows (d = 0) every entry is 1 for a SIGMA neither
%            zero nor NaN.
%
%   Exact arithmetic: each entry is exp(-((||a - b||^2 / SIGMA) / SIGMA)),
%   its squares entering one sum in coordinate order, each operation
%   rounded on its own, as in RBFPAIR: no cancellation as in the idiom
%   exp(-(max(sum(A.^2,1)' + sum(B.^2,1) - 2*(A'*B), 0) / s) / s), so the
%   diagonal of RBFGRAM(X, X, s) is exactly 1 (finite X, SIGMA neither zero
%   nor NaN). SIGMA is not checked, as in RBFPAIR. Nothing is allocated but
%   K. When B is the very array A, as in RBFGRAM(X, X, s), each pair is
%   computed once and mirrored, with the same bits (a mirrored NaN entry may
%   be the other point's NaN). Ctrl-C stops a long call within milliseconds,
%   a kernel vector of 10^8 points and a result of a gigabyte too, and
%   nothing is assigned.
%
%   Errors (the message names the argument, what was expected, what came):
%     " 3 inputs required."     not exactly three arguments
%     " 1 output required."     not exactly one output; assign the result
%     rbfgram:invalidType       A or B not a real, full double array, or
%                               SIGMA not a real, full numeric or logical one
%     rbfgram:emptyScalar       SIGMA is empty
%     rbfgram:tooLarge          A has 2^31 or more rows or columns, or B
%                               2^31 or more columns, or K would take more
%                               bytes than an array may (2^63 - 1 on
%                               64-bit hosts) or than the memory there is
%                               (physical memory and swap, or the session's
%                               limit: the message says which), before the
%                               host is asked
%     rbfgram:dimensionMismatch B's row count is not that of A
%     rbfgram:interrupted       Ctrl-C during the call (MATLAB; Octave
%                               returns to the prompt with its own interrupt)
%
%   Examples
%     K = rbfgram([0 3; 0 4], [0; 0], 5)   % [1; exp(-1)]
%     K = 1.0000
%         0.3679
%
%     k = rbfgram(C(:, 1:n), x, s);        % kernel vector of x against a
%                                          % dictionary's n centers
%     alpha = (rbfgram(X, X, s) + lambda * eye(columns(X))) \ y(:);
%     f = rbfevalpoints(alpha, X, G, columns(X), s);   % ridge fit on G
%
%   See also RBFPAIR, RBFEVALPOINTS, RBFEVAL, RBFMAGNITUDE.
