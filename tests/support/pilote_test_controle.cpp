/*
 * Opens a driver library, looks its exports up by name and wraps them in typed calls.
 * PiloteTestControle sends its control calls through Sur, which turns an unresolved function into
 * a zero result, so the object can be built and used without a driver and Pret() tells the
 * difference. Recorded calls are read back by rank and copied into AppelPilote values that own
 * their data. The pointers in f_ are good only while bibliotheque_ is open; declared first, it is
 * closed after the other members are gone.
 */
#include "pilote_test_controle.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#endif

namespace mirdo::test {
namespace {

// Calls a control function, or answers the default value when it did not
// resolve, so that a test with a missing driver fails instead of crashing.
template <typename R, typename... P, typename... A>
R Sur(R (*fonction)(P...), A... arguments)
{
    // R() is zero for the integer results, which callers comparing with 0 report as false, and is
    // also valid when R is void.
    if (fonction == nullptr)
        return R();
    return fonction(arguments...);
}

// Copies the name, the arguments and the data, so the result does not depend on `brut` afterwards.
AppelPilote Convertir(const PiloteTestAppel &brut)
{
    AppelPilote appel;
    appel.pointEntree = brut.pointEntree;
    appel.arguments.assign(brut.arguments, brut.arguments + brut.nombreArguments);
    appel.donnees.assign(brut.donnees, brut.donnees + brut.longueurDonnees);
    return appel;
}

}  // namespace

#if defined(_WIN32)

std::string RepertoireExecutable()
{
    char chemin[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, chemin, sizeof chemin);
    // A path that does not fit makes the call return the full buffer size, and a failure returns
    // 0; both give an empty string here, and then ".".
    std::string complet(chemin, n < sizeof chemin ? n : 0);
    size_t separateur = complet.find_last_of("\\/");
    return separateur == std::string::npos ? std::string(".") : complet.substr(0, separateur);
}

std::string CheminPilote(const std::string &nom)
{
    return RepertoireExecutable() + "\\" + nom + ".dll";
}

Bibliotheque::Bibliotheque(const std::string &chemin)
    : poignee_(reinterpret_cast<void *>(LoadLibraryA(chemin.c_str())))
{}

Bibliotheque::~Bibliotheque()
{
    if (poignee_ != nullptr)
        FreeLibrary(static_cast<HMODULE>(poignee_));
}

void *Bibliotheque::Symbole(const char *nom) const
{
    if (poignee_ == nullptr)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(poignee_), nom));
}

#else

std::string RepertoireExecutable()
{
    char chemin[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin);
    // readlink writes no terminator, so the length comes from its result; a failure, -1, gives an
    // empty string and then ".".
    std::string complet(chemin, n > 0 ? static_cast<size_t>(n) : 0);
    size_t separateur = complet.find_last_of('/');
    // "/opt/essais/tests" gives "/opt/essais".
    return separateur == std::string::npos ? std::string(".") : complet.substr(0, separateur);
}

std::string CheminPilote(const std::string &nom)
{
    return RepertoireExecutable() + "/" + nom + ".so";
}

// RTLD_NOW makes a driver with an undefined function fail here rather than at its first call.
// RTLD_LOCAL keeps its exports from resolving the symbols of libraries loaded later, since drivers
// export the same names.
Bibliotheque::Bibliotheque(const std::string &chemin)
    : poignee_(dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL))
{}

Bibliotheque::~Bibliotheque()
{
    // Drops this object's reference only: the library stays loaded while another holder has it
    // open.
    if (poignee_ != nullptr)
        dlclose(poignee_);
}

void *Bibliotheque::Symbole(const char *nom) const
{
    return poignee_ == nullptr ? nullptr : dlsym(poignee_, nom);
}

#endif

// Keeps no handle of its own: the pointers must not be called once the last reference to the
// library is closed.
EntreesPilote::EntreesPilote(const Bibliotheque &b)
{
// Each name X of the list serves three times: as the member X, as the type X_t and as the exported
// string "X".
#define MIRDO_ESSAI_RESOUDRE(nom) nom = b.Resoudre<nom##_t>(#nom);
    MIRDO_POINTS_ENTREE(MIRDO_ESSAI_RESOUDRE)
#undef MIRDO_ESSAI_RESOUDRE
}

