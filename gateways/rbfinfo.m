% RBFINFO  What this build of the plug-ins is, and the lanes this CPU takes.
%   INFO = RBFINFO(D) returns a 1 x 1 struct of text fields that a bug
%   report can quote whole (DISP(RBFINFO(D))), made afresh on each call:
%
%     version   the library's version, '1.0.0'
%     exp       the kernel's exp: 'platform' (the C library's, whose bits
%               may differ between CPUs and systems) or 'correctly_rounded'
%               (the library's own, the same bits everywhere)
%     compiler  the compiler and its version, 'GCC 12.2.0'
%     flags     what the compiler said of its flags: optimized or not, the
%               C++ standard, the instruction sets it was allowed to use
%               everywhere (the lanes add their own at run time), a
%               sanitizer; not the command line itself
%     system    the system and processor, and the C library running
%     cpu       the optional CPU features the system reports and the
%               lanes may use ('avx2 fma avx512f avx512vl'), or 'none'
%     paths     every lane path of this build, in order of preference
%     runs      those this CPU runs
%     path      the path a call over D coordinates and long rows (many
%               centers, or a kernel matrix of many rows) takes here
%               ('avx2'); with D < 0 or NaN, the path of every range of
%               coordinates and the fewest centers per row a path needs
%               ('avx512 from 0 coordinates and 33 centers' in the
%               correctly rounded build on a CPU with AVX-512); a shorter
%               row takes the next path in RUNS
%     identity  the build's identity, compiled in: the text the build
%               wrote beside the plug-ins as build-identity.txt, two lines
%               'sources: <SHA-256 digest of the sources>' and
%               'exp: <exp>', each ending in a newline; the same for
%               plug-ins built by CMake, rbfbuild or the package from the
%               same sources with the same exp, wherever they were copied
%               since ('sources: unknown (...)', saying why, for a build by
%               hand or by MATLAB without Java)
%
%   Every path gives the same bits; calls of fewer than some hundreds of
%   kernel values take the first path every CPU runs without asking. The
%   features in CPU are those the dispatch uses: AVX-512VL only with
%   AVX-512F (a system told to withhold AVX-512F may still report VL).
%
%   Arguments
%     D        real numeric or logical array; its first element, truncated
%              toward zero, is the number of coordinates. Below zero
%              (-Inf too) or NaN asks for every range; 2^31 or more (Inf
%              too) gives the path of 2147483647 coordinates, the most a
%              call takes.
%
%   Errors:
%     " 1 input required."      not exactly one argument
%     " 1 output required."     not exactly one output; assign the result
%     rbfinfo:invalidType       D not a real, full numeric or logical array
%     rbfinfo:emptyScalar       D is empty
%
%   Example
%     info = rbfinfo(3)
%
%   See also RBFEVAL, RBFGRAM.
