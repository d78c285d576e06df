// Each step is one section of the output. The reader names are the example
// configuration's: GUICHET (alias CAISSE1) and ECHO on two channels of
// different modes, BORNE1 on a channel that refuses the command 0x41.
#include "mirdo/commandes/scenario_demo.h"

#include <vector>

#include "mirdo/rendu/decodage_trace.h"
#include "mirdo/rendu/lecture_fichier.h"
#include "mirdo/rendu/rendu_texte.h"

namespace mirdo::outils {
namespace {

const char VENTE[] = "VENTE";
const char AUDIT[] = "AUDIT";

// The numbers passed from step to step: Ouvrir fills the four sessions, Reserver the two
// exclusivities, and the later steps only read them.
struct Sessions {
    uint16_t guichet = 0;  // VENTE on GUICHET
    uint16_t echo = 0;     // VENTE on ECHO
    uint16_t caisse = 0;   // AUDIT on CAISSE1, GUICHET's alias
    uint16_t borne = 0;    // AUDIT on BORNE1
    uint16_t exclusiviteVente = 0;
    uint16_t exclusiviteAudit = 0;
};

// One byte per character with no terminator: "hello" is 5 bytes.
Octets Texte(const std::string &texte)
{
    return Octets(texte.begin(), texte.end());
}

// One item of an exclusivity request: session 7 with type 3 gives "7:3". Reserver joins two of
// them with a comma.
std::string Liste(uint16_t session, int type)
{
    return std::to_string(session) + ":" + std::to_string(type);
}

void Demarrer(ClientJournalise &c)
{
    c.Journal().Section("Start-up");
    c.InitMirdo(VENTE, 0, 0);
    c.LireVersion(VENTE);
}

void Ouvrir(ClientJournalise &c, Sessions &s)
{
    c.Journal().Section("Sessions: each application opens two");
    s.guichet = c.OuvrirSession(VENTE, VENTE, "GUICHET").numero;
    s.echo = c.OuvrirSession(VENTE, VENTE, "ECHO").numero;
    s.caisse = c.OuvrirSession(AUDIT, AUDIT, "CAISSE1").numero;
    c.Journal().Detail("CAISSE1 is an alias of GUICHET: both applications are on that reader");
    s.borne = c.OuvrirSession(AUDIT, AUDIT, "BORNE1").numero;
}

void Reserver(ClientJournalise &c, Sessions &s)
{
    c.Journal().Section(
        "Exclusivity: VENTE reserves its two readers, AUDIT is refused GUICHET's PAD");
    s.exclusiviteVente =
        c.DebutExclusivite(VENTE, Liste(s.guichet, 3) + "," + Liste(s.echo, 3)).numero;
    // Has to follow VENTE's reservation, since CAISSE1 leads to the same reader. The status passed
    // last is the refusal this step sets out to show, and no number is kept from it.
    c.DebutExclusivite(AUDIT, Liste(s.caisse, 2), CR_CONFLIT_EXCLUSIVITE);
    s.exclusiviteAudit = c.DebutExclusivite(AUDIT, Liste(s.borne, 3)).numero;
}

void Echanger(ClientJournalise &c, const Sessions &s)
{
    c.Journal().Section("Messages with the simulated readers");
    c.Echange(VENTE, s.guichet, Texte("V"));
    c.Echange(VENTE, s.guichet, Texte("S"));
    c.Echange(VENTE, s.echo, Texte("hello"));
    // AUDIT's request on this reader was refused in Reserver, so the exchange is expected to fail.
    c.Echange(AUDIT, s.caisse, Texte("V"), CR_EXCLUSIVITE_INVALIDE);
    c.Journal().Detail("AUDIT holds no exclusivity on GUICHET");
    // The text begins with "A", which is the byte 0x41, the command this channel refuses. The "S"
    // sent afterwards shows that the refusal concerns that command and not the channel.
    c.Echange(AUDIT, s.borne, Texte("A1"), 0x9001);
    c.Journal().Detail("BORNE1's channel refuses the command 0x41: the driver's own status");
    c.Echange(AUDIT, s.borne, Texte("S"));
}

void Contexte(ClientJournalise &c, const Sessions &s)
{
    c.Journal().Section("Reader context: VENTE leaves a block with GUICHET and reads it back");
    c.EcritContexte(VENTE, CONTEXTE_LECTEUR, s.guichet, Texte("ticket 0042"));
    // The size asked for, 64, is larger than the 11 bytes just written.
    c.LitContexte(VENTE, CONTEXTE_LECTEUR, s.guichet, 64);
}

// Uses the numbers kept by Reserver; AUDIT's refused request left none to end.
void Liberer(ClientJournalise &c, const Sessions &s)
{
    c.Journal().Section("End of the exclusivities");
    c.FinExclusivite(VENTE, s.exclusiviteVente);
    c.FinExclusivite(AUDIT, s.exclusiviteAudit);
}

// Runs before Fermer because both dumps are given GUICHET's session.
void MontrerMagasin(ClientJournalise &c, const Sessions &s)
{
    c.Journal().Section("The store, record by record through usDump");
    // One collector takes the records of both dumps, and the trees are built only once the two
    // have run.
    CollecteEnregistrements collecte;
    c.Dump(VENTE, 1, s.guichet, collecte);
    c.Dump(VENTE, 2, s.guichet, collecte);
    const ResultatTrace arbres = collecte.Arbres();
    // An error is reported without ending the step: the trees that came back with it are still
    // printed.
    if (arbres.erreur)
        c.Surprise("the records do not make a tree: " + arbres.erreur->message);
    c.Journal().Bloc(RendreTexte(arbres.arbres));
}

void MontrerTrace(ClientJournalise &c, const std::string &chemin)
{
    c.Journal().Section("The trace file, written at start-up, before any session");
    std::vector<uint8_t> octets;
    std::string raison;
    if (!LireFichier(chemin, octets, raison)) {
        c.Surprise(chemin + ": cannot be read: " + raison);
        // Without the bytes there is nothing to decode, but the scenario still goes on to close
        // the sessions. A decoding error, below, does not return, so the trees obtained are shown.
        return;
    }
    c.Journal().Note(chemin + ", " + std::to_string(octets.size()) + " bytes");
    const ResultatTrace trace = DecoderTrace(octets.data(), octets.size());
    if (trace.erreur)
        c.Surprise("not a valid trace file: " + trace.erreur->message);
    c.Journal().Bloc(RendreTexte(trace.arbres));
}

void Fermer(ClientJournalise &c, const Sessions &s)
{
    c.Journal().Section("Sessions closed");
    c.FermerSession(VENTE, s.guichet);
    c.FermerSession(VENTE, s.echo);
    c.FermerSession(AUDIT, s.caisse);
    c.FermerSession(AUDIT, s.borne);
}

}  // namespace

// The order matters: sessions come before the exclusivities that name them, exchanges fall between
// Reserver and Liberer, and Fermer is last because the context and the dumps need an open session.
// The steps return nothing, so a surprise reported to the client does not by itself stop the run.
void JouerScenario(ClientJournalise &client, const std::string &cheminTrace)
{
    Sessions s;
    Demarrer(client);
    Ouvrir(client, s);
    Reserver(client, s);
    Echanger(client, s);
    Contexte(client, s);
    Liberer(client, s);
    MontrerMagasin(client, s);
    MontrerTrace(client, cheminTrace);
    Fermer(client, s);
}

}  // namespace mirdo::outils
