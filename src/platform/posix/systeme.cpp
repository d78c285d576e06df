// The platform of the POSIX build: our own services, gathered behind the
// interface the core uses.
#include <pthread.h>

#include <atomic>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/blocs.h"
#include "platform/posix/posix.h"
#include "platform/posix/profil.h"
#include "platform/posix/timer.h"

namespace mirdo {

namespace {

class PlateformePosix;
PlateformePosix *instanceFork = nullptr;

class PlateformePosix final : public Plateforme {
public:
    // The child of a fork inherits the layer's locks free and none of the
    // parent's timers (docs/decisions.md says what the child may do).
    PlateformePosix()
    {
        instanceFork = this;
        pthread_atfork(AvantFork, ApresForkParent, ApresForkEnfant);
    }

    uint32_t RepertoireWindows(char *tampon, uint32_t taille) override
    {
        return posix::RepertoireWindows(tampon, taille);
    }
    char Separateur() override { return '/'; }
    uint32_t RepertoirePilotesInstalles(char *tampon, uint32_t taille) override
    {
        return posix::RepertoirePilotesInstalles(tampon, taille);
    }

    // The reader's containers allocate: memory that runs out there is
    // counted and the key read as absent, never an exception through the
    // library's C entry points.
    uint32_t LireProfilTexte(const char *section, const char *cle, const char *defaut,
                             char *tampon, uint32_t taille, const char *fichier) override
    {
        try {
            return profil_.LireTexte(section, cle, defaut, tampon, taille, fichier);
        } catch (...) {
            ++lecturesEchouees_;
            return CopierDefaut(defaut, tampon, taille);
        }
    }
    uint32_t LireProfilEntier(const char *section, const char *cle, int32_t defaut,
                              const char *fichier) override
    {
        try {
            return profil_.LireEntier(section, cle, defaut, fichier);
        } catch (...) {
            ++lecturesEchouees_;
            return static_cast<uint32_t>(defaut);
        }
    }
    uint32_t LecturesProfilEchouees() override { return lecturesEchouees_.load(); }

    void OuvrirLectureProfils() override { profil_.Figer(true); }
    void FermerLectureProfils() override
    {
        profil_.Figer(false);
        profil_.Vider();
    }

    void *Allouer(size_t taille) override { return std::malloc(taille); }
    void Liberer(void *bloc) override { std::free(bloc); }

    PoigneeBloc BlocAllouer(uint32_t drapeaux, uint32_t taille) override
    {
        return blocs_.Allouer(drapeaux, taille);
    }
    void *BlocVerrouiller(PoigneeBloc bloc) override { return blocs_.Verrouiller(bloc); }
    void BlocDeverrouiller(PoigneeBloc bloc) override { blocs_.Deverrouiller(bloc); }
    void BlocLiberer(PoigneeBloc bloc) override { blocs_.Liberer(bloc); }

    void *ChargerBibliotheque(const char *chemin) override
    {
        return posix::ChargerBibliotheque(chemin);
    }
    void *AdresseSymbole(void *bibliotheque, const char *nom) override
    {
        return posix::AdresseSymbole(bibliotheque, nom);
    }
    void LibererBibliotheque(void *bibliotheque) override
    {
        posix::LibererBibliotheque(bibliotheque);
    }
    uint32_t DerniereErreurChargement(char *tampon, uint32_t taille) override
    {
        return posix::DerniereErreurChargement(tampon, taille);
    }

    void Dormir(uint32_t ms) override { posix::Dormir(ms); }
    void AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu,
                            uint32_t delaiMs) override
    {
        posix::AttendreChangement(mot, attendu, delaiMs);
    }
    void ReveillerAttente(const std::atomic<uint32_t> &mot) override
    {
        posix::ReveillerAttente(mot);
    }
    bool EstNonInscriptible(const void *adresse, size_t taille) override
    {
        return posix::EstNonInscriptible(adresse, taille);
    }
    bool ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre) override
    {
        return posix::ZonesNonInscriptibles(zones, nombre);
    }

    uint32_t DemarrerTimer(RappelTimer rappel) override { return minuteries_.Demarrer(rappel); }
    bool ArreterTimer(uint32_t id) override { return minuteries_.Arreter(id); }

    uint32_t IdentifiantFil() override { return posix::IdentifiantFil(); }

    bool EstFichierOrdinaire(const char *chemin) override
    {
        return posix::EstFichierOrdinaire(chemin);
    }
    bool RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                          IdentiteFichier &identite) override
    {
        return posix::RemplacerFichier(chemin, octets, taille, identite);
    }
    bool SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite) override
    {
        return posix::SupprimerFichierEcrit(chemin, identite);
    }
    bool InscrireSortie(RappelSortie rappel) override { return posix::InscrireSortie(rappel); }

    static void AvantFork()
    {
        instanceFork->minuteries_.Preparer();
        instanceFork->blocs_.Preparer();
    }
    static void ApresForkParent()
    {
        instanceFork->blocs_.ApresFork();
        instanceFork->minuteries_.ApresForkParent();
    }
    static void ApresForkEnfant()
    {
        instanceFork->blocs_.ApresFork();
        instanceFork->minuteries_.ApresForkEnfant();
    }

    void Vider()
    {
        minuteries_.Vider();
        profil_.Vider();
        blocs_.Vider();
    }

private:
    static uint32_t CopierDefaut(const char *defaut, char *tampon, uint32_t taille)
    {
        if (tampon == nullptr || taille == 0)
            return 0;
        uint32_t n = 0;
        for (; defaut != nullptr && defaut[n] != '\0' && n + 1 < taille; ++n)
            tampon[n] = defaut[n];
        tampon[n] = '\0';
        return n;
    }

    std::atomic<uint32_t> lecturesEchouees_{0};
    posix::LecteurProfil profil_;
    posix::TableBlocs blocs_;
    posix::Minuteries minuteries_;
};

// Never destroyed by the C++ runtime: at exit(), a library opened with
// dlopen has its static objects destroyed before its unload function runs,
// and that function still detaches through the platform. What the platform
// holds is released by LibererRessourcesSysteme, after the detach.
union Immortelle {
    Immortelle() : plateforme() {}
    ~Immortelle() {}
    PlateformePosix plateforme;
};

PlateformePosix &Instance()
{
    static Immortelle instance;
    return instance.plateforme;
}

}  // namespace

Plateforme &PlateformeSysteme()
{
    return Instance();
}

void LibererRessourcesSysteme()
{
    Instance().Vider();
}

}  // namespace mirdo
