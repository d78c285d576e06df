// What the reader servers of the tests need from the system: TCP sockets on
// 127.0.0.1 and running a shell command on the host (natively, or from a
// win32 test under wine, which starts host programs by their Unix path).
#ifndef MIRDO_TESTS_LECTEURS_RESEAU_H
#define MIRDO_TESTS_LECTEURS_RESEAU_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mirdo::test::reseau {

using Prise = intptr_t;
constexpr Prise AUCUNE = -1;

// Listens on 127.0.0.1:port (0: a free port); `*choisi` gets the port.
Prise Ecouter(uint16_t port, uint16_t *choisi);
// A connection waiting on `ecoute`, or AUCUNE after `delaiMs`.
Prise Accepter(Prise ecoute, uint32_t delaiMs);
// A connection to 127.0.0.1:port, Nagle's delay off; AUCUNE when refused.
Prise Connecter(uint16_t port);
// Bytes read (> 0), 0 when none came within `delaiMs`, -1 when closed.
int Lire(Prise prise, uint8_t *octets, size_t taille, uint32_t delaiMs);
bool Ecrire(Prise prise, const uint8_t *octets, size_t taille);
// Sends what room there is within `delaiMs`, never blocking past it: bytes
// sent (> 0), 0 when no room came, -1 when the connection failed.
int EcrireUnPeu(Prise prise, const uint8_t *octets, size_t taille, uint32_t delaiMs);
void Fermer(Prise prise);
// Closes with a reset (SO_LINGER 0) rather than an orderly end.
void Reinitialiser(Prise prise);
// A fixed, small receive buffer for the connections `ecoute` accepts: a slow
// reader then holds a fast writer back at once (no automatic growth).
void PetitTamponReception(Prise ecoute, int octets);

// A listener on `adresse`:port (a loopback address) whose one place in its
// queue is taken by `*bouchon`, and which never accepts: later connection
// attempts get no answer at all. AUCUNE when it cannot be made.
Prise EcouterSourd(const char *adresse, uint16_t port, Prise *bouchon);
// How many stream addresses the system's resolver gives for `nom`.
int NombreDAdresses(const char *nom);

// Runs `/bin/sh -c commande` on the host and waits; its exit status.
int Commande(const std::string &commande);
// This process's number, to name private files.
uint32_t Processus();
// An environment variable, empty when unset.
std::string Variable(const char *nom);

}  // namespace mirdo::test::reseau

#endif
