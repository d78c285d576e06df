// The recursive lock, the same on every system: a plain lock and its holder.
#include "platform/verrou.h"

#include "platform/platform.h"

namespace mirdo {

void VerrouRecursif::lock()
{
    const uint32_t fil = plateforme().IdentifiantFil();
    if (detenteur_.load(std::memory_order_relaxed) == fil) {
        ++profondeur_;
        return;
    }
    verrou_.lock();
    detenteur_.store(fil, std::memory_order_relaxed);
    profondeur_ = 1;
}

void VerrouRecursif::unlock()
{
    if (--profondeur_ != 0)
        return;
    detenteur_.store(0, std::memory_order_relaxed);
    verrou_.unlock();
}

}  // namespace mirdo
