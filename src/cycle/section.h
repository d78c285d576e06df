// The frame of a guarded exported call: entered on construction (init chain
// when pending, then the busy mark), left on every way out.
#ifndef MIRDO_CYCLE_SECTION_H
#define MIRDO_CYCLE_SECTION_H

#include <cstdint>

#include "cycle/demarrage.h"
#include "frame/etat.h"
#include "frame/marque.h"

namespace mirdo {

class SectionGardee {
public:
    SectionGardee() { EntrerAPI(); }
    ~SectionGardee() { Quitter(); }
    SectionGardee(const SectionGardee &) = delete;
    SectionGardee &operator=(const SectionGardee &) = delete;

    // The latched initialisation status: non-zero means the call answers it
    // without looking at its arguments.
    uint16_t StatutInit() const { return etat.statutInit.load(); }

    // Leaves the guard before the end of the call (to undo through another
    // guarded call).
    void Quitter()
    {
        if (tenue_)
            SortirAPI();
        tenue_ = false;
    }

private:
    bool tenue_ = true;
};

}  // namespace mirdo

#endif
