// Bounded texts: copies and appends that never pass their area, and the
// decimal conversion the configuration's numbers use.
#ifndef MIRDO_FRAME_TEXTE_H
#define MIRDO_FRAME_TEXTE_H

#include <cstddef>
#include <cstdint>

namespace mirdo {

// Bounded text copy: copies `source` with its terminator into `destination`
// of `taille` bytes. Answers false, leaving an empty text, when it does not fit.
bool CopierTexte(char *destination, uint32_t taille, const char *source);

// Appends `source` to the text in `destination` of `taille` bytes. Answers
// false, changing nothing, when the result would not fit.
bool AjouterTexte(char *destination, uint32_t taille, const char *source);

// The length of a caller's text read at most `maximum` bytes far: its length
// when it ends before, else `maximum`. A text longer than its limit is
// measured with limit + 1, so that an unterminated one at the end of the
// caller's readable memory is never read past.
size_t LongueurBornee(const char *texte, size_t maximum);

// The standard decimal conversion of a text (leading white space, an optional
// sign, the digits up to the first other character; 0 without digits),
// wrapped to 32 bits.
uint32_t ConvertirDecimal(const char *texte);

}  // namespace mirdo

#endif