bool EntreesPilote::Completes() const
{
    // One null pointer makes the result false for good, so a library that failed to load gives
    // false as well.
    bool completes = true;
#define MIRDO_ESSAI_PRESENT(nom) completes = completes && nom != nullptr;
    MIRDO_POINTS_ENTREE(MIRDO_ESSAI_PRESENT)
#undef MIRDO_ESSAI_PRESENT
    return completes;
}

PiloteTestControle::PiloteTestControle(const std::string &chemin) : bibliotheque_(chemin)
{
    // Must come before the reset, which goes through f_ and would do nothing while its pointers
    // are null.
    Resoudre();
    Reinitialiser();
}

PiloteTestControle::~PiloteTestControle()
{
    // Runs in the body, while the library is open and rappel_ still exists, because the driver may
    // hold `this` as its callback context.
    Reinitialiser();
}

void PiloteTestControle::Resoudre()
{
    const Bibliotheque &b = bibliotheque_;
    f_.reinitialiser = b.Resoudre<PiloteTest_Reinitialiser_t>("PiloteTest_Reinitialiser");
    f_.fixerStatut = b.Resoudre<PiloteTest_FixerStatut_t>("PiloteTest_FixerStatut");
    f_.fixerVersion = b.Resoudre<PiloteTest_FixerVersion_t>("PiloteTest_FixerVersion");
    f_.fixerReponse = b.Resoudre<PiloteTest_FixerReponse_t>("PiloteTest_FixerReponse");
    f_.reponseEcho = b.Resoudre<PiloteTest_ReponseEcho_t>("PiloteTest_ReponseEcho");
    f_.annoncerLongueur = b.Resoudre<PiloteTest_AnnoncerLongueur_t>("PiloteTest_AnnoncerLongueur");
    f_.fermerPorte = b.Resoudre<PiloteTest_FermerPorte_t>("PiloteTest_FermerPorte");
    f_.ouvrirPorte = b.Resoudre<PiloteTest_OuvrirPorte_t>("PiloteTest_OuvrirPorte");
    f_.appelsEnCours = b.Resoudre<PiloteTest_AppelsEnCours_t>("PiloteTest_AppelsEnCours");
    f_.attendreAppels = b.Resoudre<PiloteTest_AttendreAppels_t>("PiloteTest_AttendreAppels");
    f_.installerRappel = b.Resoudre<PiloteTest_InstallerRappel_t>("PiloteTest_InstallerRappel");
    f_.nombreAppels = b.Resoudre<PiloteTest_NombreAppels_t>("PiloteTest_NombreAppels");
    f_.lireAppel = b.Resoudre<PiloteTest_LireAppel_t>("PiloteTest_LireAppel");
    // A single missing function makes this false, though the ones that did resolve are still
    // called.
    pret_ = f_.reinitialiser && f_.fixerStatut && f_.fixerVersion && f_.fixerReponse &&
            f_.reponseEcho && f_.annoncerLongueur && f_.fermerPorte && f_.ouvrirPorte &&
            f_.appelsEnCours && f_.attendreAppels && f_.installerRappel && f_.nombreAppels &&
            f_.lireAppel;
}

void PiloteTestControle::Reinitialiser()
{
    // The driver lets go of the callback first; emptying rappel_ before that would leave
    // Trampoline an empty function to call.
    Sur(f_.reinitialiser);
    rappel_ = nullptr;
}

bool PiloteTestControle::FixerStatut(const std::string &pointEntree, uint16_t statut)
{
    // Call numbers start at 1, which leaves 0 to mean every call.
    return FixerStatut(pointEntree, 0, statut);
}

bool PiloteTestControle::FixerStatut(const std::string &pointEntree, uint32_t appel,
                                     uint16_t statut)
{
    return Sur(f_.fixerStatut, pointEntree.c_str(), appel, statut) != 0;
}

