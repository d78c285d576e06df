// Process exit of the POSIX build: a handler registered with the C++ runtime
// for this module.
#include "platform/posix/plateforme_posix.h"

// The runtime's registration of exit handlers, and this module's own handle
// (defined by the start files of every module).
extern "C" int __cxa_atexit(void (*fonction)(void *), void *argument, void *module);
extern "C" void *__dso_handle;

namespace mirdo::posix {

namespace {

void Appeler(void *rappel)
{
    reinterpret_cast<RappelSortie>(rappel)();
}

}  // namespace

// exit() runs the handlers in the reverse order of their registration, and
// only then the modules' destructors: registered once the drivers are
// loaded, this one runs before the drivers' own handlers (the destructors of
// their static objects) and before any destructor. Registered for this
// module, it also runs when the module is unloaded by dlclose, and is then
// forgotten.
bool PlateformePosix::InscrireSortie(RappelSortie rappel)
{
    return rappel != nullptr &&
           __cxa_atexit(Appeler, reinterpret_cast<void *>(rappel), &__dso_handle) == 0;
}

}  // namespace mirdo::posix
