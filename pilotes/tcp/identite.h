// What makes pilote_tcp itself among the drivers for real readers: its
// name and version for ProIdentify, and the base of its statuses, checked
// against the ones pilote_tcp.h promises.
#ifndef PILOTE_TCP_IDENTITE_H
#define PILOTE_TCP_IDENTITE_H

#include <cstdint>

#include "faute.h"
#include "pilote_tcp.h"

namespace pilote_reel {

constexpr char NOM_PILOTE[] = "TCP reader driver";
constexpr const char *VERSION_PILOTE = TCP_VERSION;
constexpr uint16_t BASE_STATUTS = 0x9100;
// What the names of its statuses start with, in pilote_tcp.h and ProStatusName.
constexpr char PREFIXE_STATUTS[] = "TCP_";

constexpr bool Promis(int statut, Faute faute)
{
    return statut == BASE_STATUTS + static_cast<int>(faute);
}
static_assert(Promis(TCP_CARACTERISTIQUES, Faute::Caracteristiques), "CARACTERISTIQUES");
static_assert(Promis(TCP_NON_CONNECTE, Faute::NonConnecte), "NON_CONNECTE");
static_assert(Promis(TCP_REPONSE_TROP_GRANDE, Faute::ReponseTropGrande), "REPONSE_TROP_GRANDE");
static_assert(Promis(TCP_MESSAGE_TROP_LONG, Faute::MessageTropLong), "MESSAGE_TROP_LONG");
static_assert(Promis(TCP_OUVERTURE, Faute::Ouverture), "OUVERTURE");
static_assert(Promis(TCP_COUPURE, Faute::Coupure), "COUPURE");
static_assert(Promis(TCP_DELAI, Faute::Delai), "DELAI");
static_assert(Promis(TCP_MEMOIRE, Faute::Memoire), "MEMOIRE");

}  // namespace pilote_reel

#endif
