// The platform in use: the build's own, unless a test has wrapped it.
#include "platform/platform.h"

namespace mirdo {

namespace {
Plateforme *enUsage = nullptr;
}

Plateforme &plateforme()
{
    if (enUsage == nullptr)
        enUsage = &PlateformeSysteme();
    return *enUsage;
}

Plateforme *InstallerPlateforme(Plateforme *nouvelle)
{
    Plateforme *ancienne = &plateforme();
    enUsage = nouvelle != nullptr ? nouvelle : &PlateformeSysteme();
    return ancienne;
}

}  // namespace mirdo
