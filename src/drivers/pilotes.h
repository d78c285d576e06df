// Driver loading, channel start-up and shutdown, and the driver calls of the
// client services.
#ifndef MIRDO_DRIVERS_PILOTES_H
#define MIRDO_DRIVERS_PILOTES_H

#include <cstdint>

#include "frame/rapport_examen.h"

namespace mirdo {

// Init chain: loads and identifies one driver library per protocol in use.
uint16_t ChargerProtocoles();
// Init chain: binds and initialises the drivers and starts the channels.
uint16_t DemarrerCanaux();
// Shutdown chain: disconnects the channels that still have sessions.
uint16_t ArreterCanaux();
// Shutdown chain: terminates and unloads every loaded driver.
uint16_t DechargerPilotes();

// Binds the nine entry points of a protocol's driver and calls its ProInit.
uint16_t InitialiserPilote(uint16_t protocole);
// Loads a driver library by full path, after the library's own checks: a
// file that is not there, or whose path holds w16 or W16 (a 16-bit driver),
// is never handed to the system. Null when refused, with why in `refus`.
void *ChargerPilote(const char *chemin, RefusPilote *refus = nullptr);

// Examination of a file, on the tree just loaded, busy mark free: what
// start-up would find for each channel (its section, its characteristics),
// then each protocol's driver looked for, loaded, bound, identified and
// unloaded as the init chain would; only the cursors of etat move.
void ExaminerCanaux(RapportExamen &rapport);
void ExaminerPilotes(RapportExamen &rapport);

// Driver calls on the channel under CurCanal, with the busy mark held.
uint16_t ConnecterCanal(uint8_t typeCanal, uint8_t numIndex);
uint16_t DeconnecterCanal(uint8_t typeCanal, uint8_t numIndex);
uint16_t PoserExclusivite(uint8_t typeCanal, uint8_t numIndex, uint8_t numPAD);
uint16_t LibererExclusivite(uint8_t typeCanal, uint8_t numIndex, uint8_t numPAD);

// True when the driver of `protocole` answered ProInit with 0.
bool PiloteInitialise(uint16_t protocole);

}  // namespace mirdo

#endif
