// The periodic trace file: every record of ArbreSessions then of ArbreCanaux,
// in preorder, each behind its one-character marker, replaced whole at each
// write.
#include "diag/trace.h"

#include <cstring>
#include <mutex>

#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/tampon.h"
#include "frame/texte.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "platform/verrou.h"
#include "store/enregistrements.h"
#include "store/noeud.h"

namespace mirdo {

namespace {

constexpr size_t TAILLE_INVALIDE = static_cast<size_t>(-1);

// The writes of the file, and its deletion, one at a time and in the order
// of their copies of the store: taken before the busy mark, never while it is
// held, so that a section never waits for a file being written.
Verrou verrouFichier;
// The trace file this load wrote last, the only one the shutdown deletes
// (all zero: none); under verrouFichier.
IdentiteFichier identiteTrace{};

// Visits a whole tree in preorder in one pass: linear in its size, and right
// past 65,535 nodes, where 16-bit positions would wrap. Stops at the first
// node `visite` refuses.
template <typename Visite>
bool Parcourir(const Noeud *racine, Visite visite)
{
    const Noeud *parents[8];
    int nbParents = 0;
    const Noeud *courant = racine;
    while (courant != nullptr) {
        if (!visite(courant))
            return false;
        if (courant->premierFils != nullptr && nbParents < 8) {
            parents[nbParents++] = courant;
            courant = courant->premierFils;
            continue;
        }
        while (courant != nullptr && courant->suivant == nullptr)
            courant = nbParents > 0 ? parents[--nbParents] : nullptr;
        if (courant != nullptr)
            courant = courant->suivant;
    }
    return true;
}

// The bytes of a tree in the file: each record behind its marker.
size_t TailleArbre(const Noeud *racine)
{
    size_t total = 0;
    const bool bon = Parcourir(racine, [&total](const Noeud *noeud) {
        const uint16_t taille = TailleEnregistrement(noeud->genre);
        total += 1u + taille;
        return taille != 0 && noeud->enregistrement != nullptr;
    });
    return bon ? total : TAILLE_INVALIDE;
}

void CopierArbre(const Noeud *racine, uint8_t *&sortie)
{
    Parcourir(racine, [&sortie](const Noeud *noeud) {
        const uint16_t taille = TailleEnregistrement(noeud->genre);
        *sortie++ = static_cast<uint8_t>(MarqueurGenre(noeud->genre));
        std::memcpy(sortie, noeud->enregistrement, taille);
        sortie += taille;
        return true;
    });
}

// The file's content, copied with the busy mark held: its path and both
// trees. Null when the path does not fit or memory is short.
uint8_t *CopierStore(char *chemin, size_t &taille)
{
    if (!FormerCheminTrace(chemin))
        return nullptr;
    const size_t sessions = TailleArbre(etat.racineSessions);
    const size_t canaux = TailleArbre(etat.racineCanaux);
    if (sessions == TAILLE_INVALIDE || canaux == TAILLE_INVALIDE)
        return nullptr;
    taille = sessions + canaux;
    auto *copie = static_cast<uint8_t *>(plateforme().Allouer(taille != 0 ? taille : 1));
    if (copie == nullptr)
        return nullptr;
    uint8_t *sortie = copie;
    CopierArbre(etat.racineSessions, sortie);
    CopierArbre(etat.racineCanaux, sortie);
    return copie;
}

}  // namespace

bool FormerCheminTrace(char *chemin)
{
    return CopierTexte(chemin, TAILLE_CHEMIN, etat.repertoireExe) &&
           AjouterTexte(chemin, TAILLE_CHEMIN, etat.nomFichierTrace);
}

// The mark is held only to copy the records; the file is written after it is
// released, so that no section waits for the disk. The file is replaced
// whole (RemplacerFichier): a reader, or a process killed in the middle,
// never leaves a part of a store under the trace's name.
uint16_t EcrireTrace()
{
    Tampon chemin(TAILLE_CHEMIN);
    if (!chemin)
        return CR_ECHEC;
    std::lock_guard<Verrou> garde(verrouFichier);
    // The unload stops the timer by joining its thread: a write still waiting
    // for the mark gives up rather than hold the unload for ever.
    if (!AttendreLibreSaufArret())
        return CR_ECHEC;
    size_t taille = 0;
    uint8_t *copie = CopierStore(chemin.texte(), taille);
    SortirAPI();
    if (copie == nullptr)
        return CR_ECHEC;
    IdentiteFichier identite{};
    const bool ecrit = plateforme().RemplacerFichier(chemin.texte(), copie, taille, identite);
    plateforme().Liberer(copie);
    if (!ecrit)
        return CR_ECHEC;
    identiteTrace = identite;
    return CR_OK;
}

uint16_t LireFrequenceTrace()
{
    Tampon chemin(TAILLE_CHEMIN);
    if (!chemin)
        return CR_RESSOURCES;
    CopierTexte(chemin.texte(), TAILLE_CHEMIN, etat.cheminConfig);
    const uint16_t frequence = static_cast<uint16_t>(
        plateforme().LireProfilEntier("TRACE", "FreqEnreg", 0, chemin.texte()));
    etat.freqEnreg = frequence;
    etat.decompteEnreg = frequence;
    if (frequence != 0)
        EcrireTrace();
    return CR_OK;
}

void TopTrace()
{
    if (etat.freqEnreg == 0)
        return;
    // A tick that arrives while this very thread holds the busy mark (a driver
    // pumping messages inside a guarded section) would wait for ever: the
    // write it is due for moves to the next tick.
    const bool bloque = MarqueTenueParCeFil();
    if (etat.decompteEnreg != 0 && !(bloque && etat.decompteEnreg == 1))
        --etat.decompteEnreg;
    if (etat.decompteEnreg == 0 && !bloque) {
        EcrireTrace();
        etat.decompteEnreg = etat.freqEnreg;
    }
}

uint16_t DemarrerTrace()
{
    uint16_t statut = LireFrequenceTrace();
    if (etat.freqEnreg != 0) {
        etat.idTimer = plateforme().DemarrerTimer(TopTrace);
        if (etat.idTimer == 0)
            statut = CR_ECHEC;
    }
    return statut;
}

uint16_t ArreterTrace()
{
    if (etat.idTimer == 0)
        return CR_ECHEC;
    return plateforme().ArreterTimer(etat.idTimer) ? CR_OK : CR_ECHEC;
}

// Only the file this load wrote last goes: a file put under the trace's name
// by another program (or a link planted there) stays.
uint16_t SupprimerTrace()
{
    Tampon chemin(TAILLE_CHEMIN);
    if (!chemin)
        return CR_ECHEC;
    std::lock_guard<Verrou> garde(verrouFichier);
    const IdentiteFichier identite = identiteTrace;
    if (!(identite == IdentiteFichier{}) && FormerCheminTrace(chemin.texte()))
        plateforme().SupprimerFichierEcrit(chemin.texte(), identite);
    identiteTrace = IdentiteFichier{};
    return CR_OK;
}

void ReinitialiserTrace()
{
    std::lock_guard<Verrou> garde(verrouFichier);
    identiteTrace = IdentiteFichier{};
}

}  // namespace mirdo
