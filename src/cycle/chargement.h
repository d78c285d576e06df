// What the product's load and unload entry points call.
#ifndef MIRDO_CYCLE_CHARGEMENT_H
#define MIRDO_CYCLE_CHARGEMENT_H

namespace mirdo {

// Process attach: records the Windows directory and the path of mirdo.ini.
// Answers false when the Windows directory cannot be obtained; a build that
// cannot refuse the load then answers CR_CONFIG_ABSENTE to every call.
bool AttacherProcessus();

// Process detach: runs the shutdown chain (its result is not looked at), once
// per load: also registered with the platform to run first at process exit,
// before the drivers' own exit handlers (InitGestionnaire).
void DetacherProcessus();

}  // namespace mirdo

#endif
