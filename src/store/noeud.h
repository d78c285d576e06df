// Tree nodes, the two trees and their cursors.
#ifndef MIRDO_STORE_NOEUD_H
#define MIRDO_STORE_NOEUD_H

#include <cstdint>

namespace mirdo {

struct Noeud {
    Noeud *suivant;           // next sibling, null for the last one
    Noeud *premierFils;       // first child, null when none
    uint8_t *enregistrement;  // the node's record, owned by the node
    uint16_t genre;           // record kind, 1 to 6
};

// Tree numbers of the search engine.
constexpr uint16_t ARBRE_SESSIONS = 1;
constexpr uint16_t ARBRE_CANAUX = 2;

// A saved copy of the six level cursors, in this order.
struct JeuCurseurs {
    Noeud *curApplication;
    Noeud *curSession;
    Noeud *curCanal;
    Noeud *curPAD;
    Noeud *curLAD;
    Noeud *curNom;
};

// Creates a node of kind `genre` with its record, all zero, as one block of
// work memory. Answers null when the memory cannot be obtained.
Noeud *CreerNoeud(uint16_t genre);

// Frees `noeud`, its whole subtree and every sibling that follows it, with
// the context blocks of session and LAD records. 0, or CR_ECHEC for null.
uint16_t LibererNoeud(Noeud *noeud);

// Frees a tree and empties its root and cursors. LibererArbreCanaux answers CR_ECHEC when
// the tree was already empty; LibererArbreSessions always 0.
uint16_t LibererArbreCanaux();
uint16_t LibererArbreSessions();

// Around a driver call inside a guarded section: SauverCurseurs copies the six
// level cursors and releases the busy mark; RestaurerCurseurs takes the mark
// back (waiting for it) and restores them.
void SauverCurseurs(JeuCurseurs &jeu);
void RestaurerCurseurs(const JeuCurseurs &jeu);

}  // namespace mirdo

#endif
