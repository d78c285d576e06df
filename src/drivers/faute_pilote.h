// The last driver call that failed on the calling thread, and what its
// driver says of it, for the call journal (cycle/journal_appels.h): which
// driver, on which channel, through which entry point, with which answer.
//
// Written where a driver's answer comes back non-zero (a failure path: a
// success costs nothing here); taken, read and put back by the journal
// around each exported call, so that a call made inside another (a driver
// calling the library back, DebutExclusivite undoing through FinExclusivite)
// leaves the outer call's record as it was.
#ifndef MIRDO_DRIVERS_FAUTE_PILOTE_H
#define MIRDO_DRIVERS_FAUTE_PILOTE_H

#include <cstdint>

#include "frame/etat.h"

namespace mirdo {

struct FautePilote {
    const EntreeProtocole *entree;  // null: no driver failed
    const char *pointEntree;        // "ProExchange", static text
    uint8_t typeCanal;
    uint8_t numIndex;
    uint16_t statut;                // the driver's own answer
};

// Records a driver's non-zero answer on the calling thread.
void NoterFautePilote(const EntreeProtocole &entree, const char *pointEntree, uint8_t typeCanal,
                      uint8_t numIndex, uint16_t statut);
// The calling thread's record, cleared.
FautePilote PrendreFautePilote();
// Puts a record taken earlier back.
void RemettreFautePilote(const FautePilote &faute);

// The name the driver gives one of its own statuses (ProStatusName), into
// `nom` of `taille` bytes; false when it exports no such entry point or
// does not know the value.
bool NomStatutPilote(const EntreeProtocole &entree, uint16_t statut, char *nom, uint32_t taille);
// Why the channel's last call failed, as its driver tells it (ProLastError);
// false when it exports no such entry point or has no reason.
bool RaisonFautePilote(const FautePilote &faute, char *raison, uint32_t taille);
// Why ProConnect would refuse `caracteristiques` (the 30 bytes), as the
// driver judges it (ProCheckCharacteristics): its status, 0 for accepted.
// False when the driver exports no such entry point.
bool JugerCaracteristiques(const EntreeProtocole &entree, const char *caracteristiques,
                           uint16_t *statut, char *raison, uint32_t taille);

// A driver's text made fit for one line, in place: cut to the area even
// when the driver wrote no terminator, every byte below 0x20 made a space.
void AssainirTexte(char *texte, uint32_t taille);

}  // namespace mirdo

#endif
