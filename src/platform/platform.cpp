// The platform in use: the build's own, unless a test has wrapped it.
#include "platform/platform.h"

namespace mirdo {

namespace {

// Set at the first call, from any thread (two first calls at once agree on
// the build's own), and by InstallerPlateforme.
std::atomic<Plateforme *> enUsage{nullptr};

}  // namespace

Plateforme &plateforme()
{
    Plateforme *p = enUsage.load(std::memory_order_acquire);
    if (p == nullptr) {
        Plateforme *propre = &PlateformeSysteme();
        p = enUsage.compare_exchange_strong(p, propre, std::memory_order_acq_rel) ? propre : p;
    }
    return *p;
}

Plateforme *InstallerPlateforme(Plateforme *nouvelle)
{
    Plateforme *ancienne = &plateforme();
    enUsage.store(nouvelle != nullptr ? nouvelle : &PlateformeSysteme(), std::memory_order_release);
    return ancienne;
}

}  // namespace mirdo
