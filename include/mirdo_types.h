/* MIRDOW32: the fixed-width types and the calling convention that the other
 * headers of the library use.
 *
 * Valid C89 and C++98. The types come from <stdint.h> where the compiler has
 * it. Visual C++ before 2010 (_MSC_VER below 1600) has none: there they are
 * the compiler's own types, those Visual C++ 2010's <stdint.h> gives, so that
 * a program moved to a newer compiler sees the same types. A program that
 * already has a <stdint.h> of its own for such a compiler defines
 * MIRDO_AVEC_STDINT before including this header; one whose compiler lacks
 * <stdint.h> and is not Visual C++ defines MIRDO_SANS_STDINT.
 */
#ifndef MIRDO_TYPES_H
#define MIRDO_TYPES_H

#if defined(MIRDO_SANS_STDINT) || \
    (defined(_MSC_VER) && _MSC_VER < 1600 && !defined(MIRDO_AVEC_STDINT))
typedef unsigned char uint8_t;
typedef unsigned short uint16_t;
typedef unsigned int uint32_t;
#else
#include <stdint.h>
#endif

/* The calling convention of the ten calls and of the drivers' entry points:
 * __stdcall on 32-bit Windows (the callee removes the arguments); 64-bit
 * Windows and Linux have one convention only. */
#if defined(_WIN32) && !defined(_WIN64)
#define MIRDO_APPEL __stdcall
#else
#define MIRDO_APPEL
#endif

#endif
