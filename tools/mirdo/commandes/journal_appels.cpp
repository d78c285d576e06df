/*
 * Lays out library calls and their results as indented text. The column widths are fixed at
 * construction; Appel aligns the calls with them, and Detail uses the same widths, through
 * Retrait, to place the lines below a call. The only state that changes is whether a section has
 * been printed yet.
 */
#include "mirdo/commandes/journal_appels.h"

#include <sstream>

#include "mirdo/commandes/client_mirdo.h"
#include "mirdo/rendu/rendu_texte.h"
#include "mirdo/rendu/statut_texte.h"

namespace mirdo::outils {
namespace {

// Past this width the meaning of a status moves to a line of its own, so
// that a refusal does not run off a terminal.
constexpr size_t LARGEUR_LIGNE = 100;

}  // namespace

std::string Cite(const std::string &texte)
{
    return "\"" + EchapperTexte(texte) + "\"";
}

void JournalAppels::Section(const std::string &titre)
{
    if (!premiereSection_)
        sortie_ << '\n';
    premiereSection_ = false;
    sortie_ << titre << '\n';
}

uint16_t JournalAppels::Appel(const std::string &acteur, const std::string &appel, uint16_t statut,
                              const std::string &nomPilote)
{
    std::string ligne = "  ";
    if (largeurActeur_ > 0)
        ligne += Colonne(acteur, largeurActeur_) + "  ";
    ligne += Colonne(appel, largeurAppel_) + "  ";
    const std::string nom = NomStatut(statut) + (nomPilote.empty() ? "" : " " + nomPilote);
    const std::string complet = nom + ": " + SignificationStatut(statut);
    // With 60 characters of columns, 40 remain for the name and meaning; at 41 the meaning moves
    // below.
    if (ligne.size() + complet.size() <= LARGEUR_LIGNE) {
        sortie_ << ligne << complet << '\n';
    } else {
        sortie_ << ligne << nom << '\n';
        Detail(SignificationStatut(statut));
    }
    return statut;
}

void JournalAppels::Detail(const std::string &texte)
{
    sortie_ << Retrait() << texte << '\n';
}

void JournalAppels::Echange(const Octets &envoye, const Octets *recu)
{
    // Both rows are padded to the longer hex text, whichever side it is on. A null recu leaves out
    // the second row.
    size_t largeur = EnHex(envoye).size();
    if (recu != nullptr && EnHex(*recu).size() > largeur)
        largeur = EnHex(*recu).size();
    Detail("sent      " + HexEtAscii(envoye, largeur));
    if (recu != nullptr)
        Detail("received  " + HexEtAscii(*recu, largeur));
}

void JournalAppels::Note(const std::string &texte)
{
    // An empty text prints a bare newline, with no trailing spaces.
    sortie_ << (texte.empty() ? "" : "  ") << texte << '\n';
}

void JournalAppels::Bloc(const std::string &texte)
{
    sortie_ << '\n';
    // A final newline in the text adds no blank line, since getline consumes it.
    std::istringstream lignes(texte);
    for (std::string ligne; std::getline(lignes, ligne);)
        Note(ligne);
}

std::string JournalAppels::Retrait() const
{
    // Two columns past the start of the call: an actor width of 5 gives 2 + 7 + 2 = 11 spaces, a
    // width of 0 gives 4.
    return std::string(2 + (largeurActeur_ > 0 ? largeurActeur_ + 2 : 0) + 2, ' ');
}

}  // namespace mirdo::outils
