// The channels a real-reader driver has connected and their lines, shared by
// every thread that calls the driver. One lock per line: exchanges on one
// line take turns, exchanges on different lines run side by side.
//
// The library may call ProDisconnect and ProTermin after the driver's own
// static destructors have run (at process exit): the table is plain static
// storage with no destructor, and is never freed.
#ifndef PILOTE_COMMUN_CANAUX_H
#define PILOTE_COMMUN_CANAUX_H

#include <cstddef>
#include <cstdint>

#include "explication.h"
#include "faute.h"

namespace pilote_reel {

// Channel numbers are 8-bit values in 32-bit slots: only the low bytes count.
// None of these allocates or throws: the table is static, the texts are read
// where they lie (a C client that loads a driver at run time may have no C++
// runtime ready to carry an exception, and aborts on the first one).
Faute Connecter(uint32_t typeCanal, uint32_t numIndex, const char *caracteristiques);
void Deconnecter(uint32_t typeCanal, uint32_t numIndex);
void ToutDeconnecter();
Faute Echanger(uint32_t typeCanal, uint32_t numIndex, uint32_t numPAD, uint32_t parametre,
               const void *message, uint32_t lgMessage, void *reponse, uint32_t *lgReponse);

// ProCheckCharacteristics: whether ProConnect would take the text, with why
// not in `e`; nothing is connected or kept.
bool Juger(const char *caracteristiques, Explication *e);
// ProLastError: why the channel's last call that failed failed (its
// ProConnect, or an exchange), into `raison` of `taille` bytes, terminated;
// false when none of the channel's calls failed, or it never had a
// ProConnect.
bool LireRaison(uint32_t typeCanal, uint32_t numIndex, char *raison, size_t taille);

}  // namespace pilote_reel

#endif
