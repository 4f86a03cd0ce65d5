% The three plug-ins on the worked examples, each printed beside the value
% it must equal.
k = rbfpair([0; 0], [3; 4], 5);
printf('rbfpair([0;0], [3;4], 5)            = %.17g   (exp(-1)       = %.17g)\n', k, exp(-1));
f = rbfeval([2 3], [0 1], 1, 2, 1);
printf('rbfeval([2 3], [0 1], 1, 2, 1)      = %.17g   (2*exp(-1) + 3 = %.17g)\n', f, exp(-1) * 2 + 3);
r = rbfmagnitude(-3.25, [0.5; -2], 1, 0.8);
printf('rbfmagnitude(-3.25, [0.5;-2], 1, .8) = %.17g   (|-3.25|       = %.17g)\n', r, 3.25);
r = rbfmagnitude([1 -1], [1 1; 2 2], 2, 0.5);
printf('rbfmagnitude([1 -1], twin centers)  = %.17g   (cancels to      %.17g)\n', r, 0);
