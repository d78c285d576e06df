// Messages and answers as bytes on a command line and on a screen.
#ifndef MIRDO_OUTILS_OCTETS_TEXTE_H
#define MIRDO_OUTILS_OCTETS_TEXTE_H

#include <cstdint>
#include <string>
#include <vector>

namespace mirdo::outils {

using Octets = std::vector<uint8_t>;

// "56", "5600ff", "5600FF": pairs of hex digits, nothing else. false for an
// empty text, an odd number of digits or any other character.
bool LireHex(const std::string &texte, Octets &octets);

// "53 00 02": lower-case hex, one space between bytes; empty for no byte.
std::string EnHex(const Octets &octets);

// "S..": printable ASCII as it is, any other byte as a dot.
std::string EnAscii(const Octets &octets);

// Both, the ASCII between bars after the hex padded to `largeurHex`:
// "53 00 02  |S..|"; "(no byte)" for an empty sequence.
std::string HexEtAscii(const Octets &octets, size_t largeurHex = 0);

}  // namespace mirdo::outils

#endif
