#include "temps_fil.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace mirdo::test {

double TempsProcesseurFil()
{
#ifdef _WIN32
    FILETIME creation, fin, noyau, utilisateur;
    if (!GetThreadTimes(GetCurrentThread(), &creation, &fin, &noyau, &utilisateur))
        return 0;
    const auto centNs = [](const FILETIME &t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(centNs(noyau) + centNs(utilisateur)) * 1e-7;
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
}

}  // namespace mirdo::test
