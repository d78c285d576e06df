// The warnings of an examination: what the library accepts in a file but
// will not do as the file seems to say.
#ifndef MIRDO_CONFIG_AVERTISSEMENTS_H
#define MIRDO_CONFIG_AVERTISSEMENTS_H

#include "frame/rapport_examen.h"

namespace mirdo {

// Compares the file at etat.cheminConfig, line by line as the library's
// lexer takes it (config/lignes_ini.h), with what the loader reads of it (the
// keys of config/cles.h, the counts and values as the loader reads them), and
// reports each key or section the library never reads, each repeated one,
// each number that does not fit its field or is not all read, each value cut
// short or holding a ';'. With `charge` (the load succeeded, its tree and
// name index still in place), also each LAD name that the library's own
// search resolves to another LAD. A file it cannot look through is reported
// as such (NonExamine). Busy mark free.
void SignalerAvertissements(RapportExamen &rapport, bool charge);

}  // namespace mirdo

#endif
