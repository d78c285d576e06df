// The platform of the POSIX build, declared once; each method is defined in
// the file of its concern, named beside it. The layer's state (the profile
// cache, the block table, the timers) is held here, and systeme.cpp builds
// the one instance and carries it across fork.
#ifndef MIRDO_PLATFORM_POSIX_PLATEFORME_POSIX_H
#define MIRDO_PLATFORM_POSIX_PLATEFORME_POSIX_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "platform/posix/blocs.h"
#include "platform/posix/profil.h"
#include "platform/posix/timer.h"

namespace mirdo::posix {

class PlateformePosix final : public Plateforme {
public:
    // systeme.cpp: the one instance, and the fork handlers that keep the
    // layer's locks usable in a child.
    PlateformePosix();
    PlateformePosix(const PlateformePosix &) = delete;
    PlateformePosix &operator=(const PlateformePosix &) = delete;
    // Releases what the layer holds (LibererRessourcesSysteme).
    void Vider();

    // repertoire.cpp: MIRDO_WINDIR, else the directory chosen at build time;
    // the installed drivers' folder beside the library.
    uint32_t RepertoireWindows(char *tampon, uint32_t taille) override;
    char Separateur() override;
    uint32_t RepertoirePilotesInstalles(char *tampon, uint32_t taille) override;

    // profil.cpp: our own reader of ini files, its cache frozen for a load.
    uint32_t LireProfilTexte(const char *section, const char *cle, const char *defaut, char *tampon,
                             uint32_t taille, const char *fichier) override;
    uint32_t LireProfilEntier(const char *section, const char *cle, int32_t defaut,
                              const char *fichier) override;
    void OuvrirLectureProfils() override;
    void FermerLectureProfils() override;
    uint32_t LecturesProfilEchouees() override;

    // memoire.cpp: the C library's heap, and the table of global blocks.
    void *Allouer(size_t taille) override;
    void Liberer(void *bloc) override;
    PoigneeBloc BlocAllouer(uint32_t drapeaux, uint32_t taille) override;
    void *BlocVerrouiller(PoigneeBloc bloc) override;
    void BlocDeverrouiller(PoigneeBloc bloc) override;
    void BlocLiberer(PoigneeBloc bloc) override;

    // bibliotheque.cpp: dlopen, dlsym, dlclose, dlerror.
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

    // attente.cpp: a futex.
    void AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu,
                            uint32_t delaiMs) override;
    void ReveillerAttente(const std::atomic<uint32_t> &mot) override;

    // sonde.cpp: the equivalent of IsBadWritePtr.
    bool EstNonInscriptible(const void *adresse, size_t taille) override;
    bool ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre) override;

    // timer.cpp: one thread of the layer's own per timer.
    uint32_t DemarrerTimer(RappelTimer rappel) override;
    bool ArreterTimer(uint32_t id) override;

    // fichier_ordinaire.cpp, remplacement.cpp: files looked at and written.
    bool EstFichierOrdinaire(const char *chemin) override;
    bool RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                          IdentiteFichier &identite) override;
    bool SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite) override;

    // journal.cpp: getenv, a descriptor opened O_APPEND, the process id and
    // the clocks.
    uint32_t LireVariable(const char *nom, char *tampon, uint32_t taille) override;
    PoigneeAjout OuvrirAjout(const char *chemin) override;
    bool Ajouter(PoigneeAjout fichier, const void *octets, size_t taille) override;
    void FermerAjout(PoigneeAjout fichier) override;
    uint32_t IdentifiantProcessus() override;
    uint64_t HeureMicrosecondes() override;

    // sortie.cpp: a handler of this module run first at process exit.
    bool InscrireSortie(RappelSortie rappel) override;

private:
    static void AvantFork();
    static void ApresForkParent();
    static void ApresForkEnfant();
    // fil.cpp: the forked child's thread asks the kernel again.
    static void OublierIdentifiantFil();

    std::atomic<uint32_t> lecturesEchouees_{0};
    LecteurProfil profil_;
    TableBlocs blocs_;
    Minuteries minuteries_;
};

}  // namespace mirdo::posix

#endif
