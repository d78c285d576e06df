// Load and unload of MIRDOW32.dll. Compiled into the product only: the tests
// drive attach and detach themselves. DllMain's prototype is spelled with
// plain types (BOOL is int, DWORD unsigned long) so that no system header is
// needed above the platform layer.
#include "cycle/chargement.h"
#include "platform/platform.h"

namespace {

constexpr unsigned long DLL_PROCESS_DETACH_ = 0;
constexpr unsigned long DLL_PROCESS_ATTACH_ = 1;

}  // namespace

extern "C" int __stdcall DllMain(void *, unsigned long raison, void *)
{
    switch (raison) {
    case DLL_PROCESS_ATTACH_:
        // Refusing the load when the Windows directory cannot be obtained:
        // LoadLibrary then fails in the client, as it always did.
        return mirdo::AttacherProcessus() ? 1 : 0;
    case DLL_PROCESS_DETACH_:
        mirdo::DetacherProcessus();
        mirdo::LibererRessourcesSysteme();
        return 1;
    default: return 1;  // threads come and go unnoticed
    }
}
