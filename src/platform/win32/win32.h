// The services of the Win32 build that need more than one call, one file
// each; systeme.cpp gathers them behind the interface.
#ifndef MIRDO_PLATFORM_WIN32_WIN32_H
#define MIRDO_PLATFORM_WIN32_WIN32_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace mirdo::win32 {

// repertoire.cpp: GetWindowsDirectoryA.
uint32_t RepertoireWindows(char *tampon, uint32_t taille);

// bibliotheque.cpp: LoadLibraryA, GetProcAddress, FreeLibrary, and the
// reason of a refusal through FormatMessageA.
void *ChargerBibliotheque(const char *chemin);
uint32_t DerniereErreurChargement(char *tampon, uint32_t taille);
void *AdresseSymbole(void *bibliotheque, const char *nom);
void LibererBibliotheque(void *bibliotheque);

// memoire.cpp: the process heap and GlobalAlloc.
void *Allouer(size_t taille);
void Liberer(void *bloc);
PoigneeBloc BlocAllouer(uint32_t drapeaux, uint32_t taille);
void *BlocVerrouiller(PoigneeBloc bloc);
void BlocDeverrouiller(PoigneeBloc bloc);
void BlocLiberer(PoigneeBloc bloc);

// sonde.cpp: IsBadWritePtr.
bool EstNonInscriptible(const void *adresse, size_t taille);
bool ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre);

// attente.cpp: the wake-up of waiters on a word (condition variables).
void AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu, uint32_t delaiMs);
void ReveillerAttente(const std::atomic<uint32_t> &mot);

// fichier_ordinaire.cpp, remplacement.cpp: files looked at and written.
bool EstFichierOrdinaire(const char *chemin);
bool RemplacerFichier(const char *chemin, const void *octets, size_t taille, IdentiteFichier &identite);
bool SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite);

// timer.cpp: SetTimer and KillTimer on the calling thread.
uint32_t DemarrerTimer(RappelTimer rappel);
bool ArreterTimer(uint32_t id);

}  // namespace mirdo::win32

#endif
