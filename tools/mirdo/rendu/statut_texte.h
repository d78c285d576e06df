// Library statuses as a person reads them: the name of the code and what it
// means, or, for a value outside the table, the driver's own status in hex.
#ifndef MIRDO_OUTILS_STATUT_TEXTE_H
#define MIRDO_OUTILS_STATUT_TEXTE_H

#include <cstdint>
#include <string>

namespace mirdo::outils {

// True when the value is one of the library's own codes.
bool EstStatutBibliotheque(uint16_t statut);

// "CR_OK", "CR_CONFIG_NOM (0x8011)", "driver status 0x9001".
std::string NomStatut(uint16_t statut);

// What it means: "success", "a LAD name or alias is empty or ...".
std::string SignificationStatut(uint16_t statut);

// Both: "CR_CONFIG_NOM (0x8011): a LAD name or alias is empty or ...".
std::string TexteStatut(uint16_t statut);

}  // namespace mirdo::outils

#endif
