// What the common code of this folder takes from each driver built on it
// (pilotes/tcp/, pilotes/serie/), from that driver's own folder, which its
// CMakeLists.txt puts on the include path before this one. A driver for
// another kind of line gives the same three things:
//
//   destination.h  where a channel's readers are, and what differs in the
//                  line's use:
//                    struct Destination (plain data, a fixed size);
//                    LIGNES_PAR_CANAL (1: the PADs share one line; 256: one
//                      line per PAD, its index the PAD number);
//                    LIGNE_GARDEE_APRES_DELAI (false: a timeout closes the
//                      line; true: it is kept and left to fall quiet);
//                    LireDestination (the first tokens of the text),
//                    LireOptionDestination (a token of its own after them),
//                    AvecAdresse (whether the PAD number goes before each
//                      message);
//                    REGLAGES_CONNUS and ExpliquerMotPropre (what a reason
//                      for a token no setting reads says of it);
//   identite.h     NOM_PILOTE and VERSION_PILOTE for ProIdentify,
//                  BASE_STATUTS, to which each Faute's number is added, and
//                  PREFIXE_STATUTS, which the statuses' names start with;
//   posix/*.cpp, win32/*.cpp
//                  the four functions of ligne.h for its kind of line.
#ifndef PILOTE_COMMUN_PROPRE_AU_PILOTE_H
#define PILOTE_COMMUN_PROPRE_AU_PILOTE_H

#include "destination.h"
#include "identite.h"

#endif
