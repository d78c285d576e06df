// A line that is a file descriptor (a socket, a serial device), written and
// read with the waits and faults of ligne.h. Shared by the POSIX files of
// pilote_tcp (writes, and the wait for its connection) and pilote_serie.
#ifndef PILOTE_COMMUN_POSIX_DESCRIPTEUR_H
#define PILOTE_COMMUN_POSIX_DESCRIPTEUR_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "echeance.h"
#include "explication.h"
#include "faute.h"

namespace pilote_reel {

// poll() on one descriptor; the events seen, 0 when the time ran out.
short AttendreDescripteur(int fd, short evenements, uint32_t delaiMs);

// How the bytes leave, never blocking: write() for a non-blocking device,
// send() with MSG_DONTWAIT and without SIGPIPE for a socket.
using Envoi = ssize_t (*)(int fd, const void *octets, size_t taille);

// What EcrireLigne answers: all `taille` bytes sent before the deadline.
// Each tells why it fails in `e` (when not null).
Faute EcrireDescripteur(int fd, Envoi envoyer, const uint8_t *octets, size_t taille,
                        const Echeance &echeance, Explication *e);
// What LireLigne answers for a non-blocking descriptor: at most `delaiMs`
// of waiting in poll() (0: no wait, only what is there), then one read; end
// of file or a failure is Faute::Coupure.
Faute LireDescripteur(int fd, uint8_t *octets, size_t taille, uint32_t delaiMs, size_t *lus,
                      Explication *e);

}  // namespace pilote_reel

#endif
