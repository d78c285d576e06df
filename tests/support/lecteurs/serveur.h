// A reader server of the tests on 127.0.0.1: it takes requests framed as the
// driver sends them and answers each by its first byte (after the address
// byte, when there is one):
//   'N' no answer; 'X' closes the connection without answering (the request
//   was read); 'P' the echo in three pieces, a moment apart;
//   'L' the echo, late: `retardMs` after the request;
//   'D' the first half of the echo, then the connection closed;
//   'R' the first half of the echo, then the connection reset;
//   'F' bytes without end (never the terminator) until the connection fails,
//   the server stops, or FLOT_MAX_MS have passed;
//   anything else the echo.
// The echo is the request framed the same way (a terminated request comes
// back with its terminator, a length-prefixed one with its length).
// With `drainageLent` it reads each connection slowly and answers nothing.
#ifndef MIRDO_TESTS_LECTEURS_SERVEUR_H
#define MIRDO_TESTS_LECTEURS_SERVEUR_H

#include <atomic>
#include <memory>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "reseau.h"

namespace mirdo::test {

// Holds each arriving request until `attendus` requests have arrived, across
// servers: two lines served side by side meet here, two lines served one
// after the other never do.
class RendezVous {
public:
    explicit RendezVous(int attendus) : attendus_(attendus) {}
    // False when the others did not come within five seconds.
    bool Arriver();
    // Waits, at most five seconds, until `n` have arrived, without counting.
    bool Attendre(int n);

private:
    std::mutex verrou_;
    std::condition_variable cv_;
    int attendus_;
    int arrives_ = 0;
};

struct ReglagesServeur {
    enum class Requete { Terminateur, Longueur, Silence } requete = Requete::Terminateur;
    uint8_t terminateur = 0x0D;
    uint8_t octetsLongueur = 1;
    bool adresse = false;             // each request starts with an address byte
    bool fermerApresReponse = false;  // one connection per exchange
    bool compterChevauchements = false;
    RendezVous *rendezVous = nullptr;
    uint32_t retardMs = 600;    // how late 'L' answers
    bool drainageLent = false;  // reads DRAINAGE_OCTETS every DRAINAGE_MS, counting them
};

// A sender of bytes without end gives up after this long: a driver that
// waits for the end of such an answer is caught by FlotAuBout().
constexpr uint32_t FLOT_MAX_MS = 5000;
// The slow drainer's pace: about 8 MB/s.
constexpr size_t DRAINAGE_OCTETS = 16 * 1024;
constexpr uint32_t DRAINAGE_MS = 2;

class Serveur {
public:
    // Listens on `port` (0: a free one); Ecoute() tells whether it could.
    explicit Serveur(const ReglagesServeur &reglages, uint16_t port = 0);
    ~Serveur() { Arreter(); }
    Serveur(const Serveur &) = delete;
    Serveur &operator=(const Serveur &) = delete;

    bool Ecoute() const { return ecoute_ != reseau::AUCUNE; }
    uint16_t Port() const { return port_; }
    // Closes the connection and the listening socket; joins the thread.
    void Arreter();

    uint32_t Requetes() const { return requetes_.load(); }
    uint32_t Connexions() const { return connexions_.load(); }
    // Requests that arrived while an earlier one was still unanswered.
    uint32_t Chevauchements() const { return chevauchements_.load(); }
    int DerniereAdresse() const { return derniereAdresse_.load(); }
    // Connections the server has closed (or reset) so far; AttendreFermetures
    // waits, at most five seconds, until `n` have been.
    uint32_t Fermetures() const { return fermetures_.load(); }
    bool AttendreFermetures(uint32_t n);
    // Whether a sender without end ('F') went on until its own bound.
    bool FlotAuBout() const { return flotAuBout_.load(); }
    // Bytes read so far by the slow drainer.
    uint64_t OctetsRecus() const { return octetsRecus_.load(); }

private:
    // How a connection ends once served.
    enum class Fin { Fermer, Reinitialiser };
    void Boucle();
    Fin Servir(reseau::Prise prise);
    Fin Drainer(reseau::Prise prise);
    bool Extraire(std::vector<uint8_t> &tampon, bool silence, std::vector<uint8_t> *requete);
    // False when the connection is to end, as `*fin` says.
    bool Repondre(reseau::Prise prise, std::vector<uint8_t> requete, Fin *fin);
    void Inonder(reseau::Prise prise);

    ReglagesServeur reglages_;
    reseau::Prise ecoute_ = reseau::AUCUNE;
    uint16_t port_ = 0;
    std::atomic<bool> arret_{false};
    std::atomic<uint32_t> requetes_{0}, connexions_{0}, chevauchements_{0};
    std::atomic<int> derniereAdresse_{-1};
    std::atomic<uint32_t> fermetures_{0};
    std::atomic<bool> flotAuBout_{false};
    std::atomic<uint64_t> octetsRecus_{0};
    std::mutex verrouFermetures_;
    std::condition_variable fermee_;
    std::thread fil_;
};

// `n` servers on consecutive ports (PAD p on base + p), all with `reglages`.
std::vector<std::unique_ptr<Serveur>> ServeursConsecutifs(const ReglagesServeur &reglages, int n);

}  // namespace mirdo::test

#endif
