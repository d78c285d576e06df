// Why the last call that failed on each channel failed, for ProLastError:
// one short text per channel, kept in a fixed table that is never destroyed
// (the library may ask at any time, from any thread).
#ifndef PILOTE_SIMULE_RAISONS_H
#define PILOTE_SIMULE_RAISONS_H

#include <cstddef>
#include <cstdint>

namespace pilote_simule {

// Keeps the reason of the channel's failure, replacing the one before.
// Nothing here allocates or throws.
void NoterRaison(uint32_t typeCanal, uint32_t numIndex, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Copies the channel's reason into `raison` of `taille` bytes, terminated;
// false when the channel never failed.
bool LireRaison(uint32_t typeCanal, uint32_t numIndex, char *raison, size_t taille);

// Why the characteristics text is refused, into `raison` of `taille` bytes;
// false when LireCaracteristiques accepts it.
bool ExpliquerCaracteristiques(const char *texte, char *raison, size_t taille);

}  // namespace pilote_simule

#endif
