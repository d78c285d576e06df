// The search operations: every lookup of the other subsystems goes through
// these. Each answers 0 (found, the cursors name the node and its ancestors)
// or CR_ECHEC (not found).
#ifndef MIRDO_STORE_OPERATIONS_H
#define MIRDO_STORE_OPERATIONS_H

#include <cstdint>

#include "store/noeud.h"

namespace mirdo {

// ArbreSessions.
uint16_t ChercherSession(uint16_t numSession);
uint16_t ChercherExclusivite(uint16_t numExclusivite);
uint16_t ChercherSessionExclusivite(uint16_t numExclusivite);
uint16_t ChercherSessionApplication(const char *nomApplication, const char *nomLecteur);
uint16_t ChercherApplication(const char *nomApplication);
uint16_t NiemeNoeudSessions(uint16_t rang, uint16_t *genre);

// ArbreCanaux.
uint16_t ChercherLecteur(const char *nom);
uint16_t ChercherAlias(uint16_t numAlias);
uint16_t ChercherExclusiviteCanaux(uint16_t numExclusivite);
uint16_t ChercherLADExclusif(uint16_t *numExclusivite);
uint16_t ChercherPADExclusif(uint16_t *numExclusivite);
uint16_t ChercherCanal(uint16_t typeCanal, const char *indexCanal);
uint16_t ChercherPAD(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD);
uint16_t ChercherLAD(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD, uint8_t numLAD);
uint16_t NiemeNoeudCanaux(uint16_t rang, uint16_t *genre);
uint16_t NiemeCanal(uint16_t rang);
// The channels in list order, without a walk: the first one when `*canal` is
// null, else the one after it; `*canal` then names it, it becomes CurCanal
// and the tree's last-node cursor, and the lower cursors are emptied (where
// NiemeCanal would leave them on nodes of earlier channels). The search
// registers are not touched. CR_ECHEC past the last one.
uint16_t CanalSuivant(Noeud **canal);
// The names below the LAD under CurLAD in list order: the first one
// (`premier`), else the one after CurNom. The name becomes CurNom and the
// tree's last-node cursor; CR_ECHEC past the last one.
uint16_t NomDuLAD(bool premier);

}  // namespace mirdo

#endif
