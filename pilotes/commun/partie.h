// A part of a text without std::string_view::substr's range check: that
// check's failure is an exception of the C++ runtime, which a C client that
// loads a driver at run time cannot carry. Every caller passes a start
// within the text; one past it gives an empty part.
#ifndef PILOTE_COMMUN_PARTIE_H
#define PILOTE_COMMUN_PARTIE_H

#include <cstddef>
#include <string_view>

namespace pilote_reel {

// The `n` characters of `texte` from `debut`, fewer at its end.
inline std::string_view Partie(std::string_view texte, size_t debut,
                               size_t n = std::string_view::npos)
{
    if (debut > texte.size())
        debut = texte.size();
    const size_t reste = texte.size() - debut;
    return std::string_view(texte.data() + debut, n < reste ? n : reste);
}

}  // namespace pilote_reel

#endif
