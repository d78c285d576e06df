#include "journal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "mirdo_pilote.h"

namespace pilote_test {
namespace {

constexpr size_t NB_POINTS = static_cast<size_t>(Point::Nombre);

// Point follows the library's list of the nine, in its order.
#define PILOTE_TEST_NOM(nom) #nom,
constexpr std::array<const char *, NB_POINTS> NOMS = {MIRDO_POINTS_ENTREE(PILOTE_TEST_NOM)};
#undef PILOTE_TEST_NOM
static_assert(NB_POINTS == MIRDO_NB_POINTS_ENTREE, "one Point per entry point");

// The driver's memory comes from malloc and nothing here throws: a C client
// that loaded the C++ runtime with the library cannot have an exception
// thrown under memory exhaustion (the runtime's per-thread data would be
// allocated then), so a call that finds no memory answers
// PILOTE_TEST_RESSOURCES instead.
struct Entree {
    Point point;
    uint32_t nombreArguments;
    std::array<uint32_t, PILOTE_TEST_NB_ARGUMENTS> arguments;
    uint32_t longueurDonnees;
    uint8_t *donnees;  // from malloc; null when there are none
};

// The kept calls, in order of arrival, in blocks of a fixed size that never
// move once allocated: a block is added as the last one fills.
class Journal {
public:
    Journal() = default;
    ~Journal() { Vider(); }
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    uint32_t Nombre() const { return nombre_; }
    const Entree &operator[](uint32_t rang) const
    {
        return blocs_[rang / PAR_BLOC][rang % PAR_BLOC];
    }

    // Keeps the entry, which then owns its data, when the journal is not
    // full (its data is freed otherwise). False, keeping nothing, when the
    // memory for a new block cannot be had.
    bool Ajouter(const Entree &entree)
    {
        if (nombre_ == PILOTE_TEST_JOURNAL_MAX) {
            std::free(entree.donnees);
            return true;
        }
        Entree *&bloc = blocs_[nombre_ / PAR_BLOC];
        if (bloc == nullptr)
            bloc = static_cast<Entree *>(std::malloc(PAR_BLOC * sizeof(Entree)));
        if (bloc == nullptr) {
            std::free(entree.donnees);
            return false;
        }
        bloc[nombre_ % PAR_BLOC] = entree;
        ++nombre_;
        return true;
    }

