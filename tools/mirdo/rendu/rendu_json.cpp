// JSON rendering: each record's fields under English names, children in
// arrays named after their kind, the stored numbers as they are (with a
// readable companion where a number stands for a state).
#include "mirdo/rendu/rendu_json.h"

#include "mirdo/rendu/ecrivain_json.h"

namespace mirdo::outils {
namespace {

const char *NomEchange(uint16_t etat)
{
    switch (etat) {
    case ECHANGE_AUCUN: return "idle";
    case ECHANGE_ECHOUE: return "failed";
    case ECHANGE_EN_COURS: return "underWay";
    default: return "unknown";
    }
}

void Champs(EcrivainJson &j, const Application &a)
{
    j.Texte("name", a.nomApplication);
    j.Nombre("exclusivity", a.numExclusivite);
}

void Champs(EcrivainJson &j, const Session &s)
{
    j.Nombre("session", s.numSession);
    j.Texte("reader", s.nomLecteur);
    j.Nombre("contextSize", s.tailleContexte);
    j.Nombre("contextHandle", s.hContexte);
    j.Nombre("exclusivity", s.numExclusivite);
}

void Champs(EcrivainJson &j, const Canal &c)
{
    j.Nombre("type", c.typeCanal);
    j.Texte("index", c.indexCanal);
    j.Nombre("connection", c.typeConnexion);
    j.Nombre("protocol", c.protocole);
    j.Nombre("exclusivity", c.numExclusivite);
    j.Booleen("inService", c.horsService == 0);
    j.Nombre("outOfService", c.horsService);
    j.Nombre("sessionCount", c.nbSessions);
    j.Texte("characteristics", c.caracteristiques);
}

void Champs(EcrivainJson &j, const PAD &p)
{
    j.Nombre("pad", p.numPAD);
    j.Nombre("exclusivity", p.numExclusivite);
}

void Champs(EcrivainJson &j, const LAD &d)
{
    j.Nombre("lad", d.numLAD);
    j.Nombre("exclusivity", d.numExclusivite);
    j.Nombre("contextSize", d.tailleContexte);
    j.Nombre("contextHandle", d.hContexte);
    j.Texte("exchange", NomEchange(d.etatEchange));
    j.Nombre("exchangeState", d.etatEchange);
}

void Champs(EcrivainJson &j, const Nom &n)
{
    j.Nombre("alias", n.numAlias);
    j.Texte("name", n.nom);
}

const char *Genre(const Enregistrement &e)
{
    static const char *const genres[] = {"application", "session", "channel", "pad", "lad", "name"};
    return e.index() < 6 ? genres[e.index()] : "unknown";
}

void Ecrire(EcrivainJson &j, const LAD &d)
{
    j.OuvrirObjet();
    Champs(j, d);
    j.OuvrirTableau("names");
    for (const Nom &n : d.noms) {
        j.OuvrirObjet();
        Champs(j, n);
        j.FermerObjet();
    }
    j.FermerTableau();
    j.FermerObjet();
}

void Ecrire(EcrivainJson &j, const PAD &p)
{
    j.OuvrirObjet();
    Champs(j, p);
    j.OuvrirTableau("lads");
    for (const LAD &d : p.lads)
        Ecrire(j, d);
    j.FermerTableau();
    j.FermerObjet();
}

void Ecrire(EcrivainJson &j, const Canal &c)
{
    j.OuvrirObjet();
    Champs(j, c);
    j.OuvrirTableau("pads");
    for (const PAD &p : c.pads)
        Ecrire(j, p);
    j.FermerTableau();
    j.FermerObjet();
}

void Ecrire(EcrivainJson &j, const Application &a)
{
    j.OuvrirObjet();
    Champs(j, a);
    j.OuvrirTableau("sessions");
    for (const Session &s : a.sessions) {
        j.OuvrirObjet();
        Champs(j, s);
        j.FermerObjet();
    }
    j.FermerTableau();
    j.FermerObjet();
}

}  // namespace

std::string RendreJson(const Arbres &arbres)
{
    std::string sortie;
    EcrivainJson j(sortie);
    j.OuvrirObjet();
    j.Nombre("formatVersion", VERSION_FORMAT_JSON);
    j.OuvrirTableau("applications");
    for (const Application &a : arbres.applications)
        Ecrire(j, a);
    j.FermerTableau();
    j.OuvrirTableau("channels");
    for (const Canal &c : arbres.canaux)
        Ecrire(j, c);
    j.FermerTableau();
    j.FermerObjet();
    return sortie + '\n';
}

std::string RendreJson(const Enregistrement &enregistrement)
{
    std::string sortie;
    EcrivainJson j(sortie);
    j.OuvrirObjet();
    j.Nombre("formatVersion", VERSION_FORMAT_JSON);
    j.Texte("kind", Genre(enregistrement));
    std::visit([&j](const auto &enr) { Champs(j, enr); }, enregistrement);
    j.FermerObjet();
    return sortie + '\n';
}

}  // namespace mirdo::outils
