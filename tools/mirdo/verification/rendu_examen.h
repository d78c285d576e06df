// The examination of a configuration file as a report for a person.
#ifndef MIRDO_OUTILS_RENDU_EXAMEN_H
#define MIRDO_OUTILS_RENDU_EXAMEN_H

#include <string>
#include <vector>

#include "mirdo/verification/examen_configuration.h"

namespace mirdo::outils {

// What keeps the file from working as it stands, one sentence each; empty
// for a file that is ready to install.
std::vector<std::string> Problemes(const Examen &examen);

// The load's status, where it stopped, the tree, the drivers, the warnings,
// the problems.
std::string RendreExamen(const Examen &examen);

// The same report as JSON (mirdo check --json).
std::string RendreExamenJson(const Examen &examen);

// What the file is worth: ready as it stands, accepted with warnings, or
// with problems (the library refuses it, or some channel will not work).
enum class Verdict { Propre, Avertissements, Refuse };
Verdict VerdictExamen(const Examen &examen);
const char *NomVerdict(Verdict verdict);

}  // namespace mirdo::outils

#endif
