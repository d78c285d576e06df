// The name index: an open-addressing table of the distinct names, each with
// what the walk leaves when it stops there (the path's cursors, the visit
// counts), and what a walk that finds nothing leaves. One block of work
// memory from the platform.
#include "store/index.h"

#include <cstring>

#include "frame/etat.h"
#include "frame/texte.h"
#include "mirdo_statuts.h"
#include "platform/hachage.h"
#include "platform/platform.h"
#include "store/annexes.h"
#include "store/enregistrements.h"
#include "store/noeud.h"
#include "store/recherche.h"

namespace mirdo {

struct EntreeNom {
    Noeud *canal, *pad, *lad, *nom;
    uint32_t visites;  // nodes visited, the name's own visit included
    uint32_t canaux;   // channels visited
};

struct IndexNoms {
    uint32_t version;  // annexes.changementsCanaux when built
    uint32_t masque;   // number of slots - 1
    EntreeNom *entrees;
    uint32_t *cases;  // 0 empty, else entry number + 1
    // The end of a walk that finds nothing.
    EntreeNom echec;
    Noeud *echecDernier;
};

namespace {

const char *TexteNom(const Noeud *nom)
{
    return reinterpret_cast<const char *>(nom->enregistrement + EnrNom::NOM);
}

// The name field's length as the comparison of names reads it; a field
// without terminator (TAILLE_NOM) equals no text.
size_t LongueurNom(const Noeud *nom)
{
    return LongueurBornee(TexteNom(nom), EnrNom::TAILLE_NOM);
}

// The slot of `texte` of `longueur` characters: its entry's or the empty one
// where it would go.
uint32_t *Case(const IndexNoms &index, const char *texte, size_t longueur)
{
    const auto estLeNom = [&](uint32_t c) {
        const Noeud *nom = index.entrees[c - 1].nom;
        return LongueurNom(nom) == longueur && std::memcmp(TexteNom(nom), texte, longueur) == 0;
    };
    const size_t i = Sonder(index.cases, index.masque, HacherOctets(texte, longueur), estLeNom);
    return &index.cases[i];
}

// Calls `f(entree)` for every name node in the walk's order, with the path
// and the counts the walk has at that node. The tree has four levels.
template <typename F>
void ParcourirNoms(F f)
{
    EntreeNom e{};
    for (e.canal = etat.racineCanaux; e.canal != nullptr; e.canal = e.canal->suivant) {
        ++e.visites;
        ++e.canaux;
        for (e.pad = e.canal->premierFils; e.pad != nullptr; e.pad = e.pad->suivant) {
            ++e.visites;
            for (e.lad = e.pad->premierFils; e.lad != nullptr; e.lad = e.lad->suivant) {
                ++e.visites;
                for (e.nom = e.lad->premierFils; e.nom != nullptr; e.nom = e.nom->suivant) {
                    ++e.visites;
                    f(e);
                }
            }
        }
    }
}

// The end of a walk that finds nothing, taken from a real walk with a
// criterion no node satisfies; the cursors are put back.
void NoterEchec(IndexNoms &index)
{
    const JeuCurseurs avant{etat.CurApplication, etat.CurSession, etat.CurCanal,
                            etat.CurPAD,         etat.CurLAD,     etat.CurNom};
    Noeud *const dernierAvant = etat.CurDernierCanaux;
    const uint16_t niveau1Avant = etat.nbVisitesNiveau1;
    const uint16_t arbre = etat.arbreRecherche, critere = etat.critereRecherche,
                   valeur = etat.valeurRecherche, profondeur = etat.profondeur,
                   visites = etat.nbVisites;
    PreparerRecherche(ARBRE_CANAUX, 0, 0, nullptr, 1, 0);
    etat.nbVisitesNiveau1 = 0;
    InitialiserCurseurs(ARBRE_CANAUX);
    ChercherNoeud(etat.racineCanaux);
    index.echec = {etat.CurCanal, etat.CurPAD,    etat.CurLAD,
                   etat.CurNom,   etat.nbVisites, etat.nbVisitesNiveau1};
    index.echecDernier = etat.CurDernierCanaux;
    etat.CurCanal = avant.curCanal;
    etat.CurPAD = avant.curPAD;
    etat.CurLAD = avant.curLAD;
    etat.CurNom = avant.curNom;
    etat.CurDernierCanaux = dernierAvant;
    etat.nbVisitesNiveau1 = niveau1Avant;
    etat.arbreRecherche = arbre;
    etat.critereRecherche = critere;
    etat.valeurRecherche = valeur;
    etat.profondeur = profondeur;
    etat.nbVisites = visites;
}

}  // namespace

uint16_t IndexerCanaux()
{
    LibererIndexCanaux();
    if (etat.racineCanaux == nullptr)
        return CR_OK;
    uint32_t noms = 0;
    ParcourirNoms([&](const EntreeNom &) { ++noms; });
    const size_t cases = NombreCases(noms);
    const size_t taille = sizeof(IndexNoms) + noms * sizeof(EntreeNom) + cases * sizeof(uint32_t);
    void *bloc = plateforme().Allouer(taille);
    if (bloc == nullptr)
        return CR_RESSOURCES;
    std::memset(bloc, 0, taille);
    IndexNoms &index = *static_cast<IndexNoms *>(bloc);
    index.entrees = reinterpret_cast<EntreeNom *>(&index + 1);
    index.cases = reinterpret_cast<uint32_t *>(index.entrees + noms);
    index.masque = static_cast<uint32_t>(cases - 1);
    uint32_t n = 0;
    // The first name of the walk wins: a later duplicate is left out.
    ParcourirNoms([&](const EntreeNom &e) {
        const size_t longueur = LongueurNom(e.nom);
        if (longueur >= EnrNom::TAILLE_NOM)
            return;
        uint32_t *c = Case(index, TexteNom(e.nom), longueur);
        if (*c != 0)
            return;
        index.entrees[n] = e;
        *c = ++n;
    });
    NoterEchec(index);
    index.version = annexes.changementsCanaux;
    annexes.indexNoms = &index;
    return CR_OK;
}

void LibererIndexCanaux()
{
    plateforme().Liberer(annexes.indexNoms);
    annexes.indexNoms = nullptr;
}

bool ChercherLecteurIndexe(uint16_t *statut)
{
    const IndexNoms *index = annexes.indexNoms;
    if (index == nullptr || index->version != annexes.changementsCanaux)
        return false;
    const char *texte = etat.texteRecherche;
    const size_t longueur = strnlen(texte, EnrNom::TAILLE_NOM);
    const uint32_t c = longueur < EnrNom::TAILLE_NOM ? *Case(*index, texte, longueur) : 0;
    const EntreeNom &e = c != 0 ? index->entrees[c - 1] : index->echec;
    etat.CurCanal = e.canal;
    etat.CurPAD = e.pad;
    etat.CurLAD = e.lad;
    etat.CurNom = e.nom;
    etat.CurDernierCanaux = c != 0 ? e.nom : index->echecDernier;
    etat.nbVisites = static_cast<uint16_t>(etat.nbVisites + e.visites);
    etat.nbVisitesNiveau1 = static_cast<uint16_t>(etat.nbVisitesNiveau1 + e.canaux);
    *statut = c != 0 ? CR_OK : CR_ECHEC;
    return true;
}

}  // namespace mirdo
