#include "cadrage.h"

#include <algorithm>

namespace pilote_reel {
namespace {

constexpr size_t TAILLE_REBUT = 512;
// At most this much is dropped before an exchange: a reader that never
// stops talking is not waited for.
constexpr size_t PURGE_MAX = 64 * 1024;

// Reads exactly `taille` bytes; with a null `zone`, drops them.
Faute LireExactement(Poignee ligne, const Echeance &echeance, uint8_t *zone, size_t taille,
                     Reception *r)
{
    uint8_t rebut[TAILLE_REBUT];
    size_t faits = 0;
    while (faits < taille) {
        uint8_t *vers = zone != nullptr ? zone + faits : rebut;
        size_t voulus = taille - faits;
        if (zone == nullptr)
            voulus = std::min(voulus, sizeof rebut);
        size_t lus = 0;
        Faute f = LireLigne(ligne, vers, voulus, echeance.Restant(), &lus);
        if (f != Faute::Aucune)
            return f;
        r->entamee = true;
        faits += lus;
    }
    return Faute::Aucune;
}

Faute RecevoirLongueur(Poignee ligne, const Cadrage &c, const Echeance &echeance, uint8_t *zone,
                       uint32_t capacite, Reception *r)
{
    uint8_t entete[2] = {0, 0};
    Faute f = LireExactement(ligne, echeance, entete, c.octetsLongueur, r);
    if (f != Faute::Aucune)
        return f;
    uint32_t annoncee = c.octetsLongueur == 1 ? entete[0] : (uint32_t{entete[0]} << 8) | entete[1];
    bool tient = annoncee <= capacite;
    f = LireExactement(ligne, echeance, tient ? zone : nullptr, annoncee, r);
    if (f != Faute::Aucune)
        return f;
    r->longueur = annoncee;
    return tient ? Faute::Aucune : Faute::ReponseTropGrande;
}

// Terminator or silence: bytes go into the area while it has room, and are
// counted but dropped after that.
class Accumulateur {
public:
    Accumulateur(uint8_t *zone, uint32_t capacite) : zone_(zone), capacite_(capacite) {}
    // Where the next read goes, and how much it may take.
    uint8_t *Cible() { return Deborde() ? rebut_ : zone_ + total_; }
    size_t Place() const { return Deborde() ? sizeof rebut_ : capacite_ - total_; }
    bool Deborde() const { return total_ >= capacite_; }
    uint32_t Total() const { return total_; }
    // Takes `n` bytes just read at Cible(); with a terminator, answers true
    // when one of them ends the answer (the bytes after it are dropped).
    bool Prendre(size_t n, bool avecTerminateur, uint8_t terminateur)
    {
        const uint8_t *debut = Cible();
        const uint8_t *fin = debut + n;
        const uint8_t *trouve = avecTerminateur ? std::find(debut, fin, terminateur) : fin;
        bool termine = trouve != fin;
        total_ += static_cast<uint32_t>((termine ? trouve + 1 : fin) - debut);
        return termine;
    }

private:
    uint8_t *zone_;
    uint32_t capacite_;
    uint32_t total_ = 0;
    uint8_t rebut_[TAILLE_REBUT];
};

Faute RecevoirFlux(Poignee ligne, const Cadrage &c, const Echeance &echeance, uint8_t *zone,
                   uint32_t capacite, Reception *r)
{
    const bool terminateur = c.delimitation == Delimitation::Terminateur;
    Accumulateur acc(zone, capacite);
    for (;;) {
        uint32_t attente = echeance.Restant();
        if (!terminateur && acc.Total() > 0)
            attente = std::min(attente, c.silenceMs);
        size_t lus = 0;
        Faute f = LireLigne(ligne, acc.Cible(), acc.Place(), attente, &lus);
        if (f != Faute::Aucune) {
            // Silence framing: quiet after some bytes, or the reader closing
            // after them, ends the answer; before any byte it is a fault, and
            // so is an answer still coming when the time is up.
            if (terminateur || acc.Total() == 0)
                return f;
            if (f == Faute::Delai && echeance.Restant() == 0)
                return f;
            r->finDeLigne = f == Faute::Coupure;
            break;
        }
        r->entamee = true;
        if (acc.Prendre(lus, terminateur, c.terminateur))
            break;
    }
    r->longueur = acc.Total();
    return acc.Total() > capacite ? Faute::ReponseTropGrande : Faute::Aucune;
}

}  // namespace

Faute Entete(const Cadrage &cadrage, bool adresse, uint8_t pad, uint32_t lgMessage,
             uint8_t entete[3], size_t *taille)
{
    size_t n = 0;
    if (adresse)
        entete[n++] = pad;
    if (cadrage.delimitation == Delimitation::Longueur) {
        uint32_t max = cadrage.octetsLongueur == 1 ? 0xFFu : 0xFFFFu;
        if (lgMessage > max)
            return Faute::MessageTropLong;
        if (cadrage.octetsLongueur == 2)
            entete[n++] = static_cast<uint8_t>(lgMessage >> 8);
        entete[n++] = static_cast<uint8_t>(lgMessage);
    }
    *taille = n;
    return Faute::Aucune;
}

Faute RecevoirReponse(Poignee ligne, const Cadrage &cadrage, const Echeance &echeance,
                      uint8_t *zone, uint32_t capacite, Reception *reception)
{
    *reception = Reception{};
    if (cadrage.delimitation == Delimitation::Longueur)
        return RecevoirLongueur(ligne, cadrage, echeance, zone, capacite, reception);
    return RecevoirFlux(ligne, cadrage, echeance, zone, capacite, reception);
}

Faute Purger(Poignee ligne)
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

}  // namespace pilote_reel
