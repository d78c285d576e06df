// The writable static data of the loaded objects (the program and its
// libraries), known without a system call: a cache of their segments, for
// the write probe (sonde.cpp).
#ifndef MIRDO_PLATFORM_POSIX_DONNEES_STATIQUES_H
#define MIRDO_PLATFORM_POSIX_DONNEES_STATIQUES_H

#include <cstdint>

namespace mirdo::posix {

// True when every byte of [debut, fin] lies in the writable static data of
// one loaded object: a loadable segment mapped for writing, less the part
// the loader makes read-only once relocated (PT_GNU_RELRO). False when it
// does not, or when the cache cannot say at the moment (being rebuilt by
// another thread): the caller then asks the kernel.
bool DansLesDonneesStatiques(uintptr_t debut, uintptr_t fin);

// Forgets the cache in a forked child (a rebuild under way in another
// thread of the parent never ends there); registered with pthread_atfork at
// the first rebuild.
void OublierDonneesStatiques();

}  // namespace mirdo::posix

#endif
