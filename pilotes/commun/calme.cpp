/*
 * Both functions read a line into a throwaway buffer and differ in what ends the reading. Purger
 * polls with a zero wait until a read finds nothing, while AttendreLeCalme sleeps in reads until
 * enough silence has passed or the exchange's time is up. The caller keeps the Quarantaine between
 * exchanges, so silence gathered before a failed attempt still counts in the next.
 */
#include "calme.h"

#include <algorithm>

namespace pilote_reel {
namespace {

constexpr size_t TAILLE_REBUT = 512;
constexpr size_t PURGE_MAX = 64 * 1024;

}  // namespace

Faute Purger(Poignee &ligne)
{
    uint8_t rebut[TAILLE_REBUT];
    for (size_t jetes = 0; jetes < PURGE_MAX;) {
        size_t lus = 0;
        Faute f = LireLigne(ligne, rebut, sizeof rebut, 0, &lus);
        if (f == Faute::Delai)
            return Faute::Aucune;
        if (f != Faute::Aucune)
            return f;
        jetes += lus;
    }
    return Faute::Aucune;
}

Faute AttendreLeCalme(Poignee &ligne, const Echeance &echeance, Quarantaine *q)
{
    uint8_t rebut[TAILLE_REBUT];
    bool entendu = false;
    for (;;) {
        const Instant maintenant = Maintenant();
        // The same instant dates the byte and measures the silence, so after a byte the full
        // dureeMs is due again.
        if (entendu)
            q->entendue = maintenant;
        const uint32_t calme =
            MillisecondesJusqua(maintenant, q->entendue + std::chrono::milliseconds(q->dureeMs));
        // Tested before the deadline: quiet completed just as time runs out still succeeds.
        if (calme == 0) {
            q->dureeMs = 0;
            return Faute::Aucune;
        }
        const uint32_t restant = echeance.Restant(maintenant);
        if (restant == 0) {
            Expliquer(ligne.explication,
                      "after a timeout the line is used again once quiet %lu ms; it did not fall "
                      "quiet within the %lu ms of this exchange (nothing sent)",
                      static_cast<unsigned long>(q->dureeMs),
                      static_cast<unsigned long>(echeance.Delai()));
            return Faute::Delai;
        }
        size_t lus = 0;
        // With 1000 ms of quiet needed, 300 already passed and 500 left, this waits 500; the next
        // turn answers Delai with 200 still due.
        Faute f = LireLigne(ligne, rebut, sizeof rebut, std::min(calme, restant), &lus);
        if (f == Faute::Coupure)
            return f;
        entendu = f == Faute::Aucune;
    }
}

}  // namespace pilote_reel
