// Creators of channel-tree nodes. Each allocates first (nothing changes when
// memory runs out), then searches the parent, then links at the front of the
// parent's list. During a load the parent is always the first node of its
// list, so every search stops at the first node of each level.
#include <cstring>

#include "config/chargeur.h"
#include "frame/etat.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/enregistrements.h"
#include "store/noeud.h"
#include "store/operations.h"

namespace mirdo {

namespace {

void Lier(Noeud *noeud, Noeud *parent, Noeud *&curseur)
{
    noeud->suivant = parent->premierFils;
    parent->premierFils = noeud;
    curseur = noeud;
}

}  // namespace

uint16_t CreerCanal(const uint8_t *enr)
{
    Noeud *noeud = CreerNoeud(GENRE_CANAL);
    if (noeud == nullptr)
        return CR_ECHEC;
    std::memcpy(noeud->enregistrement, enr, EnrCanal::TAILLE);
    noeud->suivant = etat.racineCanaux;
    etat.racineCanaux = noeud;
    return CR_OK;
}

uint16_t CreerPAD(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD)
{
    Noeud *noeud = CreerNoeud(GENRE_PAD);
    if (noeud == nullptr)
        return CR_ECHEC;
    noeud->enregistrement[EnrPAD::NUM_PAD] = numPAD;
    if (ChercherCanal(typeCanal, indexCanal) != CR_OK) {
        LibererNoeud(noeud);
        return CR_RESSOURCES;
    }
    Lier(noeud, etat.CurCanal, etat.CurPAD);
    return CR_OK;
}

uint16_t CreerLAD(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD, uint8_t numLAD)
{
    Noeud *noeud = CreerNoeud(GENRE_LAD);
    if (noeud == nullptr)
        return CR_ECHEC;
    noeud->enregistrement[EnrLAD::NUM_LAD] = numLAD;
    if (ChercherPAD(typeCanal, indexCanal, numPAD) != CR_OK) {
        uint16_t statut = CreerPAD(typeCanal, indexCanal, numPAD);
        if (statut != CR_OK) {
            LibererNoeud(noeud);
            return statut;
        }
    }
    Lier(noeud, etat.CurPAD, etat.CurLAD);
    return CR_OK;
}

uint16_t CreerNom(uint8_t typeCanal, const char *indexCanal, uint8_t numPAD, uint8_t numLAD,
                  const char *nom, uint16_t numAlias)
{
    Noeud *noeud = CreerNoeud(GENRE_NOM);
    if (noeud == nullptr)
        return CR_ECHEC;
    Ecrire16(noeud->enregistrement, EnrNom::NUM_ALIAS, numAlias);
    std::strncpy(reinterpret_cast<char *>(noeud->enregistrement + EnrNom::NOM), nom,
                 EnrNom::TAILLE_NOM - 1);
    if (ChercherLAD(typeCanal, indexCanal, numPAD, numLAD) != CR_OK) {
        uint16_t statut = CreerLAD(typeCanal, indexCanal, numPAD, numLAD);
        if (statut != CR_OK) {
            LibererNoeud(noeud);
            return statut;
        }
    }
    Lier(noeud, etat.CurLAD, etat.CurNom);
    return CR_OK;
}

}  // namespace mirdo
