#include "mirdo/rendu/octets_texte.h"

namespace mirdo::outils {
namespace {

const char CHIFFRES[] = "0123456789abcdef";

int ValeurChiffre(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool LireHex(const std::string &texte, Octets &octets)
{
    octets.clear();
    if (texte.empty() || texte.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < texte.size(); i += 2) {
        const int fort = ValeurChiffre(texte[i]);
        const int faible = ValeurChiffre(texte[i + 1]);
        if (fort < 0 || faible < 0) {
            octets.clear();
            return false;
        }
        octets.push_back(static_cast<uint8_t>(fort * 16 + faible));
    }
    return true;
}

std::string EnHex(const Octets &octets)
{
    std::string texte;
    for (uint8_t octet : octets) {
        if (!texte.empty())
            texte += ' ';
        texte += CHIFFRES[octet >> 4];
        texte += CHIFFRES[octet & 0xF];
    }
    return texte;
}

std::string EnAscii(const Octets &octets)
{
    std::string texte;
    for (uint8_t octet : octets)
        texte += octet >= 0x20 && octet < 0x7F ? static_cast<char>(octet) : '.';
    return texte;
}

std::string HexEtAscii(const Octets &octets, size_t largeurHex)
{
    if (octets.empty())
        return "(no byte)";
    std::string hex = EnHex(octets);
    if (hex.size() < largeurHex)
        hex.resize(largeurHex, ' ');
    return hex + "  |" + EnAscii(octets) + "|";
}

}  // namespace mirdo::outils
