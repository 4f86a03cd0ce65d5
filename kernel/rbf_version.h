// The library's version, as every build reports it (rbfinfo) and CMake's
// project and the Octave package take it.
#ifndef RBF_VERSION_H
#define RBF_VERSION_H

#define RBF_VERSION "1.0.0"

#endif
