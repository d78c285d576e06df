// Load and unload of libmirdo.so: what DllMain's process attach and detach
// do in the Windows build. Compiled into the product only: the tests drive
// attach and detach themselves.
#include "cycle/chargement.h"
#include "platform/platform.h"

namespace {

// A shared object cannot refuse to load: when the attach fails, the frame
// answers CR_CONFIG_ABSENTE to every call instead.
__attribute__((constructor)) void Charger()
{
    (void)mirdo::AttacherProcessus();
}

__attribute__((destructor)) void Decharger()
{
    mirdo::DetacherProcessus();
    mirdo::LibererRessourcesSysteme();
}

}  // namespace
