// Section names forged against a hash that carries changes upwards only:
// with plain FNV-1a (no finaliser), the low `bits` bits of the hash of every
// name of the set are the same, so that they all start at one slot of a
// table of 2^bits slots. What a file written to slow the profile reader
// down would hold.
#ifndef MIRDO_TESTS_NOMS_FORGES_H
#define MIRDO_TESTS_NOMS_FORGES_H

#include <string>
#include <vector>

namespace mirdo::test {

// 2^blocs distinct names of lower-case letters and digits (4 × blocs
// characters each), their plain 64-bit FNV-1a equal in the low `bits` bits.
std::vector<std::string> NomsForges(int bits, int blocs);

// A file of one section per name, each with one key.
std::string FichierDeSections(const std::vector<std::string> &noms);

}  // namespace mirdo::test

#endif
