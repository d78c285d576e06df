// The init chain and the shutdown chain.
#ifndef MIRDO_CYCLE_CHAINES_H
#define MIRDO_CYCLE_CHAINES_H

#include <cstdint>

namespace mirdo {

// The configuration file, in the Windows directory.
inline constexpr char NOM_CONFIG[] = "mirdo.ini";

// The init chain: checks the configuration file, builds the channel tree,
// loads and starts the drivers and channels, starts the trace. The first
// failing step stops it; its status is latched in statutInit and answered.
uint16_t InitGestionnaire();

// The shutdown chain: 0 when every step succeeded (the trace file is then
// deleted), else 1.
uint16_t TermGestionnaire();

// The chain's first step: 0, CR_RESSOURCES or CR_CONFIG_ABSENTE.
uint16_t VerifierConfiguration();

}  // namespace mirdo

#endif
