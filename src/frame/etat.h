// EtatGestionnaire: the one process-wide state record of the library.
//
// Who writes each group, and under which lock, is said at the group. "The
// chain" is the init chain, run under the init lock (src/cycle/demarrage.cpp);
// "guarded" means with the busy mark held (src/frame/marque.cpp). The load
// and unload run while no call can be running.
#ifndef MIRDO_FRAME_ETAT_H
#define MIRDO_FRAME_ETAT_H

#include <atomic>
#include <cstdint>

#include "mirdo_pilote.h"
#include "platform/platform.h"

namespace mirdo {

struct Noeud;
struct IndexNoms;
struct IndexSessions;

constexpr uint32_t TAILLE_CHEMIN = 260;
constexpr uint16_t NB_ENTREES_PROTOCOLES = 255;
constexpr uint16_t TAILLE_ENTREE_VERSION = 8;
constexpr uint16_t TAILLE_TEXTE_RECHERCHE = 256;

// Where the walk by rank stood when it found a rank (src/store/recherche.cpp),
// valid while its tree's shape count is `version`. arbre 0: none.
struct PositionRang {
    uint16_t arbre;
    uint32_t version;
    uint16_t rang;
    uint16_t profondeur;
    uint16_t niveau1;  // level-1 visits of the walk up to that rank
    int nbParents;
    Noeud *parents[8];
    Noeud *courant;
    Noeud *curseurs[5];  // the tree's cursors then, last-node cursor first
};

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
    // Initialisation state and entry guard: atomics, read without a lock.
    // initEnAttente and statutInit are written by the chain (and statutInit
    // at load); occupe and filOccupant by the busy mark; arretEnCours by the
    // shutdown; chaineEnCours by the lazy start, under the init lock.
    std::atomic<uint16_t> initEnAttente{1};
    std::atomic<uint16_t> statutInit{0};
    // The busy mark's word (src/frame/marque.cpp): bit 0 the mark held, bit 1
    // waiters queued, bit 2 a handover asked for, bit 3 a woken waiter on its
    // way. 0 or 1 while no one waits. 32 bits, the width of the platform's
    // wake-up word.
    std::atomic<uint32_t> occupe{0};
    // The thread that took the busy mark last, 0 while it is free: lets the
    // trace timer skip a tick that arrives on the thread holding the mark.
    std::atomic<uint32_t> filOccupant{0};
    // Set when the shutdown chain starts: the trace timer's wait for the mark
    // gives up, so that stopping the timer cannot hang the unload.
    std::atomic<bool> arretEnCours{false};
    // True while a chain runs: calls on other threads then wait on the init
    // lock instead of taking the lock-free path.
    std::atomic<bool> chaineEnCours{false};
    // Set by the first unload: the shutdown chain runs once, whether the
    // handler run at process exit or the module's own unload gets there first.
    std::atomic<bool> dechargementFait{false};
    // Whether that exit handler is registered (by the chain, once the
    // drivers are loaded; under the init lock).
    bool sortieInscrite = false;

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

    // Changes of each tree's shape: a node created or freed (the store's
    // CreerNoeud and LibererNoeud). Lookaside data kept beside a tree (the
    // name index, the dump's last position) is valid only at the count it
    // was taken at.
    uint32_t changementsCanaux = 0;
    uint32_t changementsSessions = 0;
    // The name index of the channel tree (src/store/index.cpp).
    IndexNoms *indexNoms = nullptr;
    // Sessions by number and applications by name (src/store/index_sessions.cpp),
    // rebuilt where sessions are created and removed.
    IndexSessions *indexSessions = nullptr;
    // The last two positions of the walk by rank (the dump asks for a rank
    // and the next one at each call).
    PositionRang positionsRang[2] = {};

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
    // countdown is guarded. The identity of the trace file written last is
    // kept by the trace writer under its own lock (src/diag/trace.cpp).
    uint32_t idTimer = 0;
    uint16_t freqEnreg = 0;
    uint16_t decompteEnreg = 0;
    // The trace file this load wrote last, the only one the shutdown deletes
    // (all zero: none).
    IdentiteFichier identiteTrace{};
};

extern EtatGestionnaire etat;

// Puts every field back to its value at load (tests that simulate a fresh
// load of the library in one process).
void ReinitialiserEtat();

}  // namespace mirdo

#endif
