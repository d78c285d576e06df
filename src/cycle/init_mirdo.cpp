// InitMirdo: restricts the library to one channel and runs the init chain
// again.
#include "cycle/journal_appels.h"
#include "cycle/demarrage.h"
#include "mirdo.h"

extern "C" uint16_t MIRDO_APPEL InitMirdo(uint32_t typeCanal, uint32_t indexCanal)
{
    MIRDO_JOURNALISER(InitMirdo, typeCanal, indexCanal);
    return mirdo::InitialiserToujours(static_cast<uint16_t>(typeCanal),
                                      static_cast<uint16_t>(indexCanal));
}
