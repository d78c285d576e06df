#include "frame/etat.h"

#include <new>

namespace mirdo {

EtatGestionnaire etat;

void ReinitialiserEtat()
{
    etat.~EtatGestionnaire();
    new (&etat) EtatGestionnaire();
}

}  // namespace mirdo
