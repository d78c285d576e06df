// The driver calls that fail while the call journal follows a call, and
// what their drivers say of them (cycle/journal_appels.h): which driver, on
// which channel, through which entry point, with which answer.
//
// While a journalised call runs, the platform's word of its thread
// (MotDuFil) names that call's TemoinAppel; a driver answer that comes back
// non-zero is written there (a failure path: a success costs nothing here,
// and with the journal off nothing is written at all). A call made inside
// another on the same thread (a driver calling back, DebutExclusivite
// undoing through FinExclusivite) has a witness of its own, the outer one
// put back after it.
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
    uint16_t statut;  // the driver's own answer
};

// What the journal keeps of one call, on the call's thread.
struct TemoinAppel {
    FautePilote faute;  // the last driver failure inside the call
    bool corpsAttendu;  // the call's next run on this thread goes on to its body
};

// Records a driver's non-zero answer in the calling thread's witness, when
// a journalised call is running on it.
void NoterFautePilote(const EntreeProtocole &entree, const char *pointEntree, uint8_t typeCanal,
                      uint8_t numIndex, uint16_t statut);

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
