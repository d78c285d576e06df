// The demo's scenario: two client applications, VENTE and AUDIT, sharing
// the readers of the example configuration.
#ifndef MIRDO_OUTILS_SCENARIO_DEMO_H
#define MIRDO_OUTILS_SCENARIO_DEMO_H

#include <string>

#include "mirdo/commandes/client_journalise.h"

namespace mirdo::outils {

// The trace file's name after InitMirdo(0, 0), which the scenario calls.
constexpr const char FICHIER_TRACE_DEMO[] = "mirdo000.trc";

// Plays the scenario from start-up to the last session closed, reading the
// trace file at `cheminTrace` on the way. The client counts the calls that
// did not answer as expected.
void JouerScenario(ClientJournalise &client, const std::string &cheminTrace);

}  // namespace mirdo::outils

#endif