    void Vider()
    {
        for (uint32_t rang = 0; rang < nombre_; ++rang)
            std::free((*this)[rang].donnees);
        for (Entree *&bloc : blocs_) {
            std::free(bloc);
            bloc = nullptr;
        }
        nombre_ = 0;
    }

private:
    static constexpr uint32_t PAR_BLOC = 4096;
    static_assert(PILOTE_TEST_JOURNAL_MAX % PAR_BLOC == 0, "whole blocks");
    std::array<Entree *, PILOTE_TEST_JOURNAL_MAX / PAR_BLOC> blocs_{};
    uint32_t nombre_ = 0;
};

// The n-th answers a test may set for one entry point, at most this many.
constexpr size_t NB_STATUTS_PAR_APPEL = 16;

// What one entry point answers, and how many times it was called.
struct Statuts {
    uint16_t toujours = 0;
    struct ParAppel {
        uint32_t appel;
        uint16_t statut;
    };
    std::array<ParAppel, NB_STATUTS_PAR_APPEL> parAppel{};
    size_t nombreParAppel = 0;
    uint32_t appels = 0;
};

struct Etat {
    std::mutex verrou;
    Journal journal;
    uint32_t total = 0;
    std::array<Statuts, NB_POINTS> statuts;
    PiloteTestRappel rappel = nullptr;
    void *contexte = nullptr;
};

Etat etat;

const char *NomPoint(Point point)
{
    return NOMS[static_cast<size_t>(point)];
}

// The call as the journal keeps it; false when the memory for a copy of
// its data cannot be had.
bool NouvelleEntree(Entree &e, Point point, std::initializer_list<uint32_t> arguments,
                    Donnees donnees)
{
    e = Entree{point, 0, {}, 0, nullptr};
    for (uint32_t a : arguments) {
        if (e.nombreArguments < PILOTE_TEST_NB_ARGUMENTS)
            e.arguments[e.nombreArguments++] = a;
    }
    if (donnees.adresse == nullptr || donnees.longueur == 0)
        return true;
    e.longueurDonnees = std::min<uint32_t>(donnees.longueur, PILOTE_TEST_TAILLE_DONNEES);
    e.donnees = static_cast<uint8_t *>(std::malloc(e.longueurDonnees));
    if (e.donnees == nullptr)
        return false;
    std::memcpy(e.donnees, donnees.adresse, e.longueurDonnees);
    return true;
}

// Under the lock: counts the call and picks its status.
uint16_t StatutSuivant(Statuts &s)
{
    ++s.appels;
    const auto fin = s.parAppel.begin() + static_cast<std::ptrdiff_t>(s.nombreParAppel);
    auto trouve = std::find_if(s.parAppel.begin(), fin,
                               [&s](const Statuts::ParAppel &p) { return p.appel == s.appels; });
    return trouve != fin ? trouve->statut : s.toujours;
}

// Under the lock: appel 0 is every call. False when the table of n-th
// answers is full.
bool Regler(Statuts &s, uint32_t appel, uint16_t statut)
{
    if (appel == 0) {
        s.toujours = statut;
        return true;
    }
    const auto fin = s.parAppel.begin() + static_cast<std::ptrdiff_t>(s.nombreParAppel);
    auto trouve = std::find_if(s.parAppel.begin(), fin,
                               [appel](const Statuts::ParAppel &p) { return p.appel == appel; });
    if (trouve == fin && s.nombreParAppel == NB_STATUTS_PAR_APPEL)
        return false;
    if (trouve == fin)
        ++s.nombreParAppel;
    *trouve = {appel, statut};
    return true;
}

}  // namespace

namespace {

uint16_t Enregistrer(Point point, std::initializer_list<uint32_t> arguments, Donnees donnees)
{
    Entree entree;
    if (!NouvelleEntree(entree, point, arguments, donnees))
        return PILOTE_TEST_RESSOURCES;
    PiloteTestRappel rappel;
    void *contexte;
    uint16_t statut;
    {
        std::lock_guard<std::mutex> garde(etat.verrou);
        if (!etat.journal.Ajouter(entree))
            return PILOTE_TEST_RESSOURCES;
        ++etat.total;
        statut = StatutSuivant(etat.statuts[static_cast<size_t>(point)]);
        rappel = etat.rappel;
        contexte = etat.contexte;
    }
    if (rappel != nullptr)
        rappel(NomPoint(point), contexte);
    return statut;
}

}  // namespace

uint16_t Appeler(Point point, std::initializer_list<uint32_t> arguments, Donnees donnees)
{
    return Enregistrer(point, arguments, donnees);
}

bool PointParNom(const char *nom, size_t *point)
{
    if (nom == nullptr)
        return false;
    auto trouve = std::find_if(NOMS.begin(), NOMS.end(),
                               [nom](const char *n) { return std::strcmp(n, nom) == 0; });
    *point = static_cast<size_t>(trouve - NOMS.begin());
    return trouve != NOMS.end();
}

void ReinitialiserJournal()
{
    std::lock_guard<std::mutex> garde(etat.verrou);
    etat.journal.Vider();
    etat.total = 0;
    etat.statuts = {};
    etat.rappel = nullptr;
    etat.contexte = nullptr;
}

bool FixerStatut(const char *nom, uint32_t appel, uint16_t statut)
{
    size_t point;
    if (!PointParNom(nom, &point))
        return false;
    std::lock_guard<std::mutex> garde(etat.verrou);
    return Regler(etat.statuts[point], appel, statut);
}

void InstallerRappel(PiloteTestRappel rappel, void *contexte)
{
    std::lock_guard<std::mutex> garde(etat.verrou);
    etat.rappel = rappel;
    etat.contexte = contexte;
}

uint32_t NombreAppels()
{
    std::lock_guard<std::mutex> garde(etat.verrou);
    return etat.total;
}

bool LireAppel(uint32_t rang, PiloteTestAppel *appel)
{
    std::lock_guard<std::mutex> garde(etat.verrou);
    if (appel == nullptr || rang >= etat.journal.Nombre())
        return false;
    const Entree &e = etat.journal[rang];
    *appel = PiloteTestAppel{};
    std::strncpy(appel->pointEntree, NomPoint(e.point), PILOTE_TEST_TAILLE_NOM - 1);
    appel->nombreArguments = e.nombreArguments;
    std::copy(e.arguments.begin(), e.arguments.end(), appel->arguments);
    appel->longueurDonnees = e.longueurDonnees;
    if (e.longueurDonnees > 0)
        std::memcpy(appel->donnees, e.donnees, e.longueurDonnees);
    return true;
}

}  // namespace pilote_test
