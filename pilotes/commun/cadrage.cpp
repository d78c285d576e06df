#include "cadrage.h"

#include <algorithm>

namespace pilote_reel {
namespace {

constexpr size_t TAILLE_REBUT = 512;

// One wait for bytes, with what is left of the exchange: once its time is
// up, bytes still coming do not hold it.
Faute LireAvantLEcheance(Poignee &ligne, const Echeance &echeance, uint8_t *octets, size_t taille,
                         size_t *lus)
{
    const uint32_t restant = echeance.Restant();
    if (restant == 0)
        return Faute::Delai;
    return LireLigne(ligne, octets, taille, restant, lus);
}

// Reads exactly `taille` bytes; with a null `zone`, drops them.
Faute LireExactement(Poignee &ligne, const Echeance &echeance, uint8_t *zone, size_t taille)
{
    uint8_t rebut[TAILLE_REBUT];
    size_t faits = 0;
    while (faits < taille) {
        uint8_t *vers = zone != nullptr ? zone + faits : rebut;
        size_t voulus = taille - faits;
        if (zone == nullptr)
            voulus = std::min(voulus, sizeof rebut);
        size_t lus = 0;
        Faute f = LireAvantLEcheance(ligne, echeance, vers, voulus, &lus);
        if (f != Faute::Aucune)
            return f;
        faits += lus;
    }
    return Faute::Aucune;
}

// What a fault leaves to say once the answer was begun: the bytes that came.
void CompleterReception(Explication *e, Faute f, const uint8_t *octets, size_t taille,
                        uint32_t total)
{
    if (f == Faute::Coupure && total > 0) {
        Completer(e, ", after %lu bytes of the answer", static_cast<unsigned long>(total));
        CompleterOctets(e, octets, taille);
    }
}

Faute RecevoirLongueur(Poignee &ligne, const Cadrage &c, const Echeance &echeance, uint8_t *zone,
                       uint32_t capacite, uint32_t *longueur)
{
    Explication *e = ligne.explication;
    uint8_t entete[2] = {0, 0};
    Faute f = LireExactement(ligne, echeance, entete, c.octetsLongueur);
    if (f == Faute::Delai)
        Expliquer(e, "LG=%u: no length in front of an answer within %lu ms", c.octetsLongueur,
                  static_cast<unsigned long>(echeance.Delai()));
    if (f != Faute::Aucune)
        return f;
    uint32_t annoncee = c.octetsLongueur == 1 ? entete[0] : (uint32_t{entete[0]} << 8) | entete[1];
    bool tient = annoncee <= capacite;
    f = LireExactement(ligne, echeance, tient ? zone : nullptr, annoncee);
    if (f == Faute::Delai) {
        Expliquer(e, "LG=%u: the length in front says %lu bytes, not all came within %lu ms",
                  c.octetsLongueur, static_cast<unsigned long>(annoncee),
                  static_cast<unsigned long>(echeance.Delai()));
        CompleterOctets(e, entete, c.octetsLongueur);
    }
    if (f != Faute::Aucune)
        return f;
    *longueur = annoncee;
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

// Why no answer ended before the deadline, with the bytes that did come:
// a reader answering LF where FIN=0D is set shows its 0A here.
void ExpliquerDelai(Explication *e, const Cadrage &c, const Echeance &echeance, const uint8_t *zone,
                    uint32_t capacite, uint32_t total)
{
    const unsigned long ms = echeance.Delai();
    if (total == 0) {
        Expliquer(e, "no byte of an answer within %lu ms", ms);
        return;
    }
    if (c.delimitation == Delimitation::Terminateur)
        Expliquer(e, "no %02X within %lu ms in the %lu bytes received", c.terminateur, ms,
                  static_cast<unsigned long>(total));
    else
        Expliquer(e, "the answer was still coming when the %lu ms were up (%lu bytes received)", ms,
                  static_cast<unsigned long>(total));
    CompleterOctets(e, zone, total < capacite ? total : capacite);
}

Faute RecevoirFlux(Poignee &ligne, const Cadrage &c, const Echeance &echeance, uint8_t *zone,
                   uint32_t capacite, uint32_t *longueur)
{
    const bool terminateur = c.delimitation == Delimitation::Terminateur;
    Accumulateur acc(zone, capacite);
    for (;;) {
        const uint32_t restant = echeance.Restant();
        if (restant == 0) {
            ExpliquerDelai(ligne.explication, c, echeance, zone, capacite, acc.Total());
            return Faute::Delai;
        }
        // Silence framing: once some bytes came, Q= of quiet ends the
        // answer, when it fits in the time left.
        const bool silenceFinit = !terminateur && acc.Total() > 0 && c.silenceMs < restant;
        size_t lus = 0;
        Faute f =
            LireLigne(ligne, acc.Cible(), acc.Place(), silenceFinit ? c.silenceMs : restant, &lus);
        if (f == Faute::Delai && silenceFinit)
            break;
        // The time is up, or the line ended or was reset: whatever came,
        // that is no end of an answer.
        if (f != Faute::Aucune) {
            if (f == Faute::Delai)
                ExpliquerDelai(ligne.explication, c, echeance, zone, capacite, acc.Total());
            else
                CompleterReception(ligne.explication, f, zone,
                                   acc.Total() < capacite ? acc.Total() : capacite, acc.Total());
            return f;
        }
        if (acc.Prendre(lus, terminateur, c.terminateur))
            break;
    }
    *longueur = acc.Total();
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

Faute RecevoirReponse(Poignee &ligne, const Cadrage &cadrage, const Echeance &echeance,
                      uint8_t *zone, uint32_t capacite, uint32_t *longueur)
{
    *longueur = 0;
    if (cadrage.delimitation == Delimitation::Longueur)
        return RecevoirLongueur(ligne, cadrage, echeance, zone, capacite, longueur);
    return RecevoirFlux(ligne, cadrage, echeance, zone, capacite, longueur);
}

}  // namespace pilote_reel
