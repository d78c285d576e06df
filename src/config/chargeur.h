// Reading the channel description of mirdo.ini into the channel tree.
#ifndef MIRDO_CONFIG_CHARGEUR_H
#define MIRDO_CONFIG_CHARGEUR_H

#include <cstdint>

namespace mirdo {

class RapportExamen;

// Builds ArbreCanaux from cheminConfig. 0; CR_ECHEC when the tree is not
// empty; CR_RESSOURCES without work memory; or the first configuration error,
// which `rapport`, when given, gets with the key and its text.
uint16_t ChargerConfiguration(RapportExamen *rapport = nullptr);

// Creators of channel-tree nodes; each new node goes to the front of its list.
// 0; CR_ECHEC without memory; CR_RESSOURCES when no channel has the type and
// index (the parent chain is created when missing, below an existing channel).
uint16_t CreerCanal(const uint8_t *enr);
uint16_t CreerPAD(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD);
uint16_t CreerLAD(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD, uint8_t numLAD);
uint16_t CreerNom(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD, uint8_t numLAD,
                  const char *nom, uint16_t numAlias);

}  // namespace mirdo

#endif
