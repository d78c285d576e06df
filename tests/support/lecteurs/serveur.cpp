/*
 * Plays a card reader's side of a line: one thread accepts a connection, cuts its bytes into
 * requests and answers each as its command byte says. Connections are served one after another, so
 * a second one waits until the first ends. Servir or Drainer tells Boucle how to end the
 * connection, and Boucle closes or resets it before counting the closure. The test's thread
 * follows progress through the counters and stops the server through a flag that the loops check
 * between short waits.
 */
#include "serveur.h"

#include <algorithm>
#include <chrono>

namespace mirdo::test {
namespace {

using namespace std::chrono_literals;

// The stop flag is looked at this often while nothing happens.
constexpr uint32_t SCRUTATION_MS = 20;
// A silence-framed request is over when the line stays quiet this long.
constexpr uint32_t SILENCE_REQUETE_MS = 15;

}  // namespace

bool RendezVous::Arriver()
{
    std::unique_lock<std::mutex> garde(verrou_);
    ++arrives_;
    cv_.notify_all();
    // The arrival that completes the number passes at once and has already woken the others. The
    // count is not lowered here, so later arrivals pass without waiting. False means that 5
    // seconds went by without enough arrivals.
    return cv_.wait_for(garde, 5s, [this] { return arrives_ >= attendus_; });
}

bool RendezVous::Attendre(int n)
{
    std::unique_lock<std::mutex> garde(verrou_);
    return cv_.wait_for(garde, 5s, [this, n] { return arrives_ >= n; });
}

Serveur::Serveur(const ReglagesServeur &reglages, uint16_t port) : reglages_(reglages)
{
    ecoute_ = reseau::Ecouter(port, &port_);
    // Accepted connections take their buffer size from the listener, so it is set before the
    // thread can accept one.
    if (ecoute_ != reseau::AUCUNE && reglages_.drainageLent)
        reseau::PetitTamponReception(ecoute_, 64 * 1024);
    if (ecoute_ != reseau::AUCUNE)
        fil_ = std::thread([this] { Boucle(); });
}

bool Serveur::AttendreFermetures(uint32_t n)
{
    std::unique_lock<std::mutex> garde(verrouFermetures_);
    return fermee_.wait_for(garde, 5s, [this, n] { return fermetures_.load() >= n; });
}

void Serveur::Arreter()
{
    // The thread uses ecoute_, so it is joined before the listener is closed. A second call finds
    // nothing to join and AUCUNE to close, and does nothing.
    arret_ = true;
    if (fil_.joinable())
        fil_.join();
    reseau::Fermer(ecoute_);
    ecoute_ = reseau::AUCUNE;
}

void Serveur::Boucle()
{
    while (!arret_) {
        reseau::Prise prise = reseau::Accepter(ecoute_, SCRUTATION_MS);
        if (prise == reseau::AUCUNE)
            continue;
        ++connexions_;
        if ((reglages_.drainageLent ? Drainer(prise) : Servir(prise)) == Fin::Reinitialiser)
            reseau::Reinitialiser(prise);
        else
            reseau::Fermer(prise);
        // The count goes up after the close, so a waiter that sees it knows the connection has
        // ended. Holding the mutex keeps the notice from falling between a waiter's check and its
        // sleep.
        std::lock_guard<std::mutex> garde(verrouFermetures_);
        ++fermetures_;
        fermee_.notify_all();
    }
}

Serveur::Fin Serveur::Drainer(reseau::Prise prise)
{
    std::vector<uint8_t> morceau(DRAINAGE_OCTETS);
    while (!arret_) {
        int n = reseau::Lire(prise, morceau.data(), morceau.size(), SCRUTATION_MS);
        if (n < 0)
            break;
        // A wait without data adds 0. The pause follows every read, which limits the rate to
        // DRAINAGE_OCTETS per DRAINAGE_MS.
        octetsRecus_ += static_cast<uint64_t>(n);
        std::this_thread::sleep_for(std::chrono::milliseconds(DRAINAGE_MS));
    }
    return Fin::Fermer;
}

bool Serveur::Extraire(std::vector<uint8_t> &tampon, bool silence, std::vector<uint8_t> *requete)
{
    // Takes one whole request off the front of `tampon` and leaves what follows it. While the
    // request is incomplete the answer is false and the buffer stays as it was, so the caller just
    // adds bytes and tries again.
    size_t fin = 0;
    const size_t debut = reglages_.adresse ? 1 : 0;
    using R = ReglagesServeur::Requete;
    if (tampon.size() <= debut)
        return false;
    if (reglages_.requete == R::Silence) {
        if (!silence)
            return false;
        fin = tampon.size();
    } else if (reglages_.requete == R::Terminateur) {
        // The search starts after the address byte, which may itself have the terminator's value.
        size_t i = debut;
        while (i < tampon.size() && tampon[i] != reglages_.terminateur)
            ++i;
        if (i == tampon.size())
            return false;
        fin = i + 1;
    } else {
        size_t n = reglages_.octetsLongueur;
        if (tampon.size() < debut + n)
            return false;
        // Two length bytes are read high byte first: 01 02 means 258. With an address byte in
        // front, the request then ends at 1 + 2 + 258 = 261.
        size_t lg = n == 1 ? tampon[debut] : (size_t{tampon[debut]} << 8) | tampon[debut + 1];
        if (tampon.size() < debut + n + lg)
            return false;
        fin = debut + n + lg;
    }
    requete->assign(tampon.begin(), tampon.begin() + static_cast<long>(fin));
    tampon.erase(tampon.begin(), tampon.begin() + static_cast<long>(fin));
    return true;
}

Serveur::Fin Serveur::Servir(reseau::Prise prise)
{
    std::vector<uint8_t> tampon, requete;
    uint8_t morceau[4096];
    Fin fin = Fin::Fermer;
    while (!arret_) {
        bool silence = false;
        // Silence ends a request only once some bytes have come; an idle line keeps the longer
        // wait.
        const bool attente =
            reglages_.requete == ReglagesServeur::Requete::Silence && !tampon.empty();
        int n = reseau::Lire(prise, morceau, sizeof morceau,
                             attente ? SILENCE_REQUETE_MS : SCRUTATION_MS);
        if (n < 0)
            return fin;
        if (n == 0)
            silence = attente;
        tampon.insert(tampon.end(), morceau, morceau + n);
        while (Extraire(tampon, silence, &requete)) {
            // The silence closed only the bytes received before it: any read just below need a
            // silence of their own.
            silence = false;
            if (reglages_.compterChevauchements) {
                // A moment for a second request to show up, if one was sent.
                int m = reseau::Lire(prise, morceau, sizeof morceau, 2);
                if (m > 0)
                    tampon.insert(tampon.end(), morceau, morceau + m);
                // Bytes left behind the request now being answered mean that the driver sent more
                // without waiting for the reply.
                if (!tampon.empty())
                    ++chevauchements_;
            }
            if (!Repondre(prise, requete, &fin) || reglages_.fermerApresReponse)
                return fin;
        }
    }
    return fin;
}

// Bytes that never hold the terminator, as fast as the connection takes
// them, until it fails, the server stops, or the bound is reached.
void Serveur::Inonder(reseau::Prise prise)
{
    const std::vector<uint8_t> flot(64 * 1024, 'f');
    const auto borne = std::chrono::steady_clock::now() + std::chrono::milliseconds(FLOT_MAX_MS);
    while (!arret_) {
        if (std::chrono::steady_clock::now() >= borne) {
            // Set only when the time bound ends the flood, which tells it apart from a connection
            // that failed or a server that was stopped.
            flotAuBout_ = true;
            return;
        }
        if (reseau::EcrireUnPeu(prise, flot.data(), flot.size(), SCRUTATION_MS) < 0)
            return;
    }
}

bool Serveur::Repondre(reseau::Prise prise, std::vector<uint8_t> requete, Fin *fin)
{
    ++requetes_;
    size_t debut = 0;
    // The address is kept for the test and removed, so the echo does not carry it. Extraire gives
    // no request without a byte after the address, so requete[0] exists.
    if (reglages_.adresse) {
        derniereAdresse_ = requete[0];
        requete.erase(requete.begin());
    }
    // A length prefix is skipped to find the command but stays in the request, so the echo is
    // framed as the request was.
    if (reglages_.requete == ReglagesServeur::Requete::Longueur)
        debut = reglages_.octetsLongueur;
    const uint8_t commande = requete.size() > debut ? requete[debut] : 0;
    // When the others do not arrive in time, "SEUL" replaces the echo. The command byte was read
    // before, so it still decides how the reply is sent.
    if (reglages_.rendezVous != nullptr && !reglages_.rendezVous->Arriver())
        requete.assign({'S', 'E', 'U', 'L'});
    if (commande == 'N')
        return true;
    if (commande == 'X')
        return false;
    if (commande == 'F') {
        Inonder(prise);
        return false;
    }
    if (commande == 'D' || commande == 'R') {
        // Half of the echo, then the end: never the terminator for a short request.
        *fin = commande == 'R' ? Fin::Reinitialiser : Fin::Fermer;
        // The half is rounded up: a request of 5 bytes gets 3 back.
        reseau::Ecrire(prise, requete.data(), (requete.size() + 1) / 2);
        return false;
    }
    if (commande == 'L')
        std::this_thread::sleep_for(std::chrono::milliseconds(reglages_.retardMs));
    if (commande != 'P')
        return reseau::Ecrire(prise, requete.data(), requete.size());
    // Three pieces, a moment apart: the driver must put them together.
    const size_t tiers = (requete.size() + 2) / 3;
    for (size_t i = 0; i < requete.size(); i += tiers) {
        if (i > 0)
            std::this_thread::sleep_for(3ms);
        if (!reseau::Ecrire(prise, requete.data() + i, std::min(tiers, requete.size() - i)))
            return false;
    }
    return true;
}

std::vector<std::unique_ptr<Serveur>> ServeursConsecutifs(const ReglagesServeur &reglages, int n)
{
    // The system picks the first port and the next ones are tried in order. If one is taken, or
    // the numbers would pass 65535, the set is dropped and another base is tried. After 50
    // attempts the result is empty, which the caller must check.
    for (int essai = 0; essai < 50; ++essai) {
        std::vector<std::unique_ptr<Serveur>> serveurs;
        serveurs.push_back(std::make_unique<Serveur>(reglages));
        const uint16_t base = serveurs[0]->Port();
        for (int p = 1; p < n && base + p <= 65535; ++p) {
            serveurs.push_back(
                std::make_unique<Serveur>(reglages, static_cast<uint16_t>(base + p)));
            if (!serveurs.back()->Ecoute())
                break;
        }
        if (static_cast<int>(serveurs.size()) == n && serveurs.back()->Ecoute())
            return serveurs;
    }
    return {};
}

}  // namespace mirdo::test
