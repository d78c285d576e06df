/* A driver whose ProExchange takes its length by pointer: the check of the
 * driver header must refuse it (tests/installation/entetes.cmake expects this
 * file not to compile wherever the check is made). */
#include "mirdo_pilote.h"

#ifdef __cplusplus
extern "C" {
#endif
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProExchange(uint32_t t, uint32_t i, uint32_t p,
                                                      uint32_t parametre, void *message,
                                                      uint32_t *lgMessage, void *reponse,
                                                      uint32_t *lgReponse)
{
    *lgReponse = *lgMessage;
    return (uint16_t)(t + i + p + parametre + (message != reponse));
}
#ifdef __cplusplus
}
#endif

MIRDO_VERIFIER_POINT(ProExchange)
