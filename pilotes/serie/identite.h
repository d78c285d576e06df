// What makes pilote_serie itself among the drivers for real readers: its
// name and version for ProIdentify, and the base of its statuses, checked
// against the ones pilote_serie.h promises.
#ifndef PILOTE_SERIE_IDENTITE_H
#define PILOTE_SERIE_IDENTITE_H

#include <cstdint>

#include "faute.h"
#include "pilote_serie.h"

namespace pilote_reel {

constexpr char NOM_PILOTE[] = "Serial-line reader driver";
constexpr const char *VERSION_PILOTE = SERIE_VERSION;
constexpr uint16_t BASE_STATUTS = 0x9200;
// What the names of its statuses start with, in pilote_serie.h and ProStatusName.
constexpr char PREFIXE_STATUTS[] = "SERIE_";

constexpr bool Promis(int statut, Faute faute)
{
    return statut == BASE_STATUTS + static_cast<int>(faute);
}
static_assert(Promis(SERIE_CARACTERISTIQUES, Faute::Caracteristiques), "CARACTERISTIQUES");
static_assert(Promis(SERIE_NON_CONNECTE, Faute::NonConnecte), "NON_CONNECTE");
static_assert(Promis(SERIE_REPONSE_TROP_GRANDE, Faute::ReponseTropGrande), "REPONSE_TROP_GRANDE");
static_assert(Promis(SERIE_MESSAGE_TROP_LONG, Faute::MessageTropLong), "MESSAGE_TROP_LONG");
static_assert(Promis(SERIE_OUVERTURE, Faute::Ouverture), "OUVERTURE");
static_assert(Promis(SERIE_COUPURE, Faute::Coupure), "COUPURE");
static_assert(Promis(SERIE_DELAI, Faute::Delai), "DELAI");
static_assert(Promis(SERIE_MEMOIRE, Faute::Memoire), "MEMOIRE");

}  // namespace pilote_reel

#endif
