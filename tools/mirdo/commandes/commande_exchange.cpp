// mirdo exchange READER [--app NAME] [--scope lad|pad|channel] HEX...: talks
// to one reader of the installed configuration, as an application would:
// a session, an exclusivity, the messages, then everything undone again.
#include <optional>
#include <string>
#include <vector>

#include "mirdo/commandes/client_journalise.h"
#include "mirdo/commandes/client_mirdo.h"
#include "mirdo/commandes/commandes.h"
#include "mirdo/verification/examen_configuration.h"
#include "mirdo/commandes/journal_appels.h"
#include "mirdo/commandes/raisons_pilotes.h"
#include "mirdo/rendu/octets_texte.h"

namespace mirdo::outils {
namespace {

constexpr size_t LONGUEUR_APPLICATION_MAX = MIRDO_TAILLE_NOM_APPLICATION - 1;
constexpr size_t LONGUEUR_LECTEUR_MAX = MIRDO_TAILLE_NOM_LECTEUR - 1;
constexpr size_t LARGEUR_APPEL = 36;

struct OptionsEchange {
    std::string lecteur;
    std::string application = "MIRDO";
    int typeExclusivite = 3;
    std::vector<Octets> messages;
    std::string bibliotheque;
    std::string repertoire;  // --config-dir; empty: the library's own choice
};

// The exclusivity type of a scope: 3 the reader's LAD, 2 its PAD, 1 its
// whole channel; 0 for a word that names none.
int TypeSelonPortee(const std::string &portee)
{
    if (portee == "lad")
        return 3;
    if (portee == "pad")
        return 2;
    if (portee == "channel")
        return 1;
    return 0;
}

std::optional<std::string> LireMessages(const LigneCommande &ligne, OptionsEchange &options)
{
    if (ligne.arguments.size() < 2)
        return ligne.arguments.empty() ? "exchange: no reader given" : "exchange: no message given";
    for (size_t i = 1; i < ligne.arguments.size(); ++i) {
        Octets octets;
        if (!LireHex(ligne.arguments[i], octets))
            return "exchange: '" + ligne.arguments[i] +
                   "' is not a message: pairs of hex digits, such as 56 or 5600FF";
        options.messages.push_back(octets);
    }
    return std::nullopt;
}

std::optional<std::string> LireOptions(const Arguments &arguments, OptionsEchange &options)
{
    LigneCommande ligne;
    if (auto faute =
            AnalyserArguments("exchange", arguments,
                              {{"--app", "--scope", "--library", OPTION_REPERTOIRE}, {}}, ligne))
        return faute;
    if (auto faute = LireRepertoireConfiguration("exchange", ligne, options.repertoire))
        return faute;
    if (auto faute = LireMessages(ligne, options))
        return faute;
    options.lecteur = ligne.arguments[0];
    options.application = ligne.Valeur("--app", options.application);
    options.typeExclusivite = TypeSelonPortee(ligne.Valeur("--scope", "lad"));
    options.bibliotheque = CheminBibliotheque(ligne);
    if (options.lecteur.empty() || options.lecteur.size() > LONGUEUR_LECTEUR_MAX)
        return "exchange: a reader name has 1 to 8 characters";
    if (options.application.size() > LONGUEUR_APPLICATION_MAX)
        return "exchange: an application name has 1 to 16 characters";
    if (options.typeExclusivite == 0)
        return "exchange: the scope is lad, pad or channel";
    return std::nullopt;
}

// Every message in turn: one the reader refuses does not keep the next ones
// from being tried (the client counts the refusals).
void EnvoyerMessages(ClientJournalise &client, uint16_t session, const OptionsEchange &options)
{
    for (const Octets &message : options.messages)
        client.Echange("", session, message);
}

// Session, exclusivity, messages; what was obtained is given back whatever
// happened after it. Answers the status of the session's opening.
uint16_t Dialoguer(ClientJournalise &client, const OptionsEchange &options)
{
    const Resultat session = client.OuvrirSession("", options.application, options.lecteur);
    if (session.statut != CR_OK)
        return session.statut;
    const std::string liste =
        std::to_string(session.numero) + ":" + std::to_string(options.typeExclusivite);
    const Resultat exclusivite = client.DebutExclusivite("", liste);
    if (exclusivite.statut == CR_OK) {
        EnvoyerMessages(client, session.numero, options);
        client.FinExclusivite("", exclusivite.numero);
    }
    client.FermerSession("", session.numero);
    return session.statut;
}

// The library answers 0x2000 and nothing more; the configuration tells
// which names were meant.
void SignalerLecteurInconnu(RaisonsPilotes &raisons, const std::string &lecteur, Console &console)
{
    const std::vector<std::string> voisins = raisons.NomsVoisins(lecteur);
    console.erreurs << "mirdo: exchange: no reader " << Cite(lecteur);
    if (voisins.empty()) {
        console.erreurs << " in " << raisons.Configuration() << " (mirdo list shows its readers)\n";
        return;
    }
    console.erreurs << "; did you mean ";
    for (size_t i = 0; i < voisins.size(); ++i)
        console.erreurs << (i == 0 ? "" : i + 1 == voisins.size() ? " or " : ", ") << voisins[i];
    console.erreurs << "?\n";
}

}  // namespace

int CommandeExchange(const Arguments &arguments, Console &console)
{
    OptionsEchange options;
    if (auto faute = LireOptions(arguments, options))
        return ErreurUsage(console, *faute, ChercherSousCommande("exchange"));
    std::optional<ChoixRepertoireWindows> choix;
    if (!options.repertoire.empty())
        choix.emplace(options.repertoire);
    BibliothequeMirdo bibliotheque;
    if (!ChargerPourClient(bibliotheque, options.bibliotheque, console))
        return SORTIE_ECHEC;
    JournalAppels journal(console.sortie, 0, LARGEUR_APPEL);
    ClientJournalise client(bibliotheque.Appels(), journal, false);
    // Declared after the library: its driver files are given back first.
    RaisonsPilotes raisons(ConfigurationInstallee());
    client.DemanderRaisons(&raisons);
    const uint16_t statut = Dialoguer(client, options);
    if (statut == CR_CONFIG_ABSENTE)
        SignalerConfigurationAbsente("exchange", console);
    else if (statut == CR_LECTEUR_INCONNU)
        SignalerLecteurInconnu(raisons, options.lecteur, console);
    return client.Surprises() == 0 ? SORTIE_SUCCES : SORTIE_ECHEC;
}

}  // namespace mirdo::outils
