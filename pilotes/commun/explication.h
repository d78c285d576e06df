// Why a call of a real-reader driver failed, in words, for ProLastError and
// ProCheckCharacteristics. Told where the fault is found (the reading of the
// characteristics, a system call, the framing) into an area the entry point
// owns for the call, then kept by the channel (canaux.cpp). The line
// functions reach it through their Poignee (ligne.h). Nothing allocates.
#ifndef PILOTE_COMMUN_EXPLICATION_H
#define PILOTE_COMMUN_EXPLICATION_H

#include <cstddef>
#include <cstdint>

#include "mirdo_pilote.h"

namespace pilote_reel {

struct Explication {
    char texte[MIRDO_TAILLE_RAISON] = {};
    bool Donnee() const { return texte[0] != '\0'; }
};

#if defined(__GNUC__)
#define PILOTE_FORMAT(a, b) __attribute__((format(printf, a, b)))
#else
#define PILOTE_FORMAT(a, b)
#endif

// Writes the reason, replacing the one before; nothing when `e` is null.
void Expliquer(Explication *e, const char *format, ...) PILOTE_FORMAT(2, 3);
// Appends to the reason.
void Completer(Explication *e, const char *format, ...) PILOTE_FORMAT(2, 3);
// Appends ": " and bytes in hex, "41 42 0A", the first 12 of `taille`, then
// " ..." when there are more.
void CompleterOctets(Explication *e, const uint8_t *octets, size_t taille);
// What was being done, then the system's own words for its error `code`
// (errno on POSIX; GetLastError or WSAGetLastError on Windows):
// "connect 127.0.0.1:4001: Connection refused". One file per system
// (posix/explication_systeme.cpp, win32/explication_systeme.cpp).
void ExpliquerSysteme(Explication *e, int code, const char *format, ...) PILOTE_FORMAT(3, 4);

}  // namespace pilote_reel

#endif
