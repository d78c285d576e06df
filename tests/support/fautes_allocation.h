// A test-only hook on the process's allocations, as SQLite's fault
// simulator: every malloc, calloc, realloc and aligned allocation of the
// process (operator new goes through malloc; the library, its platform layer
// and the drivers it loads included) is counted, and the n-th one after
// Armer(n) fails, once. Linked only into the native test program of the
// allocation sweep (tests/fautes), never into a sanitizer build, whose
// runtime owns malloc.
#ifndef MIRDO_TESTS_FAUTES_ALLOCATION_H
#define MIRDO_TESTS_FAUTES_ALLOCATION_H

#include <cstdint>

namespace mirdo::test::fautes {

// The n-th allocation from now (n from 1) fails; the later ones succeed.
void Armer(uint64_t n);
// No allocation fails any more. Answers whether the armed one failed.
bool Desarmer();
// Allocations made since the last Armer.
uint64_t Comptees();
// Blocks allocated and not freed, whole process.
int64_t Vivantes();

}  // namespace mirdo::test::fautes

#endif
