// The platform of the Win32 build: the system's own services behind the
// interface the core uses.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/win32.h"

namespace mirdo {

namespace {

// No state of its own (the timer table is plain static data): nothing to
// construct or destroy around DllMain.
class PlateformeWin32 final : public Plateforme {
public:
    uint32_t RepertoireWindows(char *tampon, uint32_t taille) override
    {
        return win32::RepertoireWindows(tampon, taille);
    }
    char Separateur() override { return '\\'; }
    // Windows keeps the description's rule: a driver is in the Windows
    // directory or nowhere.
    uint32_t RepertoirePilotesInstalles(char *, uint32_t) override { return 0; }

    uint32_t LireProfilTexte(const char *section, const char *cle, const char *defaut,
                             char *tampon, uint32_t taille, const char *fichier) override
    {
        return GetPrivateProfileStringA(section, cle, defaut, tampon, taille, fichier);
    }
    uint32_t LireProfilEntier(const char *section, const char *cle, int32_t defaut,
                              const char *fichier) override
    {
        return GetPrivateProfileIntA(section, cle, defaut, fichier);
    }

    // The system's profile functions keep nothing between reads.
    void OuvrirLectureProfils() override {}
    void FermerLectureProfils() override {}
    uint32_t LecturesProfilEchouees() override { return 0; }

    void *Allouer(size_t taille) override { return win32::Allouer(taille); }
    void Liberer(void *bloc) override { win32::Liberer(bloc); }

    PoigneeBloc BlocAllouer(uint32_t drapeaux, uint32_t taille) override
    {
        return win32::BlocAllouer(drapeaux, taille);
    }
    void *BlocVerrouiller(PoigneeBloc bloc) override { return win32::BlocVerrouiller(bloc); }
    void BlocDeverrouiller(PoigneeBloc bloc) override { win32::BlocDeverrouiller(bloc); }
    void BlocLiberer(PoigneeBloc bloc) override { win32::BlocLiberer(bloc); }

    void *ChargerBibliotheque(const char *chemin) override
    {
        return win32::ChargerBibliotheque(chemin);
    }
    void *AdresseSymbole(void *bibliotheque, const char *nom) override
    {
        return win32::AdresseSymbole(bibliotheque, nom);
    }
    void LibererBibliotheque(void *bibliotheque) override
    {
        win32::LibererBibliotheque(bibliotheque);
    }
    uint32_t DerniereErreurChargement(char *tampon, uint32_t taille) override
    {
        return win32::DerniereErreurChargement(tampon, taille);
    }

    void Dormir(uint32_t ms) override { Sleep(ms); }
    void AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu,
                            uint32_t delaiMs) override
    {
        win32::AttendreChangement(mot, attendu, delaiMs);
    }
    void ReveillerAttente(const std::atomic<uint32_t> &mot) override
    {
        win32::ReveillerAttente(mot);
    }
    bool EstNonInscriptible(const void *adresse, size_t taille) override
    {
        return win32::EstNonInscriptible(adresse, taille);
    }
    bool ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre) override
    {
        return win32::ZonesNonInscriptibles(zones, nombre);
    }

    uint32_t DemarrerTimer(RappelTimer rappel) override { return win32::DemarrerTimer(rappel); }
    bool ArreterTimer(uint32_t id) override { return win32::ArreterTimer(id); }

    uint32_t IdentifiantFil() override { return GetCurrentThreadId(); }

    bool EstFichierOrdinaire(const char *chemin) override
    {
        return win32::EstFichierOrdinaire(chemin);
    }
    bool RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                          IdentiteFichier &identite) override
    {
        return win32::RemplacerFichier(chemin, octets, taille, identite);
    }
    bool SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite) override
    {
        return win32::SupprimerFichierEcrit(chemin, identite);
    }
    // At ExitProcess the system detaches the drivers (loaded after this
    // DLL) before this DLL, and nothing of ours can run before them: the
    // unload runs from DllMain's detach, and docs/pilotes.md says what a
    // driver may still rely on then.
    bool InscrireSortie(RappelSortie) override { return false; }
};

// Never destroyed by the C++ runtime, so that whatever order the process
// detach and the static destructors run in, the detach finds the platform
// whole.
union Immortelle {
    Immortelle() : plateforme() {}
    ~Immortelle() {}
    PlateformeWin32 plateforme;
};

}  // namespace

Plateforme &PlateformeSysteme()
{
    static Immortelle instance;
    return instance.plateforme;
}

// The Win32 layer holds nothing the system does not release with the process.
void LibererRessourcesSysteme() {}

}  // namespace mirdo
