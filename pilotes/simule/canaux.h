// The channels connected by ProConnect and their behaviour, shared by every
// thread that calls the driver.
#ifndef PILOTE_SIMULE_CANAUX_H
#define PILOTE_SIMULE_CANAUX_H

#include <cstdint>

#include "caracteristiques.h"

namespace pilote_simule {

// Channel numbers are 8-bit values in 32-bit slots: only the low bytes
// name a channel.
// Connecter answers false when every slot of the table is taken.
bool Connecter(uint32_t typeCanal, uint32_t numIndex, const Reglages &reglages);
void Deconnecter(uint32_t typeCanal, uint32_t numIndex);
void ToutDeconnecter();

// A copy of the channel's behaviour; false when it is not connected.
bool LireCanal(uint32_t typeCanal, uint32_t numIndex, Reglages *reglages);

}  // namespace pilote_simule

#endif
