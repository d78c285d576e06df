// The trees as JSON, for scripts. The shape is described in FORMAT_TRACE.md
// and only ever grows: members are added, never renamed or removed.
#ifndef MIRDO_OUTILS_RENDU_JSON_H
#define MIRDO_OUTILS_RENDU_JSON_H

#include <string>

#include "mirdo/rendu/modele_trace.h"

namespace mirdo::outils {

// Version of the shape, written at the head of every output.
constexpr int VERSION_FORMAT_JSON = 1;

// Both trees as one JSON object, ended by a newline.
std::string RendreJson(const Arbres &arbres);

// One record alone, with its kind and without children, ended by a newline.
std::string RendreJson(const Enregistrement &enregistrement);

}  // namespace mirdo::outils

#endif
