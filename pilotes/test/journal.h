// The journal of entry-point calls, the statuses the tests set, and the
// callback run at the start of every entry point.
#ifndef PILOTE_TEST_JOURNAL_H
#define PILOTE_TEST_JOURNAL_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "pilote_test.h"

namespace pilote_test {

enum class Point : uint8_t {
    Init,
    Termin,
    GetStatus,
    Identify,
    Exchange,
    SetExclusivity,
    ReleaseExclusivity,
    Connect,
    Disconnect,
    Nombre
};

// Bytes an entry point received, kept in the journal.
struct Donnees {
    const void *adresse = nullptr;
    uint32_t longueur = 0;
};

// Records the call, then runs the callback (outside the lock), and answers
// the status set for this call of this entry point.
uint16_t Appeler(Point point, std::initializer_list<uint32_t> arguments, Donnees donnees = {});

// The entry point named `nom` ("ProConnect"): its rank in Point.
bool PointParNom(const char *nom, size_t *point);

void ReinitialiserJournal();
bool FixerStatut(const char *nom, uint32_t appel, uint16_t statut);
void InstallerRappel(PiloteTestRappel rappel, void *contexte);
uint32_t NombreAppels();
bool LireAppel(uint32_t rang, PiloteTestAppel *appel);

}  // namespace pilote_test

#endif
