/* A driver's nine entry points, checked by the driver header's own macro:
 * compiled by tests/installation/entetes.cmake as C89, C11 and C++98/C++17. */
#include "mirdo_pilote.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stub entry points that reach no device: each answers 0 or a number made from its arguments, and
   only ProIdentify and ProExchange write through a pointer, so what counts is their signatures,
   which the macro at the end checks during compilation. */
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProIdentify(uint8_t *zone)
{
    zone[MIRDO_POSITION_VERSION] = 'E';
    return 0;
}
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProInit(uint32_t p, const char *c, uint32_t r)
{
    /* Every parameter is used, the pointer as 0 or 1, and the cast keeps the low 16 bits: p = 2, r
       = 3 and a non-null c give 6. */
    return (uint16_t)(p + r + (c != 0));
}
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProTermin(void)
{
    return 0;
}
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProGetStatus(void)
{
    return 0;
}
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProConnect(uint32_t t, uint32_t i, const char *c)
{
    return (uint16_t)(t + i + (c != 0));
}
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProDisconnect(uint32_t t, uint32_t i)
{
    return (uint16_t)(t + i);
}
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProSetExclusivity(uint32_t t, uint32_t i, uint32_t p)
{
    return (uint16_t)(t + i + p);
}
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProReleaseExclusivity(uint32_t t, uint32_t i, uint32_t p)
{
    return (uint16_t)(t + i + p);
}
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProExchange(uint32_t t, uint32_t i, uint32_t p,
                                                      uint32_t parametre, void *message,
                                                      uint32_t lgMessage, void *reponse,
                                                      uint32_t *lgReponse)
{
    *lgReponse = 0;
    /* Compares the two addresses, not the bytes they point to. */
    return (uint16_t)(t + i + p + parametre + lgMessage + (message != reponse));
}

#ifdef __cplusplus
}
#endif

/* A parameter type changed above, such as lgMessage passed by pointer, should stop the build here. */
MIRDO_VERIFIER_POINTS()
