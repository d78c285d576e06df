/*
 * Reads the library's globals as a test starts and gathers each departure from their load-time
 * values as a line of text. The listener lets the test run untouched when that text is empty.
 * Otherwise it reports the failure first, while the text still describes what was found, then
 * calls the two functions that put the state back. The checks themselves only read.
 */
#include "ecouteur_etat.h"

#include <cstring>
#include <sstream>

#include "cycle/chargement.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "platform/platform.h"
#include "store/annexes.h"

namespace mirdo::test {

namespace {

bool DriversDecharges()
{
    // Walks the whole table, not just the first nbProtocoles entries, so a handle left beyond the
    // count is found too.
    for (const EntreeProtocole &p : etat.TableProtocoles)
        if (p.hBibliotheque != nullptr || p.initialise.load() != 0)
            return false;
    return etat.nbProtocoles == 0 && etat.nbVersions == 0;
}

bool CurseursVides()
{
    const Noeud *const curseurs[] = {etat.CurDernierCanaux, etat.CurCanal,  etat.CurPAD,
                                     etat.CurLAD,           etat.CurNom,    etat.CurDernierSessions,
                                     etat.CurApplication,   etat.CurSession};
    for (const Noeud *c : curseurs)
        if (c != nullptr)
            return false;
    return true;
}

}  // namespace

std::string EcartsALEtatDeChargement()
{
    std::ostringstream ecarts;
    // Does not stop at the first difference: one failure lists them all.
    const auto verifier = [&ecarts](bool bon, const char *quoi) {
        if (!bon)
            ecarts << "  " << quoi << "\n";
    };
    verifier(etat.occupe.Neuve(), "the busy mark is held, waited for or told of a shutdown");
    // At load initEnAttente is 1, not 0.
    verifier(!chaineEnCours.load(), "an init chain is marked running");
    verifier(etat.initEnAttente.load() == 1 && etat.statutInit.load() == 0,
             "the initialisation is not pending");
    verifier(!cycleVie.dechargementFait.load() && !cycleVie.sortieInscrite,
             "the unload ran or its exit handler is registered");
    verifier(etat.racineCanaux == nullptr && etat.racineSessions == nullptr, "a tree is built");
    verifier(CurseursVides(), "a cursor names a node");
    verifier(annexes.indexNoms == nullptr && annexes.indexSessions == nullptr, "an index is built");
    verifier(DriversDecharges(), "a driver is loaded");
    verifier(etat.idTimer == 0 && etat.freqEnreg == 0, "the trace timer runs");
    verifier(
        etat.repertoireWindows[0] == '\0' && std::strcmp(etat.nomFichierTrace, "mirdo.trc") == 0,
        "the directories or the trace file name are set");
    // Compares addresses, so a wrapper that merely forwards to the system platform still counts as
    // a difference.
    verifier(&plateforme() == &PlateformeSysteme(), "the platform is wrapped");
    return ecarts.str();
}

void EcouteurEtat::OnTestStart(const ::testing::TestInfo &)
{
    const std::string ecarts = EcartsALEtatDeChargement();
    if (ecarts.empty())
        return;
    // ADD_FAILURE does not return, so the two calls below still run.
    ADD_FAILURE() << "the test starts from a library state left by a test before it:\n" << ecarts;
    InstallerPlateforme(nullptr);
    ReinitialiserGestionnaire();
}

}  // namespace mirdo::test
