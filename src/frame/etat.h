// EtatGestionnaire: the one process-wide state record of the library, with
// the fields its description gives it and nothing else. What other layers
// keep beside it is theirs: the store's shape counters, indexes and rank
// positions (store/annexes.h), the lifecycle's flags (cycle/chargement.h),
// the identity of the trace file written last (src/diag/trace.cpp); the
// composition root resets each (ReinitialiserGestionnaire).
//
// Who writes each group, and under which lock, is said at the group. "The
// chain" is the init chain, run under the init lock (src/cycle/demarrage.cpp);
// "guarded" means with the busy mark held (frame/marque.h). The load
// and unload run while no call can be running.
#ifndef MIRDO_FRAME_ETAT_H
#define MIRDO_FRAME_ETAT_H

#include <atomic>
#include <cstdint>

#include "frame/marque.h"
#include "mirdo_pilote.h"

namespace mirdo {

struct Noeud;

constexpr uint32_t TAILLE_CHEMIN = 260;
constexpr uint16_t NB_ENTREES_PROTOCOLES = 255;
constexpr uint16_t TAILLE_ENTREE_VERSION = 8;
constexpr uint16_t TAILLE_TEXTE_RECHERCHE = 256;

// One protocol number's driver: its library, its nine entry points and the
// optional ones it exports (null when it does not).
struct EntreeProtocole {
    void *hBibliotheque;
#define MIRDO_CHAMP_POINT(nom) nom##_t nom;
    MIRDO_POINTS_ENTREE(MIRDO_CHAMP_POINT)
    MIRDO_POINTS_ENTREE_FACULTATIFS(MIRDO_CHAMP_POINT)
#undef MIRDO_CHAMP_POINT
    // Set (release) only once the nine addresses are stored; read (acquire)
    // before any address is used, also by calls running while ProInit works.
    std::atomic<uint8_t> initialise;
};

struct EtatGestionnaire {
    // Initialisation state: atomics, read without a lock. initEnAttente and
    // statutInit are written by the chain (and statutInit at load).
    std::atomic<uint16_t> initEnAttente{1};
    std::atomic<uint16_t> statutInit{0};
    // The busy mark of the entry guard (frame/marque.h): its word, its queue
    // of waiters and its holder, written only through its own operations.
    MarqueOccupe occupe;

    // InitMirdo's channel filter: written by InitMirdo under the init lock
    // and the busy mark, read by the chain and by guarded calls (session and
    // exclusivity numbers).
    uint16_t typeCanalInstance = 0;
    uint16_t indexCanalInstance = 0;

    // Directories and file names: the Windows directory and the path of
    // mirdo.ini at load; repertoireExe by the chain; nomFichierTrace by
    // InitMirdo under the init lock and the busy mark (the trace timer reads it
    // guarded).
    char repertoireWindows[TAILLE_CHEMIN] = {};
    char cheminConfig[TAILLE_CHEMIN] = {};
    char repertoireExe[TAILLE_CHEMIN] = {};
    char nomFichierTrace[TAILLE_CHEMIN] = "mirdo.trc";

    // The two trees and their cursors, the search registers and the number
    // counters: built by the chain, then guarded (record accessors check it
    // in debug builds).
    Noeud *racineCanaux = nullptr;
    Noeud *racineSessions = nullptr;
    Noeud *CurDernierCanaux = nullptr;
    Noeud *CurCanal = nullptr;
    Noeud *CurPAD = nullptr;
    Noeud *CurLAD = nullptr;
    Noeud *CurNom = nullptr;
    Noeud *CurDernierSessions = nullptr;
    Noeud *CurApplication = nullptr;
    Noeud *CurSession = nullptr;

    // Search registers.
    uint16_t arbreRecherche = 0;
    uint16_t critereRecherche = 0;
    uint16_t valeurRecherche = 0;
    char texteRecherche[TAILLE_TEXTE_RECHERCHE] = {};
    uint16_t profondeur = 0;
    uint16_t nbVisites = 0;
    uint16_t nbVisitesNiveau1 = 0;

    // Number counters.
    uint16_t compteurSessions = 1;
    uint16_t compteurExclusivites = 0;

    // Drivers and their versions: written by the chain, read guarded (and
    // by LireVersion, which the chain's end publishes through statutInit).
    EntreeProtocole TableProtocoles[NB_ENTREES_PROTOCOLES] = {};
    uint16_t nbProtocoles = 0;
    uint8_t TableVersions[NB_ENTREES_PROTOCOLES * TAILLE_ENTREE_VERSION] = {};
    uint16_t nbVersions = 0;

    // Trace timer: started and stopped by the chain and the shutdown; the
    // countdown is guarded.
    uint32_t idTimer = 0;
    uint16_t freqEnreg = 0;
    uint16_t decompteEnreg = 0;
};

extern EtatGestionnaire etat;

// Puts every field back to its value at load: the frame's part of the
// composition root's reset (ReinitialiserGestionnaire, cycle/chargement.h).
void ReinitialiserEtat();

}  // namespace mirdo

#endif
