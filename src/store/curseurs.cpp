// Saving and restoring the level cursors around a driver call.
#include "frame/etat.h"
#include "frame/marque.h"
#include "store/noeud.h"

namespace mirdo {

void SauverCurseurs(JeuCurseurs &jeu)
{
    jeu = {etat.CurApplication, etat.CurSession, etat.CurCanal,
           etat.CurPAD,         etat.CurLAD,     etat.CurNom};
    SortirAPI();
}

void RestaurerCurseurs(const JeuCurseurs &jeu)
{
    AttendreLibre();
    // Each tree's last-node cursor becomes the deepest restored cursor that
    // is not empty, or stays as it was.
    Noeud *const sessions[] = {jeu.curApplication, jeu.curSession};
    Noeud **const curSessions[] = {&etat.CurApplication, &etat.CurSession};
    for (int i = 0; i < 2; ++i) {
        *curSessions[i] = sessions[i];
        if (sessions[i] != nullptr)
            etat.CurDernierSessions = sessions[i];
    }
    Noeud *const canaux[] = {jeu.curCanal, jeu.curPAD, jeu.curLAD, jeu.curNom};
    Noeud **const curCanaux[] = {&etat.CurCanal, &etat.CurPAD, &etat.CurLAD, &etat.CurNom};
    for (int i = 0; i < 4; ++i) {
        *curCanaux[i] = canaux[i];
        if (canaux[i] != nullptr)
            etat.CurDernierCanaux = canaux[i];
    }
}

}  // namespace mirdo
