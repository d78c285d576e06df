/*
 * Both writers measure first and write only what fits whole, terminator included; nothing here
 * allocates or keeps state.
 */
#include "frame/texte.h"

#include <cstring>

namespace mirdo {

bool CopierTexte(char *destination, uint32_t taille, const char *source)
{
    size_t longueur = std::strlen(source);
    // Equality fails too, since the terminator needs a byte: 4 characters fit in 5 bytes, not in
    // 4.
    if (longueur >= taille) {
        if (taille > 0)
            destination[0] = '\0';
        return false;
    }
    std::memcpy(destination, source, longueur + 1);
    return true;
}

bool AjouterTexte(char *destination, uint32_t taille, const char *source)
{
    size_t present = std::strlen(destination);
    size_t ajout = std::strlen(source);
    if (present + ajout >= taille)
        return false;
    std::memcpy(destination + present, source, ajout + 1);
    return true;
}

size_t LongueurBornee(const char *texte, size_t maximum)
{
    size_t longueur = 0;
    // The bound is tested first, so texte[maximum] is never read.
    while (longueur < maximum && texte[longueur] != '\0')
        ++longueur;
    return longueur;
}

uint32_t ConvertirDecimal(const char *texte)
{
    while (*texte == ' ' || (*texte >= '\t' && *texte <= '\r'))
        ++texte;
    bool negatif = false;
    if (*texte == '+' || *texte == '-')
        negatif = *texte++ == '-';
    uint32_t valeur = 0;
    for (; *texte >= '0' && *texte <= '9'; ++texte)
        valeur = valeur * 10u + static_cast<uint32_t>(*texte - '0');
    // Unsigned arithmetic makes the wrap well defined: "-1" gives 4294967295, and "4294967297"
    // gives 1.
    return negatif ? 0u - valeur : valeur;
}

}  // namespace mirdo
