// Lets MinGW-w64's C and C++ headers stand in for Microsoft's in a syntax
// check of the kernel with clang in the MSVC dialect (the only Windows
// headers here). Outside GCC they drop __attribute__ and place
// __declspec(...) after declarators, which clang rejects; both are switched
// off here. Nothing of the kernel's own conditions changes.
#include <_mingw.h>
#undef __attribute__
#undef __MINGW_ATTRIB_NORETURN
#define __MINGW_ATTRIB_NORETURN
#undef __MINGW_ATTRIB_DEPRECATED
#define __MINGW_ATTRIB_DEPRECATED
#undef __MINGW_NOTHROW
#define __MINGW_NOTHROW
