#include "journal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "mirdo_pilote.h"

namespace pilote_test {
namespace {

constexpr size_t NB_POINTS = static_cast<size_t>(Point::Nombre);

// Point follows the library's list of the nine, in its order.
#define PILOTE_TEST_NOM(nom) #nom,
constexpr std::array<const char *, NB_POINTS> NOMS = {MIRDO_POINTS_ENTREE(PILOTE_TEST_NOM)};
#undef PILOTE_TEST_NOM
static_assert(NB_POINTS == MIRDO_NB_POINTS_ENTREE, "one Point per entry point");

struct Entree {
    Point point;
    uint32_t nombreArguments;
    std::array<uint32_t, PILOTE_TEST_NB_ARGUMENTS> arguments;
    std::vector<uint8_t> donnees;
};

// What one entry point answers, and how many times it was called. A test
// sets a few n-th answers at most: a list is enough.
struct Statuts {
    uint16_t toujours = 0;
    std::vector<std::pair<uint32_t, uint16_t>> parAppel;
    uint32_t appels = 0;
};

struct Etat {
    std::mutex verrou;
    std::vector<Entree> entrees;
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

Entree NouvelleEntree(Point point, std::initializer_list<uint32_t> arguments, Donnees donnees)
{
    Entree e{point, 0, {}, {}};
    for (uint32_t a : arguments) {
        if (e.nombreArguments < PILOTE_TEST_NB_ARGUMENTS)
            e.arguments[e.nombreArguments++] = a;
    }
    if (donnees.adresse != nullptr) {
        const auto *debut = static_cast<const uint8_t *>(donnees.adresse);
        uint32_t n = std::min<uint32_t>(donnees.longueur, PILOTE_TEST_TAILLE_DONNEES);
        e.donnees.assign(debut, debut + n);
    }
    return e;
}

// Under the lock: counts the call and picks its status.
uint16_t StatutSuivant(Statuts &s)
{
    ++s.appels;
    auto trouve = std::find_if(s.parAppel.begin(), s.parAppel.end(),
                               [&s](const auto &p) { return p.first == s.appels; });
    return trouve != s.parAppel.end() ? trouve->second : s.toujours;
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

// Under the lock: appel 0 is every call.
void Regler(Statuts &s, uint32_t appel, uint16_t statut)
{
    if (appel == 0) {
        s.toujours = statut;
        return;
    }
    auto trouve = std::find_if(s.parAppel.begin(), s.parAppel.end(),
                               [appel](const auto &p) { return p.first == appel; });
    if (trouve != s.parAppel.end())
        trouve->second = statut;
    else
        s.parAppel.emplace_back(appel, statut);
}

}  // namespace

namespace {

uint16_t Enregistrer(Point point, std::initializer_list<uint32_t> arguments, Donnees donnees)
{
    Entree entree = NouvelleEntree(point, arguments, donnees);
    PiloteTestRappel rappel;
    void *contexte;
    uint16_t statut;
    {
        std::lock_guard<std::mutex> garde(etat.verrou);
        if (etat.entrees.size() < PILOTE_TEST_JOURNAL_MAX)
            etat.entrees.push_back(std::move(entree));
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

// The library is a C caller: an exception (the journal's memory) must not
// reach it.
uint16_t Appeler(Point point, std::initializer_list<uint32_t> arguments, Donnees donnees)
{
    try {
        return Enregistrer(point, arguments, donnees);
    } catch (...) {
        return PILOTE_TEST_RESSOURCES;
    }
}

void ReinitialiserJournal()
{
    std::lock_guard<std::mutex> garde(etat.verrou);
    etat.entrees.clear();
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
    Regler(etat.statuts[point], appel, statut);
    return true;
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
    if (appel == nullptr || rang >= etat.entrees.size())
        return false;
    const Entree &e = etat.entrees[rang];
    *appel = PiloteTestAppel{};
    std::strncpy(appel->pointEntree, NomPoint(e.point), PILOTE_TEST_TAILLE_NOM - 1);
    appel->nombreArguments = e.nombreArguments;
    std::copy(e.arguments.begin(), e.arguments.end(), appel->arguments);
    appel->longueurDonnees = static_cast<uint32_t>(e.donnees.size());
    std::copy(e.donnees.begin(), e.donnees.end(), appel->donnees);
    return true;
}

}  // namespace pilote_test