void PiloteTestControle::FixerVersion(const std::string &version)
{
    // Pads with spaces, then cuts to four characters: "1.2" gives "1.2 " and "12345" gives "1234".
    std::string quatre = (version + "    ").substr(0, 4);
    Sur(f_.fixerVersion, quatre.c_str());
}

bool PiloteTestControle::FixerReponse(const std::vector<uint8_t> &octets)
{
    // An empty vector is passed as length 0, with a pointer that may be null.
    return Sur(f_.fixerReponse, static_cast<const void *>(octets.data()),
               static_cast<uint32_t>(octets.size())) != 0;
}

void PiloteTestControle::ReponseEcho()
{
    Sur(f_.reponseEcho);
}

void PiloteTestControle::AnnoncerLongueur(uint32_t longueur)
{
    Sur(f_.annoncerLongueur, longueur);
}

bool PiloteTestControle::FermerPorte(const std::string &pointEntree)
{
    return Sur(f_.fermerPorte, pointEntree.c_str()) != 0;
}

bool PiloteTestControle::OuvrirPorte(const std::string &pointEntree)
{
    return Sur(f_.ouvrirPorte, pointEntree.c_str()) != 0;
}

uint32_t PiloteTestControle::AppelsEnCours(const std::string &pointEntree)
{
    return Sur(f_.appelsEnCours, pointEntree.c_str());
}

bool PiloteTestControle::AttendreAppels(const std::string &pointEntree, uint32_t nombre,
                                        uint32_t delaiMs)
{
    // False covers both a delay that ran out and a function that did not resolve.
    return Sur(f_.attendreAppels, pointEntree.c_str(), nombre, delaiMs) != 0;
}

void PiloteTestControle::InstallerRappel(PiloteTestRappel rappel, void *contexte)
{
    rappel_ = nullptr;
    Sur(f_.installerRappel, rappel, contexte);
}

void PiloteTestControle::InstallerRappel(std::function<void(const std::string &)> rappel)
{
    // Removed from the driver before it changes, so that no call runs a
    // function being replaced.
    Sur(f_.installerRappel, PiloteTestRappel(nullptr), static_cast<void *>(nullptr));
    rappel_ = std::move(rappel);
    // An empty function is not installed, since calling it through Trampoline would throw. `this`
    // stays a valid context until destruction because the object cannot be copied or moved.
    if (rappel_)
        Sur(f_.installerRappel, &PiloteTestControle::Trampoline, static_cast<void *>(this));
}

void PiloteTestControle::Trampoline(const char *pointEntree, void *contexte)
{
    // The driver takes a plain function pointer, so the object comes back through `contexte`.
    static_cast<PiloteTestControle *>(contexte)->rappel_(pointEntree);
}

uint32_t PiloteTestControle::NombreAppels()
{
    return Sur(f_.nombreAppels);
}

AppelPilote PiloteTestControle::Appel(uint32_t rang)
{
    PiloteTestAppel brut{};
    // A refused rank and an unresolved function both end here, and show as an empty pointEntree.
    if (Sur(f_.lireAppel, rang, &brut) == 0)
        return AppelPilote{};
    return Convertir(brut);
}

std::vector<AppelPilote> PiloteTestControle::Journal()
{
    std::vector<AppelPilote> journal;
    uint32_t n = NombreAppels();
    // The count is read once, so calls recorded during the copy are left out, and a count above
    // PILOTE_TEST_JOURNAL_MAX reads no rank beyond that bound.
    for (uint32_t rang = 0; rang < n && rang < PILOTE_TEST_JOURNAL_MAX; ++rang)
        journal.push_back(Appel(rang));
    return journal;
}

std::vector<std::string> PiloteTestControle::PointsAppeles()
{
    std::vector<std::string> noms;
    // Works on one copy of the journal; an entry point called twice appears twice.
    for (const AppelPilote &appel : Journal())
        noms.push_back(appel.pointEntree);
    return noms;
}

}  // namespace mirdo::test
