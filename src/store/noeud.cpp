// Nodes: creation, freeing, the two trees' freeing.
#include "store/noeud.h"

#include <cstring>

#include "frame/etat.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/annexes.h"
#include "store/enregistrements.h"
#include "store/index.h"
#include "store/index_sessions.h"

namespace mirdo {

namespace {

// Node and record come in one block: the record follows the node, aligned.
constexpr size_t PLACE_NOEUD = (sizeof(Noeud) + 7u) & ~size_t{7};

void NoterChangement(uint16_t genre)
{
    ++(genre == GENRE_APPLICATION || genre == GENRE_SESSION ? annexes.changementsSessions
                                                            : annexes.changementsCanaux);
}

void LibererContexte(const Noeud *noeud)
{
    uint32_t bloc = 0;
    if (noeud->genre == GENRE_SESSION)
        bloc = Lire32(noeud->enregistrement, EnrSession::H_CONTEXTE);
    else if (noeud->genre == GENRE_LAD)
        bloc = Lire32(noeud->enregistrement, EnrLAD::H_CONTEXTE);
    if (bloc != 0)
        plateforme().BlocLiberer(bloc);
}

}  // namespace

Noeud *CreerNoeud(uint16_t genre)
{
    const uint16_t taille = TailleEnregistrement(genre);
    void *bloc = plateforme().Allouer(PLACE_NOEUD + taille);
    if (bloc == nullptr)
        return nullptr;
    std::memset(bloc, 0, PLACE_NOEUD + taille);
    Noeud *noeud = static_cast<Noeud *>(bloc);
    noeud->enregistrement = static_cast<uint8_t *>(bloc) + PLACE_NOEUD;
    noeud->genre = genre;
    NoterChangement(genre);
    return noeud;
}

uint16_t LibererNoeud(Noeud *noeud)
{
    if (noeud == nullptr)
        return CR_ECHEC;
    NoterChangement(noeud->genre);
    // The sibling list is walked, not recursed into: a list may hold 255
    // channels. Only the descent into children recurses, four levels at most.
    while (noeud != nullptr) {
        Noeud *suivant = noeud->suivant;
        if (noeud->premierFils != nullptr)
            LibererNoeud(noeud->premierFils);
        if (noeud->enregistrement != nullptr)
            LibererContexte(noeud);
        plateforme().Liberer(noeud);
        noeud = suivant;
    }
    return CR_OK;
}

uint16_t LibererArbreCanaux()
{
    LibererIndexCanaux();
    uint16_t statut = LibererNoeud(etat.racineCanaux);
    // No cursor is left naming a freed node.
    etat.racineCanaux = nullptr;
    etat.CurDernierCanaux = etat.CurCanal = etat.CurPAD = etat.CurLAD = etat.CurNom = nullptr;
    return statut;
}

uint16_t LibererArbreSessions()
{
    LibererIndexSessions();
    LibererNoeud(etat.racineSessions);
    etat.racineSessions = nullptr;
    etat.CurDernierSessions = etat.CurApplication = etat.CurSession = nullptr;
    return CR_OK;
}

}  // namespace mirdo
