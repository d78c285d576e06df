#include "mirdo/rendu/statut_texte.h"

#include <cstdio>

#include "mirdo_statuts.h"

namespace mirdo::outils {
namespace {

std::string Hex4(uint16_t valeur)
{
    char texte[8];
    std::snprintf(texte, sizeof texte, "0x%04X", static_cast<unsigned>(valeur));
    return texte;
}

}  // namespace

bool EstStatutBibliotheque(uint16_t statut)
{
    // The table answers "PILOTE" for any value it does not hold.
    return std::string(MirdoDecrireStatut(statut).nom) != "PILOTE";
}

std::string NomStatut(uint16_t statut)
{
    if (!EstStatutBibliotheque(statut))
        return "driver status " + Hex4(statut);
    const std::string nom = MirdoDecrireStatut(statut).nom;
    // Success is common enough to go without its number.
    return statut == CR_OK ? nom : nom + " (" + Hex4(statut) + ")";
}

std::string SignificationStatut(uint16_t statut)
{
    return MirdoDecrireStatut(statut).signification;
}

std::string TexteStatut(uint16_t statut)
{
    return NomStatut(statut) + ": " + SignificationStatut(statut);
}

}  // namespace mirdo::outils
