#include "store/annexes.h"

namespace mirdo {

AnnexesMagasin annexes;

void ReinitialiserAnnexes()
{
    annexes = AnnexesMagasin{};
}

}  // namespace mirdo
