/*
 * Renders an examined configuration either as an aligned text table or as a JSON document. Both
 * forms take their readers from LecteursConfigures and their problems from Problemes, so they
 * report the same facts. The text path turns each reader into a row of already escaped cells, then
 * measures all the rows before printing any. The JSON path hands raw values to the writer and
 * keeps the two in step by reusing the version test of the table.
 */
#include "mirdo/verification/rendu_liste.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "mirdo/rendu/ecrivain_json.h"
#include "mirdo/verification/lecteurs_configures.h"
#include "mirdo/verification/rendu_examen.h"
#include "mirdo/rendu/rendu_texte.h"
#include "mirdo/rendu/statut_texte.h"

namespace mirdo::outils {
namespace {

using Ligne = std::vector<std::string>;

std::string Cite(const std::string &texte)
{
    return "\"" + EchapperTexte(texte) + "\"";
}

// Each word is escaped by itself and the separator goes in as given: {"a", "b"} with "," yields
// a,b. An empty list yields an empty string, which is why LigneLecteur substitutes "-" beforehand.
std::string Joindre(const std::vector<std::string> &mots, const char *entre)
{
    std::string texte;
    for (const std::string &m : mots)
        texte += (texte.empty() ? "" : entre) + EchapperTexte(m);
    return texte;
}

// The driver column: its file name, and what is wrong with it.
std::string Pilote(const LecteurConfigure &l)
{
    if (l.pilote == nullptr)
        return "-";
    // Settled before nomLib is read, since in this state there is no library name to show.
    if (l.pilote->etat == EtatPilote::SansNomLib)
        return "(no NomLib)";
    std::string nom = EchapperTexte(l.pilote->nomLib);
    return l.pilote->etat == EtatPilote::Complet ? nom : nom + " (not loaded)";
}

std::string Version(const LecteurConfigure &l)
{
    // A version counts only when identification took place and ended with status 0.
    // RendreListeJson compares against this "-", so changing the placeholder here means changing
    // it there too.
    return l.pilote != nullptr && l.pilote->identifie && l.pilote->statutIdentification == 0
               ? EchapperTexte(l.pilote->version)
               : "-";
}

// What the driver makes of the characteristics, in a word.
std::string Jugement(const CanalExamine &c)
{
    if (!c.jugement)
        return "";
    // Must come before the status test: an unjudged entry whose status is 0 would otherwise read
    // as accepted.
    if (!c.jugement->juge)
        return " (not judged)";
    return c.jugement->statut == 0 ? "" : " (refused)";
}

Ligne LigneLecteur(const LecteurConfigure &l)
{
    // Dereferenced without a test, so every reader passed in must have a channel, unlike pilote,
    // which may be null.
    const CanalExamine &c = *l.canal;
    return {EchapperTexte(l.nom),
            l.alias.empty() ? "-" : Joindre(l.alias, ","),
            std::to_string(c.canal.typeCanal) + " " + Cite(c.canal.indexCanal),
            std::to_string(l.numPAD),
            std::to_string(l.numLAD),
            std::to_string(c.canal.protocole),
            Pilote(l),
            Version(l),
            Cite(c.caracteristiques) + Jugement(c)};
}

void EcrireTableau(std::ostringstream &s, const std::vector<Ligne> &lignes)
{
    // The first row fixes the number of columns, so lignes must not be empty and no later row may
    // be longer.
    std::vector<size_t> largeurs(lignes.front().size(), 0);
    for (const Ligne &l : lignes)
        for (size_t i = 0; i < l.size(); ++i)
            largeurs[i] = std::max(largeurs[i], l[i].size());
    for (const Ligne &l : lignes) {
        std::string texte;
        // Cells are padded to the column width plus two spaces: "COM1" in a column 6 wide gets 6 -
        // 4 + 2 = 4 spaces. The last cell gets none, which avoids trailing blanks.
        for (size_t i = 0; i < l.size(); ++i)
            texte +=
                i + 1 == l.size() ? l[i] : l[i] + std::string(largeurs[i] - l[i].size() + 2, ' ');
        s << texte << '\n';
    }
}

}  // namespace

std::string RendreListe(const Examen &e)
{
    std::ostringstream s;
    s << "configuration  " << e.chemin << '\n'
      << "load           " << TexteStatut(e.statut) << '\n';
    const std::vector<LecteurConfigure> lecteurs = LecteursConfigures(e);
    if (lecteurs.empty()) {
        s << "\nno reader\n";
    } else {
        // These titles must stay in the order of the cells built by LigneLecteur.
        std::vector<Ligne> lignes{{"READER", "ALIASES", "CHANNEL", "PAD", "LAD", "PROTOCOL",
                                   "DRIVER", "VERSION", "CHARACTERISTICS"}};
        for (const LecteurConfigure &l : lecteurs)
            lignes.push_back(LigneLecteur(l));
        s << '\n';
        EcrireTableau(s, lignes);
    }
    // Listed even when there is no reader, as a failed load may be the explanation.
    const std::vector<std::string> problemes = Problemes(e);
    if (!problemes.empty()) {
        s << "\nProblems (mirdo check " << e.chemin << " tells more)\n";
        for (const std::string &p : problemes)
            s << "  - " << p << '\n';
    }
    return s.str();
}

std::string RendreListeJson(const Examen &e)
{
    std::string sortie;
    EcrivainJson j(sortie);
    j.OuvrirObjet();
    j.Texte("configuration", e.chemin);
    j.OuvrirObjet("load");
    j.Nombre("code", e.statut);
    j.Texte("name", NomStatut(e.statut));
    j.FermerObjet();
    j.OuvrirTableau("readers");
    for (const LecteurConfigure &l : LecteursConfigures(e)) {
        j.OuvrirObjet();
        j.Texte("name", l.nom);
        j.OuvrirTableau("aliases");
        for (const std::string &a : l.alias)
            j.Element(a);
        j.FermerTableau();
        j.OuvrirObjet("channel");
        j.Nombre("type", l.canal->canal.typeCanal);
        j.Texte("index", l.canal->canal.indexCanal);
        j.Nombre("number", l.canal->numero);
        j.Texte("section", l.canal->section);
        j.FermerObjet();
        j.Nombre("pad", l.numPAD);
        j.Nombre("lad", l.numLAD);
        j.Nombre("protocol", l.canal->canal.protocole);
        j.OuvrirObjet("driver");
        // Without a driver the keys remain, with empty strings and false, so a script finds the
        // same fields for every reader.
        j.Texte("nomLib", l.pilote != nullptr ? l.pilote->nomLib : "");
        j.Texte("file", l.pilote != nullptr ? l.pilote->chemin : "");
        j.Booleen("loads", l.pilote != nullptr && l.pilote->etat == EtatPilote::Complet);
        // Version gives "-" for a null pilote, so the pointer is followed only when it is set.
        j.Texte("version", Version(l) == "-" ? "" : l.pilote->version);
        j.FermerObjet();
        j.Texte("characteristics", l.canal->caracteristiques);
        // The whole object is left out when there is no judgment, which differs from "judged"
        // being false.
        if (l.canal->jugement) {
            j.OuvrirObjet("driverJudgment");
            j.Booleen("judged", l.canal->jugement->juge);
            j.Booleen("accepted", l.canal->jugement->juge && l.canal->jugement->statut == 0);
            j.Nombre("status", l.canal->jugement->statut);
            j.Texte("statusName", l.canal->jugement->nomStatut);
            j.Texte("reason", l.canal->jugement->raison);
            j.FermerObjet();
        }
        j.FermerObjet();
    }
    j.FermerTableau();
    j.OuvrirTableau("problems");
    for (const std::string &p : Problemes(e))
        j.Element(p);
    j.FermerTableau();
    j.FermerObjet();
    sortie += '\n';
    return sortie;
}

}  // namespace mirdo::outils
