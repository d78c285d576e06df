// The readers of an examined configuration, one per LAD, as mirdo list
// shows them and the client commands look them up: its names, where it
// sits (channel, PAD, LAD), the driver of its channel's protocol and what
// that driver makes of the characteristics. Everything comes from the
// core's examination (examen_configuration.h).
#ifndef MIRDO_OUTILS_LECTEURS_CONFIGURES_H
#define MIRDO_OUTILS_LECTEURS_CONFIGURES_H

#include <cstdint>
#include <string>
#include <vector>

#include "mirdo/verification/examen_configuration.h"

namespace mirdo::outils {

struct LecteurConfigure {
    std::string nom;                 // the LAD's own name
    std::vector<std::string> alias;  // its aliases, by number
    const CanalExamine *canal = nullptr;
    uint8_t numPAD = 0;
    uint8_t numLAD = 0;
    const PiloteExamine *pilote = nullptr;  // its protocol's driver; null when none was examined
};

// In the library's order: the channels as the library keeps them (the last
// section first), each one's PADs and LADs as the loader made them. The
// pointers are into `examen`, which must outlive the list.
std::vector<LecteurConfigure> LecteursConfigures(const Examen &examen);

// The reader a name reaches: the first of the list to carry it as its own
// name or an alias, byte for byte, as the library's search meets them
// (docs/decisions.md); null when none does.
const LecteurConfigure *TrouverLecteur(const std::vector<LecteurConfigure> &lecteurs,
                                       const std::string &nom);

// The names one slip away from `nom`: the same letters in another case, or
// one letter more, less, changed, or two side by side swapped. Each once,
// in the list's order.
std::vector<std::string> NomsVoisins(const std::vector<LecteurConfigure> &lecteurs,
                                     const std::string &nom);

}  // namespace mirdo::outils

#endif
