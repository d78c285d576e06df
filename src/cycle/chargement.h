// What the product's load and unload entry points call.
#ifndef MIRDO_CYCLE_CHARGEMENT_H
#define MIRDO_CYCLE_CHARGEMENT_H

#include <atomic>

namespace mirdo {

// The lifecycle's own flags.
struct CycleVie {
    // Set by the first unload: the shutdown chain runs once, whether the
    // handler run at process exit or the module's own unload gets there first.
    std::atomic<bool> dechargementFait{false};
    // Whether that exit handler is registered (by the chain, once the
    // drivers are loaded; under the init lock).
    bool sortieInscrite = false;
};

extern CycleVie cycleVie;

// Process attach: records the Windows directory and the path of mirdo.ini.
// Answers false when the Windows directory cannot be obtained; a build that
// cannot refuse the load then answers CR_CONFIG_ABSENTE to every call.
bool AttacherProcessus();

// Process detach: runs the shutdown chain (its result is not looked at), once
// per load: also registered with the platform to run first at process exit,
// before the drivers' own exit handlers (InitGestionnaire).
void DetacherProcessus();

// Puts the state of every layer back as it is at load, each layer's by its
// own reset: the state record with its busy mark and the chain's flag (the
// frame), the store's indexes and counters, the trace file's identity, the
// lifecycle's flags. For a process that loads the library
// afresh without a new copy of it (tests, the fuzz target); call it only
// while no thread is inside the library.
void ReinitialiserGestionnaire();

}  // namespace mirdo

#endif
