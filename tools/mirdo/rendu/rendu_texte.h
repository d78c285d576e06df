// The trees as indented text, for a person at a terminal.
#ifndef MIRDO_OUTILS_RENDU_TEXTE_H
#define MIRDO_OUTILS_RENDU_TEXTE_H

#include <string>
#include <string_view>

#include "mirdo/rendu/modele_trace.h"

namespace mirdo::outils {

// Bytes as they can be shown: printable ASCII as it is, backslash and double
// quote behind a backslash, any other byte as \xNN.
std::string EchapperTexte(std::string_view octets);

// Both trees, each under its heading, two spaces of indent per level.
std::string RendreTexte(const Arbres &arbres);

// The line of one record alone, without indent and without its children.
std::string LigneTexte(const Enregistrement &enregistrement);

}  // namespace mirdo::outils

#endif
