// What ProIdentify and ProExchange write: the version characters and the
// answer bytes the tests set.
#ifndef PILOTE_TEST_REPONSE_H
#define PILOTE_TEST_REPONSE_H

#include <cstdint>

namespace pilote_test {

void ReinitialiserReponse();
void FixerVersion(const char *version);
// False, changing nothing, when the memory for the bytes cannot be had.
bool FixerReponse(const void *octets, uint32_t longueur);
void ReponseEcho();
void AnnoncerLongueur(uint32_t longueur);

// Fills the 108-byte identification area.
void Identifier(uint8_t *identification);

// Writes the answer to an exchange (the echo of the message, or the bytes
// set) cut to *lgReponse, and the length to *lgReponse.
void Repondre(const void *message, uint32_t lgMessage, void *reponse, uint32_t *lgReponse);

}  // namespace pilote_test

#endif
