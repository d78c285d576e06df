// mirdo list: the readers of a configuration, as a table for a person or
// as JSON for a script.
#ifndef MIRDO_OUTILS_RENDU_LISTE_H
#define MIRDO_OUTILS_RENDU_LISTE_H

#include <string>

#include "mirdo/verification/examen_configuration.h"

namespace mirdo::outils {

// The file and its load, one line per reader (names, channel, PAD, LAD,
// driver and its version, characteristics), then what keeps some of them
// from working: the load's fault, a driver that does not load, refused
// characteristics.
std::string RendreListe(const Examen &examen);
std::string RendreListeJson(const Examen &examen);

}  // namespace mirdo::outils

#endif
