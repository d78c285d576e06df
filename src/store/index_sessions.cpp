// The sessions index: one block of work memory holding the positions (the
// walk's cursors and counts where it stops) and two open-addressing tables,
// session numbers and application names, each slot 0 or a position + 1.
#include "store/index_sessions.h"

#include <cstring>

#include "frame/etat.h"
#include "frame/texte.h"
#include "mirdo_statuts.h"
#include "platform/hachage.h"
#include "platform/platform.h"
#include "store/annexes.h"
#include "store/enregistrements.h"
#include "store/noeud.h"

namespace mirdo {

// What the walk leaves when it stops on a node: the application and session
// cursors, the last-node cursor, the visits and level-1 visits made.
struct PositionSessions {
    Noeud *application, *session, *dernier;
    uint32_t visites, niveau1;
};

struct IndexSessions {
    uint32_t version;   // annexes.changementsSessions when filled
    uint32_t capacite;  // positions the block holds
    uint32_t masque;    // slots of each table - 1
    PositionSessions *positions;
    uint32_t *numeros, *noms;
    PositionSessions echec;  // the end of a walk that finds nothing
};

namespace {

size_t TailleBloc(uint32_t capacite)
{
    return sizeof(IndexSessions) + capacite * sizeof(PositionSessions) +
           2 * NombreCases(capacite) * sizeof(uint32_t);
}

uint32_t NombreNoeuds()
{
    uint32_t n = 0;
    for (const Noeud *a = etat.racineSessions; a != nullptr; a = a->suivant) {
        ++n;
        for (const Noeud *s = a->premierFils; s != nullptr; s = s->suivant)
            ++n;
    }
    return n;
}

uint16_t NumeroDe(const Noeud *session)
{
    return Lire16(session->enregistrement, EnrSession::NUM_SESSION);
}

const char *NomDe(const Noeud *application)
{
    return reinterpret_cast<const char *>(application->enregistrement +
                                          EnrApplication::NOM_APPLICATION);
}

// The name's length as the comparison of names reads it; a field without
// terminator (TAILLE_NOM_APPLICATION) equals no text.
size_t LongueurNom(const char *nom)
{
    return LongueurBornee(nom, EnrApplication::TAILLE_NOM_APPLICATION);
}

// The slot of session number `num`: its position's or the empty one.
uint32_t *CaseNumero(const IndexSessions &index, uint16_t num)
{
    const auto estLeNumero = [&](uint32_t c) {
        return NumeroDe(index.positions[c - 1].session) == num;
    };
    const size_t i = Sonder(index.numeros, index.masque, (num * 2654435761u) >> 7, estLeNumero);
    return &index.numeros[i];
}

// The slot of the name `texte` of `longueur` characters.
uint32_t *CaseNom(const IndexSessions &index, const char *texte, size_t longueur)
{
    const auto estLeNom = [&](uint32_t c) {
        const char *nom = NomDe(index.positions[c - 1].application);
        return LongueurNom(nom) == longueur && std::memcmp(nom, texte, longueur) == 0;
    };
    const size_t i = Sonder(index.noms, index.masque, HacherOctets(texte, longueur), estLeNom);
    return &index.noms[i];
}

// Notes a position; the first node of the walk with a key keeps it.
void Noter(IndexSessions &index, uint32_t *c, uint32_t &n, const PositionSessions &p)
{
    if (*c != 0)
        return;
    index.positions[n] = p;
    *c = ++n;
}

// Fills the tables in the walk's order: an application, then its sessions.
// The session cursor at an application is the last session visited before.
void Remplir(IndexSessions &index)
{
    const uint32_t cases = index.masque + 1;
    std::memset(index.numeros, 0, 2 * cases * sizeof(uint32_t));
    PositionSessions p{};
    uint32_t n = 0;
    for (Noeud *a = etat.racineSessions; a != nullptr; a = a->suivant) {
        ++p.visites;
        ++p.niveau1;
        p.application = p.dernier = a;
        const size_t longueur = LongueurNom(NomDe(a));
        if (longueur < EnrApplication::TAILLE_NOM_APPLICATION)
            Noter(index, CaseNom(index, NomDe(a), longueur), n, p);
        for (Noeud *s = a->premierFils; s != nullptr; s = s->suivant) {
            ++p.visites;
            p.session = p.dernier = s;
            Noter(index, CaseNumero(index, NumeroDe(s)), n, p);
        }
    }
    index.echec = p;
    index.version = annexes.changementsSessions;
}

bool Repondre(const IndexSessions &index, uint32_t c, uint16_t *statut)
{
    const PositionSessions &p = c != 0 ? index.positions[c - 1] : index.echec;
    etat.CurApplication = p.application;
    etat.CurSession = p.session;
    etat.CurDernierSessions = p.dernier;
    etat.nbVisites = static_cast<uint16_t>(etat.nbVisites + p.visites);
    etat.nbVisitesNiveau1 = static_cast<uint16_t>(etat.nbVisitesNiveau1 + p.niveau1);
    *statut = c != 0 ? CR_OK : CR_ECHEC;
    return true;
}

const IndexSessions *IndexAJour()
{
    const IndexSessions *index = annexes.indexSessions;
    return index != nullptr && index->version == annexes.changementsSessions ? index : nullptr;
}

}  // namespace

IndexSessions *ReserverIndexSessions(uint32_t enPlus)
{
    const uint32_t capacite = NombreNoeuds() + enPlus;
    void *bloc = plateforme().Allouer(TailleBloc(capacite));
    if (bloc == nullptr)
        return nullptr;
    IndexSessions &index = *static_cast<IndexSessions *>(bloc);
    index = IndexSessions{};
    index.capacite = capacite;
    index.masque = static_cast<uint32_t>(NombreCases(capacite) - 1);
    index.positions = reinterpret_cast<PositionSessions *>(&index + 1);
    index.numeros = reinterpret_cast<uint32_t *>(index.positions + capacite);
    index.noms = index.numeros + index.masque + 1;
    return &index;
}

void IndexerSessions(IndexSessions *bloc)
{
    IndexSessions *index = bloc != nullptr ? bloc : annexes.indexSessions;
    if (bloc != nullptr)
        LibererIndexSessions();
    annexes.indexSessions = nullptr;
    if (index == nullptr)
        return;
    if (NombreNoeuds() > index->capacite) {
        plateforme().Liberer(index);
        return;
    }
    Remplir(*index);
    annexes.indexSessions = index;
}

void ReprendreIndexSessions(uint32_t changements)
{
    if (annexes.indexSessions != nullptr && annexes.indexSessions->version == changements)
        annexes.indexSessions->version = annexes.changementsSessions;
}

void LibererIndexSessions()
{
    plateforme().Liberer(annexes.indexSessions);
    annexes.indexSessions = nullptr;
}

bool ChercherSessionIndexee(uint16_t *statut)
{
    const IndexSessions *index = IndexAJour();
    if (index == nullptr)
        return false;
    return Repondre(*index, *CaseNumero(*index, etat.valeurRecherche), statut);
}

bool ChercherApplicationIndexee(uint16_t *statut)
{
    const IndexSessions *index = IndexAJour();
    if (index == nullptr)
        return false;
    const size_t longueur = LongueurNom(etat.texteRecherche);
    const bool nom = longueur < EnrApplication::TAILLE_NOM_APPLICATION;
    return Repondre(*index, nom ? *CaseNom(*index, etat.texteRecherche, longueur) : 0, statut);
}

}  // namespace mirdo
