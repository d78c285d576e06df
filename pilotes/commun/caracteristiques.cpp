#include "caracteristiques.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace pilote_reel {
namespace {

// Time values stop at one minute: a longer wait is a mistake in the text.
constexpr uint32_t DELAI_MAX_MS = 60000;

int ValeurHexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Exactly two hex digits.
bool LireOctet(std::string_view texte, uint8_t *octet)
{
    if (texte.size() != 2 || ValeurHexa(texte[0]) < 0 || ValeurHexa(texte[1]) < 0)
        return false;
    *octet = static_cast<uint8_t>(ValeurHexa(texte[0]) * 16 + ValeurHexa(texte[1]));
    return true;
}

bool LireDelimitation(std::string_view cle, std::string_view valeur, Cadrage *c)
{
    // One delimitation per text: FIN= and LG= together are refused.
    if (c->delimitation != Delimitation::Silence)
        return false;
    if (MemeNom(cle, "FIN")) {
        c->delimitation = Delimitation::Terminateur;
        return LireOctet(valeur, &c->terminateur);
    }
    if (valeur != "1" && valeur != "2")
        return false;
    c->delimitation = Delimitation::Longueur;
    c->octetsLongueur = static_cast<uint8_t>(valeur[0] - '0');
    return true;
}

}  // namespace

bool MemeNom(std::string_view a, const char *b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool LireDecimal(std::string_view texte, uint32_t max, uint32_t *valeur)
{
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

bool DecouperMots(const char *texte, Mots *mots)
{
    mots->nombre = 0;
    if (texte == nullptr)
        return true;
    const char *fin = std::find(texte, texte + MIRDO_TAILLE_CARACTERISTIQUES, '\0');
    const char *debut = nullptr;
    for (const char *p = texte; p != fin; ++p) {
        if (static_cast<unsigned char>(*p) < ' ')
            return false;
        if (*p != ' ') {
            if (debut == nullptr)
                debut = p;
            continue;
        }
        if (debut != nullptr)
            mots->mot[mots->nombre++] = std::string_view(debut, static_cast<size_t>(p - debut));
        debut = nullptr;
    }
    if (debut != nullptr)
        mots->mot[mots->nombre++] = std::string_view(debut, static_cast<size_t>(fin - debut));
    return true;
}

bool LireOptionCadrage(std::string_view mot, Cadrage *cadrage, bool *connu)
{
    *connu = false;
    size_t egal = mot.find('=');
    if (egal == std::string_view::npos)
        return true;
    const std::string_view cle = mot.substr(0, egal);
    const std::string_view valeur = mot.substr(egal + 1);
    if (MemeNom(cle, "FIN") || MemeNom(cle, "LG")) {
        *connu = true;
        return LireDelimitation(cle, valeur, cadrage);
    }
    if (MemeNom(cle, "Q") || MemeNom(cle, "T")) {
        *connu = true;
        uint32_t *cible = MemeNom(cle, "Q") ? &cadrage->silenceMs : &cadrage->delaiMs;
        // T=0 would make every exchange fail: refused with the text.
        return LireDecimal(valeur, DELAI_MAX_MS, cible) && *cible > 0;
    }
    return true;
}

bool LireCaracteristiques(const char *texte, Reglages *reglages)
{
    *reglages = Reglages{};
    Mots mots;
    if (!DecouperMots(texte, &mots))
        return false;
    size_t suivant = 0;
    if (!LireDestination(mots, &suivant, &reglages->destination))
        return false;
    for (size_t i = suivant; i < mots.nombre; ++i) {
        bool connu = false;
        if (!LireOptionCadrage(mots.mot[i], &reglages->cadrage, &connu))
            return false;
        if (!connu && !LireOptionDestination(mots.mot[i], &reglages->destination))
            return false;
    }
    return true;
}

}  // namespace pilote_reel
