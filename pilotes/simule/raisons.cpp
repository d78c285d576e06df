#include "raisons.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "caracteristiques.h"
#include "mirdo_pilote.h"
#include "pilote_simule.h"
#include "verrou.h"

namespace pilote_simule {
namespace {

constexpr int NB_CANAUX = 256;
constexpr size_t TAILLE_RAISON = 128;

struct Raison {
    bool presente;
    uint16_t cle;
    char texte[TAILLE_RAISON];
};

struct Table {
    pilote_reel::Verrou verrou;  // zero is unlocked: ready in the zeroed storage
    Raison raisons[NB_CANAUX];
    int suivante;  // the slot given when all are taken
};

// Built on first use in static storage and never destroyed, as the
// channels' table (canaux.cpp).
Table &LaTable()
{
    alignas(Table) static unsigned char stockage[sizeof(Table)];
    static Table *table = new (stockage) Table();
    return *table;
}

uint16_t Cle(uint32_t typeCanal, uint32_t numIndex)
{
    return static_cast<uint16_t>(((typeCanal & 0xFF) << 8) | (numIndex & 0xFF));
}

Raison *Place(Table &t, uint16_t cle, bool creer)
{
    Raison *libre = nullptr;
    for (Raison &r : t.raisons) {
        if (r.presente && r.cle == cle)
            return &r;
        if (!r.presente && libre == nullptr)
            libre = &r;
    }
    if (!creer)
        return nullptr;
    if (libre == nullptr) {
        libre = &t.raisons[t.suivante];
        t.suivante = (t.suivante + 1) % NB_CANAUX;
    }
    libre->presente = true;
    libre->cle = cle;
    return libre;
}

// Why one word of the text is not understood.
const char *Pourquoi(const char *mot)
{
    const char *egal = std::strchr(mot, '=');
    if (egal == nullptr)
        return "a setting is KEY=VALUE";
    const size_t n = static_cast<size_t>(egal - mot);
    auto cle = [&](const char *nom) {
        return n == std::strlen(nom) && std::equal(mot, egal, nom, [](char a, char b) {
                   return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b;
               });
    };
    if (cle("MODE"))
        return "MODE is ECHO or CMD";
    if (cle("LAT"))
        return "LAT is 0 to 60000 milliseconds, decimal or 0x hexadecimal";
    if (cle("REF"))
        return "REF is a byte, 0 to 255, decimal or 0x hexadecimal";
    return "not a key of this driver (MODE, LAT, REF)";
}

// A word as the reason shows it: a byte below the space (a tab) as \xNN,
// so that the reason stays one line.
struct Montre {
    char texte[4 * MIRDO_TAILLE_CARACTERISTIQUES + 1];
};

Montre Montrer(const char *mot)
{
    Montre m{};
    size_t n = 0;
    for (const char *c = mot; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) < ' ')
            n += static_cast<size_t>(std::snprintf(m.texte + n, sizeof m.texte - n, "\\x%02X",
                                                   static_cast<unsigned char>(*c)));
        else
            m.texte[n++] = *c;
    }
    m.texte[n] = '\0';
    return m;
}

}  // namespace

void NoterRaison(uint32_t typeCanal, uint32_t numIndex, const char *format, ...)
{
    char texte[TAILLE_RAISON];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(texte, sizeof texte, format, arguments);
    va_end(arguments);
    Table &t = LaTable();
    std::lock_guard<pilote_reel::Verrou> garde(t.verrou);
    std::memcpy(Place(t, Cle(typeCanal, numIndex), true)->texte, texte, sizeof texte);
}

bool LireRaison(uint32_t typeCanal, uint32_t numIndex, char *raison, size_t taille)
{
    if (raison == nullptr || taille == 0)
        return false;
    Table &t = LaTable();
    std::lock_guard<pilote_reel::Verrou> garde(t.verrou);
    const Raison *r = Place(t, Cle(typeCanal, numIndex), false);
    if (r == nullptr)
        return false;
    std::snprintf(raison, taille, "%s", r->texte);
    return true;
}

bool ExpliquerCaracteristiques(const char *texte, char *raison, size_t taille)
{
    Reglages reglages;
    if (LireCaracteristiques(texte, &reglages))
        return false;
    // The words as the driver reads them: up to the first zero byte or the
    // 30th byte, separated by spaces; the first one refused is told.
    char copie[MIRDO_TAILLE_CARACTERISTIQUES + 1] = {};
    if (texte != nullptr)
        std::memcpy(copie, texte,
                    std::find(texte, texte + MIRDO_TAILLE_CARACTERISTIQUES, '\0') - texte);
    for (char *mot = copie; *mot != '\0';) {
        char *fin = std::strchr(mot, ' ');
        if (fin != nullptr)
            *fin = '\0';
        char seul[MIRDO_TAILLE_CARACTERISTIQUES + 1];
        std::memset(seul, 0, sizeof seul);
        std::memcpy(seul, mot, std::strlen(mot));
        if (*mot != '\0' && !LireCaracteristiques(seul, &reglages)) {
            std::snprintf(raison, taille, "\"%s\": %s", Montrer(mot).texte, Pourquoi(mot));
            return true;
        }
        if (fin == nullptr)
            break;
        mot = fin + 1;
    }
    std::snprintf(raison, taille, "the text is not understood");
    return true;
}

}  // namespace pilote_simule
