// While one thread runs the init chain, calls on other threads wait for it on
// the init lock, which is always taken before the busy mark. The lock is
// recursive because a driver's ProInit, called from inside the chain with the
// mark released, may call the library back on the same thread.
#include "cycle/demarrage.h"

#include <cstdio>
#include <mutex>

#include "cycle/chaines.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "platform/verrou.h"

namespace mirdo {

namespace {

// Unlocked whenever no chain runs, so a fresh load (ReinitialiserGestionnaire) finds
// it as at load; the flag that says a chain runs is the frame's (frame/marque.h).
VerrouRecursif verrouInit;

bool EnAttente()
{
    return etat.initEnAttente.load() == 1 && etat.statutInit.load() == 0;
}

uint16_t LancerChaine()
{
    chaineEnCours.store(true);
    uint16_t statut = InitGestionnaire();
    chaineEnCours.store(false);
    return statut;
}

}  // namespace

uint16_t InitialiserSiEnAttente()
{
    // Fast path of every call once the library is ready: no lock.
    if (!EnAttente() && !chaineEnCours.load())
        return etat.statutInit.load();
    std::lock_guard<VerrouRecursif> verrou(verrouInit);
    if (EnAttente())
        return LancerChaine();
    return etat.statutInit.load();
}

uint16_t InitialiserToujours(uint16_t typeCanal, uint16_t indexCanal)
{
    std::lock_guard<VerrouRecursif> verrou(verrouInit);
    // The filter is read by the chain (under this lock) and by the guarded
    // calls, which a lazy start on another thread may already let run (under
    // the mark); the name by the trace writer (under the mark): all three
    // are written with both held.
    AttendreLibre();
    etat.typeCanalInstance = typeCanal;
    etat.indexCanalInstance = indexCanal;
    std::snprintf(etat.nomFichierTrace, TAILLE_CHEMIN, "mirdo%01u%02u.trc",
                  static_cast<unsigned>(typeCanal), static_cast<unsigned>(indexCanal));
    SortirAPI();
    return LancerChaine();
}

void EntrerAPI()
{
    InitialiserSiEnAttente();
    AttendreLibre();
}

}  // namespace mirdo
