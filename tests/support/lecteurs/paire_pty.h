// A pty made by socat for one test, its other end joined to a reader server
// of the test; started in the constructor, stopped in the destructor.
// Natively the driver opens the pty's path; under wine it opens COMn, which
// the prefix's dosdevices folder maps to the pty.
#ifndef MIRDO_TESTS_LECTEURS_PAIRE_PTY_H
#define MIRDO_TESTS_LECTEURS_PAIRE_PTY_H

#include <cstdint>
#include <string>

namespace mirdo::test {

class PairePty {
public:
    // `com`: the COM number under wine (above 4: wine resets com1 to com4).
    PairePty(uint16_t portServeur, int com);
    ~PairePty() { Couper(); }
    PairePty(const PairePty &) = delete;
    PairePty &operator=(const PairePty &) = delete;

    // False when socat could not be started: the message says why.
    bool Prete() const { return prete_; }
    const std::string &Faute() const { return faute_; }
    // What the characteristics name: the pty's path, or COMn under wine.
    std::string Appareil() const;
    // Stops socat: the device is gone. Demarrer makes it again.
    void Couper();
    bool Demarrer();

private:
    std::string repertoire_;
    uint16_t port_;
    int com_;
    bool prete_ = false;
    std::string faute_;
};

}  // namespace mirdo::test

#endif
