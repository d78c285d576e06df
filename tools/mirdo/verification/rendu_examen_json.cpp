// The examination of a configuration file as JSON, for scripts: the same
// facts as the text report, the tree's members named as trace --json names them.
#include <string>

#include "mirdo/rendu/ecrivain_json.h"
#include "mirdo/verification/rendu_examen.h"
#include "mirdo/rendu/statut_texte.h"

namespace mirdo::outils {
namespace {

// Scripts match on these words: renaming one breaks them, while the enumerators can be renamed
// freely.
const char *NomEtat(EtatPilote etat)
{
    switch (etat) {
    case EtatPilote::SansNomLib: return "no-nomlib";
    case EtatPilote::CheminTropLong: return "path-too-long";
    case EtatPilote::Absent: return "missing";
    case EtatPilote::Nom16Bits: return "16-bit";
    case EtatPilote::Refuse: return "refused";
    case EtatPilote::Incomplet: return "incomplete";
    case EtatPilote::Complet: return "complete";
    }
    return "";
}

// Gives the status in three forms, so that a script can compare the number or the name and leave
// the text to people.
void EcrireStatut(EcrivainJson &j, const char *cle, uint16_t statut)
{
    j.OuvrirObjet(cle);
    j.Nombre("code", statut);
    j.Texte("name", NomStatut(statut));
    j.Texte("text", TexteStatut(statut));
    j.FermerObjet();
}

// All five members are written even when empty. An empty key means that the fault is the section's
// as a whole, and keyMissing tells an absent key from one with an empty value.
void EcrireFaute(EcrivainJson &j, const FauteExaminee &f)
{
    j.OuvrirObjet("fault");
    j.Texte("section", f.section);
    j.Texte("key", f.cle);
    j.Booleen("keyMissing", f.cleAbsente);
    j.Texte("value", f.valeur);
    j.Texte("reason", f.raison);
    j.FermerObjet();
}

// Opens its object without a name because it is an element of the channels array. Every opening
// needs its closing in reverse order, through pads, lads and names, or the nesting breaks.
void EcrireCanal(EcrivainJson &j, const CanalExamine &c)
{
    j.OuvrirObjet();
    j.Nombre("type", c.canal.typeCanal);
    j.Texte("index", c.canal.indexCanal);
    j.Nombre("protocol", c.canal.protocole);
    j.Nombre("connection", c.canal.typeConnexion);
    j.Nombre("number", c.numero);
    j.Booleen("served", c.numeroValide);
    j.Texte("section", c.section);
    j.Texte("characteristics", c.caracteristiques);
    j.Booleen("characteristicsCut", c.caracteristiquesCoupees);
    // Three cases for a script: no driverJudgment at all when the driver was not asked, judged
    // false when it cannot judge, and judged true with its answer.
    if (c.jugement) {
        j.OuvrirObjet("driverJudgment");
        j.Booleen("judged", c.jugement->juge);
        // An unjudged text keeps the default status 0, which would read as an acceptance if it
        // were written.
        if (c.jugement->juge) {
            j.Booleen("accepted", c.jugement->statut == 0);
            j.Nombre("status", c.jugement->statut);
            j.Texte("statusName", c.jugement->nomStatut);
            j.Texte("reason", c.jugement->raison);
        }
        j.FermerObjet();
    }
    j.OuvrirTableau("pads");
    for (const PAD &p : c.canal.pads) {
        j.OuvrirObjet();
        j.Nombre("pad", p.numPAD);
        j.OuvrirTableau("lads");
        for (const LAD &l : p.lads) {
            j.OuvrirObjet();
            j.Nombre("lad", l.numLAD);
            j.OuvrirTableau("names");
            // The own name comes first with alias 0, then the aliases with their numbers.
            for (const Nom &n : NomsEnOrdre(l)) {
                j.OuvrirObjet();
                j.Texte("name", n.nom);
                j.Nombre("alias", n.numAlias);
                j.FermerObjet();
            }
            j.FermerTableau();
            j.FermerObjet();
        }
        j.FermerTableau();
        j.FermerObjet();
    }
    j.FermerTableau();
    j.FermerObjet();
}

// The lists of missing and optional entry points are present for every state, possibly empty, so
// state is what tells whether an empty list means anything.
void EcrirePilote(EcrivainJson &j, const PiloteExamine &p)
{
    j.OuvrirObjet();
    j.Nombre("protocol", p.protocole);
    j.Texte("nomLib", p.nomLib);
    j.Texte("file", p.chemin);
    j.Texte("state", NomEtat(p.etat));
    j.Texte("systemReason", p.raisonSysteme);
    j.OuvrirTableau("missing");
    for (const std::string &m : p.manquants)
        j.Element(m);
    j.FermerTableau();
    j.OuvrirTableau("optional");
    for (const std::string &f : p.facultatifs)
        j.Element(f);
    j.FermerTableau();
    j.Booleen("identified", p.identifie);
    // Left out when ProIdentify was not called: the default status 0 would pass for a successful
    // answer.
    if (p.identifie) {
        j.Nombre("identifyStatus", p.statutIdentification);
        j.Texte("version", p.version);
    }
    j.FermerObjet();
}

void EcrireAvertissement(EcrivainJson &j, const AvertissementExamine &a)
{
    j.OuvrirObjet();
    j.Nombre("line", a.ligne);
    j.Texte("kind", a.genre);
    j.Texte("section", a.section);
    j.Texte("key", a.cle);
    j.Texte("value", a.valeur);
    j.Texte("message", a.message);
    j.FermerObjet();
}

}  // namespace

// Builds the whole document in one string. The arrays are written even when empty, whereas
// unreadable and fault appear only when they apply, so their presence is itself the information.
std::string RendreExamenJson(const Examen &e)
{
    std::string sortie;
    EcrivainJson j(sortie);
    j.OuvrirObjet();
    j.Texte("configuration", e.chemin);
    EcrireStatut(j, "load", e.statut);
    if (!e.illisible.empty())
        j.Texte("unreadable", e.illisible);
    if (e.faute)
        EcrireFaute(j, *e.faute);
    j.OuvrirTableau("channels");
    for (const CanalExamine &c : e.canaux)
        EcrireCanal(j, c);
    j.FermerTableau();
    j.OuvrirTableau("drivers");
    for (const PiloteExamine &p : e.pilotes)
        EcrirePilote(j, p);
    j.FermerTableau();
    j.OuvrirTableau("warnings");
    for (const AvertissementExamine &a : e.avertissements)
        EcrireAvertissement(j, a);
    j.FermerTableau();
    j.OuvrirTableau("problems");
    // The same sentences as in the text report, taken from the same function, which also decides
    // the result below.
    for (const std::string &p : Problemes(e))
        j.Element(p);
    j.FermerTableau();
    j.Texte("result", NomVerdict(VerdictExamen(e)));
    j.FermerObjet();
    // Added after the last object is closed, so the newline falls outside the JSON value.
    sortie += '\n';
    return sortie;
}

// The words of the result member, for scripts. The return after the switch serves a value outside
// the enumeration.
const char *NomVerdict(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Propre: return "clean";
    case Verdict::Avertissements: return "warnings";
    case Verdict::Refuse: return "problems";
    }
    return "";
}

}  // namespace mirdo::outils
