/*
 * Turns a channel's characteristics text into settings. LireCaracteristiques resets the settings,
 * cuts the text into tokens, lets the driver's LireDestination read from the first one, then
 * offers each token left to the shared framing options and, if they don't know it, to the driver's
 * own. The first token that is refused or unknown ends the reading with false and a reason. The
 * settings may be half filled by then, so they count only after true. The tokens point into the
 * caller's text, which must outlive them.
 */
#include "caracteristiques.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "partie.h"

namespace pilote_reel {
namespace {

// Time values stop at one minute: a longer wait is a mistake in the text.
constexpr uint32_t DELAI_MAX_MS = 60000;

// The digit's value, 0 to 15, or -1 for any other character: 'd' becomes 'D', then 13.
int ValeurHexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // toupper is undefined for a negative char, hence the pass through unsigned char.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Exactly two hex digits.
bool LireOctet(std::string_view texte, uint8_t *octet)
{
    // The size is tested first, so both indexes exist. "0D" gives 0 * 16 + 13 = 13.
    if (texte.size() != 2 || ValeurHexa(texte[0]) < 0 || ValeurHexa(texte[1]) < 0)
        return false;
    *octet = static_cast<uint8_t>(ValeurHexa(texte[0]) * 16 + ValeurHexa(texte[1]));
    return true;
}

// `cle` must already be FIN or LG: whatever is not FIN is read as LG. `mot`, the whole token,
// serves only the reasons.
bool LireDelimitation(std::string_view mot, std::string_view cle, std::string_view valeur,
                      Cadrage *c, Explication *e)
{
    // One delimitation per text: FIN= and LG= together are refused.
    if (c->delimitation != Delimitation::Silence) {
        Expliquer(e, "\"%.*s\": one framing per text, FIN= or LG=", PILOTE_MOT(mot));
        return false;
    }
    if (MemeNom(cle, "FIN")) {
        c->delimitation = Delimitation::Terminateur;
        if (LireOctet(valeur, &c->terminateur))
            return true;
        Expliquer(e, "\"%.*s\": FIN= takes two hex digits, the byte that ends an answer (FIN=0D)",
                  PILOTE_MOT(mot));
        return false;
    }
    // Whole-text comparison, so "01" and an empty value are refused and the digit subtraction
    // below can give only 1 or 2.
    if (valeur != "1" && valeur != "2") {
        Expliquer(e, "\"%.*s\": LG= is 1 or 2, the bytes of the length in front", PILOTE_MOT(mot));
        return false;
    }
    c->delimitation = Delimitation::Longueur;
    c->octetsLongueur = static_cast<uint8_t>(valeur[0] - '0');
    return true;
}

}  // namespace

bool MemeNom(std::string_view a, const char *b)
{
    size_t n = std::strlen(b);
    // Equal lengths keep a[i] inside the view, which has no terminator, and stop "FI" from
    // matching "FIN".
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// `*valeur` is written only on success; a refused text leaves it as it was.
bool LireDecimal(std::string_view texte, uint32_t max, uint32_t *valeur)
{
    // Nine digits reach 999999999 at most, which fits 32 bits, so the sum below cannot overflow
    // before it is compared with `max`.
    if (texte.empty() || texte.size() > 9)
        return false;
    uint32_t n = 0;
    for (char c : texte) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    if (n > max)
        return false;
    *valeur = n;
    return true;
}

// A null text is a valid text with no tokens. `debut` is the start of the token being read, null
// between tokens.
bool DecouperMots(const char *texte, Mots *mots, Explication *e)
{
    mots->nombre = 0;
    if (texte == nullptr)
        return true;
    const char *fin = std::find(texte, texte + MIRDO_TAILLE_CARACTERISTIQUES, '\0');
    const char *debut = nullptr;
    for (const char *p = texte; p != fin; ++p) {
        // Compared as unsigned, so that bytes from 0x80 up are not taken for control characters
        // where char is signed.
        if (static_cast<unsigned char>(*p) < ' ') {
            Expliquer(e,
                      "a control character (0x%02X) at byte %u: settings are separated by spaces",
                      static_cast<unsigned char>(*p), static_cast<unsigned>(p - texte + 1));
            return false;
        }
        if (*p != ' ') {
            if (debut == nullptr)
                debut = p;
            continue;
        }
        // Nothing is stored for repeated spaces. Two tokens need a space between them, so 30 bytes
        // hold at most 15, which is Mots::MAX: no bound check is needed here.
        if (debut != nullptr)
            mots->mot[mots->nombre++] = std::string_view(debut, static_cast<size_t>(p - debut));
        debut = nullptr;
    }
    // The last token has no space after it to close it.
    if (debut != nullptr)
        mots->mot[mots->nombre++] = std::string_view(debut, static_cast<size_t>(fin - debut));
    return true;
}

bool LireOptionCadrage(std::string_view mot, Cadrage *cadrage, bool *connu, Explication *e)
{
    *connu = false;
    size_t egal = mot.find('=');
    // Without '=' the token is not a shared option, which is no error: `*connu` stays false and
    // the caller tries the driver's options.
    if (egal == std::string_view::npos)
        return true;
    const std::string_view cle = Partie(mot, 0, egal);
    const std::string_view valeur = Partie(mot, egal + 1);
    if (MemeNom(cle, "FIN") || MemeNom(cle, "LG")) {
        *connu = true;
        return LireDelimitation(mot, cle, valeur, cadrage, e);
    }
    if (MemeNom(cle, "Q") || MemeNom(cle, "T")) {
        *connu = true;
        // A repeated Q= or T= replaces the earlier value, unlike FIN= and LG=: "Q=5 Q=10" leaves
        // 10.
        uint32_t *cible = MemeNom(cle, "Q") ? &cadrage->silenceMs : &cadrage->delaiMs;
        // T=0 would make every exchange fail: refused with the text.
        if (LireDecimal(valeur, DELAI_MAX_MS, cible) && *cible > 0)
            return true;
        Expliquer(e, "\"%.*s\": %.*s= is 1 to %u milliseconds", PILOTE_MOT(mot), PILOTE_MOT(cle),
                  static_cast<unsigned>(DELAI_MAX_MS));
        return false;
    }
    return true;
}

bool LireCaracteristiques(const char *texte, Reglages *reglages, Explication *e)
{
    *reglages = Reglages{};
    Mots mots;
    if (!DecouperMots(texte, &mots, e))
        return false;
    size_t suivant = 0;
    if (!LireDestination(mots, &suivant, &reglages->destination, e))
        return false;
    for (size_t i = suivant; i < mots.nombre; ++i) {
        bool connu = false;
        if (!LireOptionCadrage(mots.mot[i], &reglages->cadrage, &connu, e))
            return false;
        // The driver's options are asked only about a token the shared ones did not recognise.
        if (connu || LireOptionDestination(mots.mot[i], &reglages->destination))
            continue;
        Expliquer(e, "\"%.*s\": not a setting of this driver (%s)", PILOTE_MOT(mots.mot[i]),
                  REGLAGES_CONNUS);
        ExpliquerMotPropre(mots.mot[i], e);
        return false;
    }
    return true;
}

}  // namespace pilote_reel
