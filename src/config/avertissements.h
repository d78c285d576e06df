// The warnings of an examination: what the library accepts in a file but
// will not do as the file seems to say.
#ifndef MIRDO_CONFIG_AVERTISSEMENTS_H
#define MIRDO_CONFIG_AVERTISSEMENTS_H

#include "frame/rapport_examen.h"

namespace mirdo {

// Compares the file at etat.cheminConfig, line by line, with what the
// loader reads of it (the keys of config/cles.h, the counts as the loader
// reads them), and reports each key or section the library never reads, each
// repeated one, each number that does not fit its field. With `charge` (the
// load succeeded, its tree still in place), also each LAD name that the
// library's own search resolves to another LAD. Busy mark free.
void SignalerAvertissements(RapportExamen &rapport, bool charge);

}  // namespace mirdo

#endif
