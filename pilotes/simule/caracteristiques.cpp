#include "caracteristiques.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "mirdo_pilote.h"
#include "partie.h"
#include "pilote_simule.h"

namespace pilote_simule {
namespace {

int ValeurChiffre(char c, uint32_t base)
{
    int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                        : -1;
    return v >= 0 && static_cast<uint32_t>(v) < base ? v : -1;
}

// Decimal, or hexadecimal after 0x; at most `max`.
bool LireNombre(std::string_view texte, uint32_t max, uint32_t *nombre)
{
    bool hexa = texte.size() > 2 && texte[0] == '0' && texte[1] == 'X';
    uint32_t base = hexa ? 16 : 10;
    std::string_view chiffres = hexa ? pilote_reel::Partie(texte, 2) : texte;
    if (chiffres.empty())
        return false;
    uint32_t n = 0;
    for (char c : chiffres) {
        int v = ValeurChiffre(c, base);
        if (v < 0 || n > (max - static_cast<uint32_t>(v)) / base)
            return false;
        n = n * base + static_cast<uint32_t>(v);
    }
    *nombre = n;
    return true;
}

bool LireMode(std::string_view valeur, Reglages *reglages)
{
    if (valeur == "ECHO")
        reglages->mode = Mode::Echo;
    else if (valeur == "CMD")
        reglages->mode = Mode::Commandes;
    else
        return false;
    return true;
}

bool LireRefus(std::string_view valeur, Reglages *reglages)
{
    uint32_t commande;
    if (!LireNombre(valeur, 0xFF, &commande))
        return false;
    reglages->refusActif = true;
    reglages->commandeRefusee = static_cast<uint8_t>(commande);
    return true;
}

bool LireMot(std::string_view mot, Reglages *reglages)
{
    size_t egal = mot.find('=');
    if (egal == std::string_view::npos)
        return false;
    std::string_view cle = pilote_reel::Partie(mot, 0, egal);
    std::string_view valeur = pilote_reel::Partie(mot, egal + 1);
    if (cle == "MODE")
        return LireMode(valeur, reglages);
    if (cle == "LAT")
        return LireNombre(valeur, SIMULE_LATENCE_MAX, &reglages->latenceMs);
    if (cle == "REF")
        return LireRefus(valeur, reglages);
    return false;
}

}  // namespace

bool LireCaracteristiques(const char *texte, Reglages *reglages)
{
    *reglages = Reglages{};
    if (texte == nullptr)
        return true;
    // An upper-case copy of the 30 bytes, on the stack: nothing allocated.
    char tout[MIRDO_TAILLE_CARACTERISTIQUES];
    const char *fin = std::find(texte, texte + MIRDO_TAILLE_CARACTERISTIQUES, '\0');
    const size_t taille = static_cast<size_t>(fin - texte);
    for (size_t i = 0; i < taille; ++i)
        tout[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(texte[i])));
    const std::string_view mots(tout, taille);
    size_t debut = 0;
    while ((debut = mots.find_first_not_of(' ', debut)) != std::string_view::npos) {
        size_t finMot = std::min(mots.find(' ', debut), mots.size());
        if (!LireMot(pilote_reel::Partie(mots, debut, finMot - debut), reglages))
            return false;
        debut = finMot;
    }
    return true;
}

}  // namespace pilote_simule
