// The channel tree of an examined configuration, for Graphviz.
#ifndef MIRDO_OUTILS_RENDU_DOT_H
#define MIRDO_OUTILS_RENDU_DOT_H

#include <string>
#include <string_view>

#include "mirdo/verification/examen_configuration.h"

namespace mirdo::outils {

// A digraph of the channel tree: the file, its channels, PADs and LADs with
// their names.
std::string RendreDot(const Examen &examen);

// A text for a double-quoted DOT string: quote and backslash behind a
// backslash, any byte outside printable ASCII written out as \xNN.
std::string EchapperDot(std::string_view texte);

}  // namespace mirdo::outils

#endif
