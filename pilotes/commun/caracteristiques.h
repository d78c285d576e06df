// A channel's characteristics text: the destination first (the driver's own
// tokens, destination.h), then the options both drivers share. Nothing here
// allocates: the tokens are views into the caller's 30 bytes, read during
// ProConnect only.
#ifndef PILOTE_COMMUN_CARACTERISTIQUES_H
#define PILOTE_COMMUN_CARACTERISTIQUES_H

#include <cstddef>
#include <string_view>

#include "cadrage.h"
#include "explication.h"
#include "propre_au_pilote.h"
#include "mirdo_pilote.h"

namespace pilote_reel {

struct Reglages {
    Destination destination;
    Cadrage cadrage;
};

// The tokens of a text: at most one for every two of its bytes.
struct Mots {
    static constexpr size_t MAX = (MIRDO_TAILLE_CARACTERISTIQUES + 1) / 2;
    std::string_view mot[MAX];
    size_t nombre = 0;
};

// The tokens of the text: at most 30 bytes, cut at the first zero, split
// at spaces. False for a character below the space (a tab, a control).
// Each function that answers false says why in `e` (when not null).
bool DecouperMots(const char *texte, Mots *mots, Explication *e = nullptr);

// Options: FIN=hh, LG=1|2, Q=ms, T=ms (names in either case). False for a
// value out of range; `*connu` false when the token is none of them.
bool LireOptionCadrage(std::string_view mot, Cadrage *cadrage, bool *connu,
                       Explication *e = nullptr);

// The whole text; false, with why in `e`, when the driver cannot use it.
bool LireCaracteristiques(const char *texte, Reglages *reglages, Explication *e = nullptr);

// A token as a reason quotes it: at most the 30 bytes it can have.
#define PILOTE_MOT(mot) static_cast<int>((mot).size()), (mot).data()

// A decimal number of at most 9 digits, no sign; false otherwise or above `max`.
bool LireDecimal(std::string_view texte, uint32_t max, uint32_t *valeur);
// The same name in either case.
bool MemeNom(std::string_view a, const char *b);

}  // namespace pilote_reel

#endif
