// The small tree the rendering tests show: one application with one session,
// one channel with one PAD, one LAD, its own name and one alias.
#ifndef MIRDO_TESTS_OUTILS_ARBRE_EXEMPLE_H
#define MIRDO_TESTS_OUTILS_ARBRE_EXEMPLE_H

#include "mirdo/rendu/modele_trace.h"

namespace mirdo::essais {

inline outils::Arbres ArbreExemple()
{
    using namespace mirdo::outils;
    Arbres a;
    Application appli;
    appli.nomApplication = "APPLI";
    Session s;
    s.numSession = 1;
    s.nomLecteur = "LECT1";
    appli.sessions.push_back(s);
    a.applications.push_back(appli);

    LAD lad;
    lad.numLAD = 3;
    lad.noms.push_back({0, "LECT1"});
    lad.noms.push_back({1, "AUX1"});
    PAD pad;
    pad.lads.push_back(lad);
    Canal c;
    c.typeCanal = 1;
    c.indexCanal = "1";
    c.typeConnexion = 1;
    c.protocole = 7;
    c.nbSessions = 1;
    c.caracteristiques = "MODE=ECHO";
    c.pads.push_back(pad);
    a.canaux.push_back(c);
    return a;
}

}  // namespace mirdo::essais

#endif
