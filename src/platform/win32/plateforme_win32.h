// The platform of the Win32 build, declared once; each method is defined in
// the file of its concern, named beside it. It has no state of its own (the
// timer table and the wake-up buckets are plain static data of their files):
// nothing to construct or destroy around DllMain.
#ifndef MIRDO_PLATFORM_WIN32_PLATEFORME_WIN32_H
#define MIRDO_PLATFORM_WIN32_PLATEFORME_WIN32_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace mirdo::win32 {

class PlateformeWin32 final : public Plateforme {
public:
    // repertoire.cpp: GetWindowsDirectoryA; no installed drivers' folder.
    uint32_t RepertoireWindows(char *tampon, uint32_t taille) override;
    char Separateur() override;
    uint32_t RepertoirePilotesInstalles(char *tampon, uint32_t taille) override;

    // profil.cpp: the system's own profile functions.
    uint32_t LireProfilTexte(const char *section, const char *cle, const char *defaut, char *tampon,
                             uint32_t taille, const char *fichier) override;
    uint32_t LireProfilEntier(const char *section, const char *cle, int32_t defaut,
                              const char *fichier) override;
    void OuvrirLectureProfils() override;
    void FermerLectureProfils() override;
    uint32_t LecturesProfilEchouees() override;

    // memoire.cpp: the process heap and GlobalAlloc.
    void *Allouer(size_t taille) override;
    void Liberer(void *bloc) override;
    PoigneeBloc BlocAllouer(uint32_t drapeaux, uint32_t taille) override;
    void *BlocVerrouiller(PoigneeBloc bloc) override;
    void BlocDeverrouiller(PoigneeBloc bloc) override;
    void BlocLiberer(PoigneeBloc bloc) override;

    // bibliotheque.cpp: LoadLibraryA, GetProcAddress, FreeLibrary, and the
    // reason of a refusal through FormatMessageA.
    void *ChargerBibliotheque(const char *chemin) override;
    void *AdresseSymbole(void *bibliotheque, const char *nom) override;
    void LibererBibliotheque(void *bibliotheque) override;
    uint32_t DerniereErreurChargement(char *tampon, uint32_t taille) override;

    // fil.cpp: the calling thread, and the clock of its waits.
    void Dormir(uint32_t ms) override;
    void Ceder() override;
    uint64_t InstantNs() override;
    uint32_t IdentifiantFil() override;
    void *MotDuFil() override;
    void FixerMotDuFil(void *mot) override;

    // attente.cpp: condition variables over a table of buckets.
    void AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu,
                            uint32_t delaiMs) override;
    void ReveillerAttente(const std::atomic<uint32_t> &mot) override;

    // sonde.cpp: IsBadWritePtr.
    bool EstNonInscriptible(const void *adresse, size_t taille) override;
    bool ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre) override;

    // timer.cpp: SetTimer and KillTimer on the calling thread.
    uint32_t DemarrerTimer(RappelTimer rappel) override;
    bool ArreterTimer(uint32_t id) override;

    // fichier_ordinaire.cpp, remplacement.cpp: files looked at and written.
    bool EstFichierOrdinaire(const char *chemin) override;
    bool RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                          IdentiteFichier &identite) override;
    bool SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite) override;

    // journal.cpp: GetEnvironmentVariableA, a file opened for appending only
    // (FILE_APPEND_DATA), the process id and the clocks.
    uint32_t LireVariable(const char *nom, char *tampon, uint32_t taille) override;
    PoigneeAjout OuvrirAjout(const char *chemin) override;
    bool Ajouter(PoigneeAjout fichier, const void *octets, size_t taille) override;
    void FermerAjout(PoigneeAjout fichier) override;
    uint32_t IdentifiantProcessus() override;
    uint64_t HeureMicrosecondes() override;

    // sortie.cpp: no order at process exit to be had.
    bool InscrireSortie(RappelSortie rappel) override;
};

// memoire.cpp: gives the table of the 64-bit build's block keys back once
// it is empty (LibererRessourcesSysteme); nothing in a 32-bit build.
void ViderBlocs();
// Gives back the system's slot of the threads' word (fil.cpp).
void LibererMotDuFil();

}  // namespace mirdo::win32

#endif
