// mirdo demo [--config PATH] [--library PATH] [--driver PATH]: a short play
// of two client applications on the example configuration and the simulated
// reader driver, through the real library, every call shown with its status.
#include <filesystem>
#include <optional>
#include <string>

#include "mirdo/commandes/client_journalise.h"
#include "mirdo/commandes/client_mirdo.h"
#include "mirdo/commandes/commandes.h"
#include "mirdo/commandes/emplacements.h"
#include "mirdo/commandes/installation_demo.h"
#include "mirdo/commandes/raisons_pilotes.h"
#include "mirdo/commandes/scenario_demo.h"

namespace mirdo::outils {
namespace {

// Resolves three paths, checks that the files exist, has InstallationDemo set them up, then plays
// the scenario through the loaded library and reports on the shutdown. CommandeDemo owns the
// options and the installation, and Jouer borrows both, so the installed files outlive the library
// that uses them. One JournalAppels receives the setup lines, the calls and the shutdown lines,
// which keeps them in order on the output. The client's count of surprises decides the final
// status. Inside Jouer the order of release matters: the driver files first, then the library,
// then the look at the trace file.
constexpr size_t LARGEUR_ACTEUR = 5;
constexpr size_t LARGEUR_APPEL = 44;
constexpr size_t LARGEUR_REGLAGE = 16;

struct OptionsDemo {
    SourcesDemo sources;
    std::string bibliotheque;
};

std::optional<std::string> LireOptions(const Arguments &arguments, OptionsDemo &options)
{
    LigneCommande ligne;
    if (auto faute = AnalyserArguments("demo", arguments,
                                       {{"--config", "--library", "--driver"}, {}}, ligne))
        return faute;
    if (!ligne.arguments.empty())
        return "demo: takes no argument, only options";
    // The search runs even when the option is given, since its result is passed as the default. A
    // search that finds nothing gives an empty path, which is not an error yet: FichiersPresents
    // reports it.
    options.sources.configuration = ligne.Valeur("--config", ChercherExemple().chemin);
    options.sources.pilote = ligne.Valeur("--driver", ChercherPiloteSimule().chemin);
    options.bibliotheque = CheminBibliotheque(ligne);
    return std::nullopt;
}

void Reglage(JournalAppels &journal, const std::string &nom, const std::string &valeur)
{
    journal.Note(Colonne(nom, LARGEUR_REGLAGE) + valeur);
}

void EcrireMiseEnPlace(JournalAppels &journal, const OptionsDemo &options,
                       const InstallationDemo &installation)
{
    journal.Section(
        "mirdo demo: two client applications, VENTE and AUDIT, share the readers of\n"
        "the example configuration; the simulated reader driver answers for them.");
    journal.Section("Setup");
    Reglage(journal, "library", options.bibliotheque);
    Reglage(journal, "configuration", options.sources.configuration);
    Reglage(journal, "driver", options.sources.pilote);
    // Two layouts are told apart here. Either mirdo.ini and the driver went into the Windows
    // directory and only the trace file has a private one, or a single private directory holds
    // everything.
    if (installation.DansRepertoireSysteme()) {
        Reglage(journal, "Windows dir.",
                installation.RepertoireWindows() + " (mirdo.ini and " +
                    installation.FichierPiloteInstalle() + " put there for the demo)");
        Reglage(journal, "trace dir.", installation.RepertoirePrive());
    } else {
        Reglage(journal, "directory",
                installation.RepertoirePrive() + " (mirdo.ini, the driver, the trace file)");
    }
}

// The library's clean shutdown removes the trace file: its absence shows
// that every session and exclusivity was given back.
void EcrireArret(ClientJournalise &client, const std::string &cheminTrace,
                 const InstallationDemo &installation)
{
    client.Journal().Section("Shutdown");
    client.Journal().Note("library unloaded: its shutdown chain ran");
    // With an error_code, exists() reports trouble through that variable instead of throwing, so
    // the demo still reaches its last lines.
    std::error_code erreur;
    if (std::filesystem::exists(cheminTrace, erreur))
        client.Surprise("the trace file is still there: the shutdown was not clean");
    else
        client.Journal().Note("the trace file is gone: a clean shutdown removes it");
    client.Journal().Note(
        "removing " + installation.RepertoirePrive() +
        (installation.DansRepertoireSysteme() ? " and the two installed files" : ""));
}

int Jouer(const OptionsDemo &options, const InstallationDemo &installation, Console &console)
{
    JournalAppels journal(console.sortie, LARGEUR_ACTEUR, LARGEUR_APPEL);
    EcrireMiseEnPlace(journal, options, installation);
    // Made before the library is loaded and kept until this function returns, so the choice of
    // directory is in force during every library call below.
    const ChoixRepertoireWindows choix(installation.RepertoireWindows());
    BibliothequeMirdo bibliotheque;
    if (!ChargerPourClient(bibliotheque, options.bibliotheque, console))
        return SORTIE_ECHEC;
    ClientJournalise client(bibliotheque.Appels(), journal, true);
    // Held in an optional so that it can be destroyed by hand before the library is unloaded,
    // instead of at the end of the scope. The file name is appended directly, so
    // RepertoireWindows() has to end with a separator.
    std::optional<RaisonsPilotes> raisons(std::in_place,
                                          installation.RepertoireWindows() + "mirdo.ini");
    client.DemanderRaisons(&*raisons);
    const std::string cheminTrace = installation.RepertoirePrive() + FICHIER_TRACE_DEMO;
    JouerScenario(client, cheminTrace);
    // The driver files the reasons were asked of go back before the library.
    client.DemanderRaisons(nullptr);
    // The client was given a plain pointer to this object, which is why it is set to null before
    // the object goes.
    raisons.reset();
    // Unloaded explicitly because EcrireArret looks for the effect of the shutdown; left to the
    // destructor, it would run after that look. From here on the client serves only for its
    // journal and its surprises, not for library calls.
    bibliotheque.Decharger();
    EcrireArret(client, cheminTrace, installation);
    // Read after EcrireArret, which can itself report a surprise when the trace file is still
    // there.
    if (client.Surprises() == 0)
        return SORTIE_SUCCES;
    console.erreurs << "mirdo: demo: " << client.Surprises()
                    << " step(s) did not answer as expected (marked !! above)\n";
    return SORTIE_ECHEC;
}

// Each file the demo starts from, looked for before anything is set up, so
// that a missing one leaves the machine untouched. An empty path is one not
// found near the tool: the message says where it was looked for.
bool FichiersPresents(const OptionsDemo &options, Console &console)
{
    // The paths are references into options, so nothing is copied. The search is kept as a
    // function pointer and called again only when a message needs the list of places tried.
    const struct {
        const std::string &chemin;
        Recherche (*chercher)();
        const char *quoi;
        const char *option;
    } fichiers[] = {
        {options.sources.configuration, ChercherExemple, "the example configuration", "--config"},
        {options.bibliotheque, ChercherBibliotheque, "the library", "--library"},
        {options.sources.pilote, ChercherPiloteSimule, "the simulated driver", "--driver"},
    };
    for (const auto &f : fichiers) {
        std::error_code erreur;
        if (f.chemin.empty()) {
            console.erreurs << "mirdo: demo: " << f.quoi << " not found: looked for "
                            << ListeEssais(f.chercher()) << "; name it with " << f.option << '\n';
            return false;
        }
        // A directory fails this test as well as a missing file. The error_code keeps a path that
        // cannot be examined from throwing: it counts as not being a regular file.
        if (!std::filesystem::is_regular_file(f.chemin, erreur)) {
            console.erreurs << "mirdo: demo: " << f.chemin << ": no such file\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int CommandeDemo(const Arguments &arguments, Console &console)
{
    OptionsDemo options;
    if (auto faute = LireOptions(arguments, options))
        return ErreurUsage(console, *faute, ChercherSousCommande("demo"));
    if (!FichiersPresents(options, console))
        return SORTIE_ECHEC;
    // Declared here rather than in Jouer, so it is destroyed only after Jouer's library, client
    // and journal are gone.
    InstallationDemo installation;
    std::string raison;
    if (!installation.Preparer(options.sources, raison)) {
        console.erreurs << "mirdo: demo: " << raison << '\n';
        return SORTIE_ECHEC;
    }
    return Jouer(options, installation, console);
}

}  // namespace mirdo::outils
