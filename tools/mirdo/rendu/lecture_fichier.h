// A whole file into memory.
#ifndef MIRDO_OUTILS_LECTURE_FICHIER_H
#define MIRDO_OUTILS_LECTURE_FICHIER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mirdo::outils {

// Far above any trace file; stops a device or a runaway file from filling the
// memory of a 32-bit process.
constexpr size_t TAILLE_FICHIER_MAX = 256u * 1024u * 1024u;

// The bytes of the file at `chemin`. false, with the reason in `raison`, when
// it cannot be opened or read, or is larger than TAILLE_FICHIER_MAX.
bool LireFichier(const std::string &chemin, std::vector<uint8_t> &octets, std::string &raison);

}  // namespace mirdo::outils

#endif
