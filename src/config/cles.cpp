// The sections and keys the library reads, and the comparisons the
// examination makes with them.
#include "config/cles.h"

#include <cstring>

#include "platform/lexique_ini.h"

namespace mirdo {

namespace {

struct CleConnue {
    GenreSection genre;
    const char *nom;
    uint8_t bits;  // 0 for a text
};

// Tcanal lands in an 8-bit field, Tconnexion and Protocole in 16-bit ones;
// the counts and numbers are checked by the loader on their 32-bit value.
const CleConnue CLES[] = {
    {GenreSection::Config, cle::NB_CANAUX, 32}, {GenreSection::Dir, cle::DIR_EXE, 0},
    {GenreSection::Canal, cle::TCANAL, 8},      {GenreSection::Canal, cle::INDEX, 0},
    {GenreSection::Canal, cle::TCONNEXION, 16}, {GenreSection::Canal, cle::PROTOCOLE, 16},
    {GenreSection::Canal, cle::NB_PAD, 32},     {GenreSection::Canal, cle::CARACTERISTIQUES, 0},
    {GenreSection::PAD, cle::PAD, 32},          {GenreSection::PAD, cle::NB_LAD, 32},
    {GenreSection::LAD, cle::LAD, 32},          {GenreSection::LAD, cle::NOM_LAD, 0},
    {GenreSection::LAD, cle::NB_ALIAS, 32},     {GenreSection::Protocole, cle::NOM_LIB, 0},
};

// `texte` begins with `prefixe` without regard to case: answers what
// follows, null when it does not.
const char *Apres(const char *texte, const char *prefixe)
{
    for (; *prefixe != '\0'; ++prefixe, ++texte)
        if (ini::Plier(*texte) != ini::Plier(*prefixe))
            return nullptr;
    return texte;
}

// A number as the loader writes it with %d: digits, no sign, no leading zero.
// Answers what follows, null when there is no such number.
const char *Numero(const char *texte, int32_t *valeur)
{
    if (*texte < '1' || *texte > '9')
        return nullptr;
    int64_t n = 0;
    for (; *texte >= '0' && *texte <= '9'; ++texte) {
        n = n * 10 + (*texte - '0');
        if (n > 99999)
            return nullptr;
    }
    *valeur = static_cast<int32_t>(n);
    return texte;
}

bool Egal(const char *a, const char *b)
{
    const char *fin = Apres(a, b);
    return fin != nullptr && *fin == '\0';
}

// The distance between two short names, letters compared without regard to
// case; anything above 2 answers 3.
int Distance(const char *a, const char *b)
{
    constexpr size_t MAX = 32;
    const size_t la = std::strlen(a), lb = std::strlen(b);
    if (la >= MAX || lb >= MAX || (la > lb ? la - lb : lb - la) > 2)
        return 3;
    int ligne[MAX + 1];
    for (size_t j = 0; j <= lb; ++j)
        ligne[j] = static_cast<int>(j);
    for (size_t i = 1; i <= la; ++i) {
        int diagonale = ligne[0];
        ligne[0] = static_cast<int>(i);
        for (size_t j = 1; j <= lb; ++j) {
            const int haut = ligne[j];
            const int cout = ini::Plier(a[i - 1]) == ini::Plier(b[j - 1]) ? 0 : 1;
            int d = diagonale + cout;
            d = ligne[j] + 1 < d ? ligne[j] + 1 : d;
            d = ligne[j - 1] + 1 < d ? ligne[j - 1] + 1 : d;
            ligne[j] = d;
            diagonale = haut;
        }
    }
    return ligne[lb] > 2 ? 3 : ligne[lb];
}

NomSection Canal(const char *reste, NomSection n)
{
    const char *suite = Numero(reste, &n.canal);
    n.genre = GenreSection::CanalMalNomme;
    if (suite == nullptr)
        return n;
    if (*suite == '\0') {
        n.genre = GenreSection::Canal;
        return n;
    }
    suite = Apres(suite, ".PAD");
    suite = suite != nullptr ? Numero(suite, &n.pad) : nullptr;
    if (suite == nullptr)
        return n;
    if (*suite == '\0') {
        n.genre = GenreSection::PAD;
        return n;
    }
    suite = Apres(suite, ".LAD");
    suite = suite != nullptr ? Numero(suite, &n.lad) : nullptr;
    if (suite != nullptr && *suite == '\0')
        n.genre = GenreSection::LAD;
    return n;
}

}  // namespace

NomSection AnalyserSection(const char *nom)
{
    NomSection n{GenreSection::Autre, 0, 0, 0, 0};
    if (Egal(nom, cle::CONFIG))
        n.genre = GenreSection::Config;
    else if (Egal(nom, cle::DIR))
        n.genre = GenreSection::Dir;
    else if (const char *reste = Apres(nom, "Canal"))
        return Canal(reste, n);
    else if (const char *numero = Apres(nom, "Protocole")) {
        const char *fin = Numero(numero, &n.protocole);
        if (fin != nullptr && *fin == '\0')
            n.genre = GenreSection::Protocole;
        else if (Egal(numero, "0"))
            n.genre = GenreSection::Protocole;
    }
    return n;
}

bool CleLue(GenreSection genre, const char *nom, uint8_t *bits, int32_t *alias)
{
    *bits = 0;
    *alias = 0;
    if (genre == GenreSection::LAD) {
        const char *numero = Apres(nom, cle::NOM_ALIAS);
        const char *fin = numero != nullptr ? Numero(numero, alias) : nullptr;
        if (fin != nullptr && *fin == '\0')
            return true;
        *alias = 0;
    }
    for (const CleConnue &c : CLES)
        if (c.genre == genre && Egal(nom, c.nom)) {
            *bits = c.bits;
            return true;
        }
    return false;
}

const char *CleVoisine(GenreSection genre, const char *nom)
{
    const char *voisine = nullptr;
    int meilleure = 3;
    for (const CleConnue &c : CLES) {
        const int d = c.genre == genre ? Distance(nom, c.nom) : 3;
        if (d < meilleure) {
            meilleure = d;
            voisine = c.nom;
        }
    }
    if (genre == GenreSection::LAD && voisine == nullptr && Distance(nom, "NomAlias1") <= 2)
        voisine = "NomAlias1";
    return voisine;
}

bool SectionDuPilote(GenreSection genre)
{
    return genre == GenreSection::Autre || genre == GenreSection::Protocole;
}

}  // namespace mirdo
