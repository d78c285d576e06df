// A line from one of the real-reader drivers to a reader server of the
// test: straight for pilote_tcp, through a pty made by socat for pilote_serie.
#ifndef MIRDO_TESTS_LECTEURS_BANC_H
#define MIRDO_TESTS_LECTEURS_BANC_H

#include <memory>
#include <string>

#include "paire_pty.h"
#include "serveur.h"

namespace mirdo::test {

enum class Sorte { Tcp, Serie };

// The driver's file name and the base of its statuses.
const char *NomPilote(Sorte sorte);
uint16_t BaseStatuts(Sorte sorte);

class Banc {
public:
    // `com`: the COM number used under wine for the serial line.
    Banc(Sorte sorte, const ReglagesServeur &reglages, int com = 5);
    // Empty when ready, else what is missing.
    std::string Faute() const;
    // The characteristics text of a channel on this line, options after.
    std::string Texte(const std::string &options) const;
    Serveur &serveur() { return *serveur_; }
    PairePty *pty() { return pty_.get(); }

private:
    Sorte sorte_;
    std::unique_ptr<Serveur> serveur_;
    std::unique_ptr<PairePty> pty_;
};

}  // namespace mirdo::test

#endif
