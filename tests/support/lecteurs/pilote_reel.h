// One of the real-reader drivers loaded from beside the test program, with
// the calls the tests make of it.
#ifndef MIRDO_TESTS_LECTEURS_PILOTE_REEL_H
#define MIRDO_TESTS_LECTEURS_PILOTE_REEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "pilote_test_controle.h"

namespace mirdo::test {

struct Resultat {
    uint16_t statut;
    std::string reponse;  // the bytes reported, when they fit the area
    uint32_t longueur;    // *lgReponse after the call
};

class PiloteReel {
public:
    explicit PiloteReel(const std::string &nom);
    ~PiloteReel();
    bool Complet() const { return entrees_.Completes(); }
    const EntreesPilote &operator*() const { return entrees_; }
    const EntreesPilote *operator->() const { return &entrees_; }

    // ProConnect with the text zero-padded to 30 bytes (or cut there).
    uint16_t Connecter(uint32_t typeCanal, uint32_t numIndex, const std::string &texte) const;
    // ProExchange into an area of `taille` bytes followed by guard bytes,
    // which must come back untouched.
    Resultat Echanger(uint32_t typeCanal, uint32_t numIndex, uint32_t numPAD,
                      const std::string &message, uint32_t taille = 256,
                      uint32_t parametre = 0) const;

    // What the driver says through its optional entry points: why the
    // channel's last call failed (ProLastError), empty when it says
    // nothing; the name of one of its statuses (ProStatusName).
    std::string Raison(uint32_t typeCanal, uint32_t numIndex) const;
    std::string NomStatut(uint16_t statut) const;

private:
    Bibliotheque bibliotheque_;
    EntreesPilote entrees_;
};

}  // namespace mirdo::test

#endif
