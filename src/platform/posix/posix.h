// The stateless services of the POSIX layer, one file each; the layer's
// state (profile cache, block table, timers) lives in profil.h, blocs.h and
// timer.h, gathered by systeme.cpp.
#ifndef MIRDO_PLATFORM_POSIX_POSIX_H
#define MIRDO_PLATFORM_POSIX_POSIX_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace mirdo::posix {

// repertoire.cpp: MIRDO_WINDIR, else the directory chosen at build time;
// the installed drivers' folder beside the library.
uint32_t RepertoireWindows(char *tampon, uint32_t taille);
uint32_t RepertoirePilotesInstalles(char *tampon, uint32_t taille);

// bibliotheque.cpp: dlopen, dlsym, dlclose, dlerror.
void *ChargerBibliotheque(const char *chemin);
uint32_t DerniereErreurChargement(char *tampon, uint32_t taille);
void *AdresseSymbole(void *bibliotheque, const char *nom);
void LibererBibliotheque(void *bibliotheque);

// sonde.cpp: the equivalent of IsBadWritePtr.
bool EstNonInscriptible(const void *adresse, size_t taille);
bool ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre);

// fichier_ordinaire.cpp, remplacement.cpp: files looked at and written.
bool EstFichierOrdinaire(const char *chemin);
bool RemplacerFichier(const char *chemin, const void *octets, size_t taille, IdentiteFichier &identite);
bool SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite);

// sortie.cpp: a handler of this module run first at process exit.
bool InscrireSortie(RappelSortie rappel);

// fil.cpp: the calling thread.
uint32_t IdentifiantFil();
void Dormir(uint32_t ms);

// attente.cpp: the wake-up of waiters on a word, a futex.
void AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu, uint32_t delaiMs);
void ReveillerAttente(const std::atomic<uint32_t> &mot);

}  // namespace mirdo::posix

#endif
