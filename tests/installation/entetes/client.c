/* Every public header a client includes, used as a client uses it: compiled
 * by tests/installation/entetes.cmake as C89, C99 and C++98 with every
 * compiler at hand, Visual C++ 2008's mode included (no <stdint.h> there).
 * It includes nothing else, so that no system header is reachable. */
#include "mirdo.h"
#include "mirdo_enregistrements.h"
#include "mirdo_statuts.h"
#include "mirdo_types.h"

/* A client that looks the calls up at run time: each pointer type takes the
 * address of its declaration, which only the exact type allows. */
#define ADRESSE(nom) nom##_t adresse##nom = &nom;
MIRDO_APPELS(ADRESSE)

/* The status table, built as a C89 program builds it. */
#define LIGNE(valeur, nom, signification) {valeur, nom, signification},
static const MirdoDescriptionStatut statuts[] = {MIRDO_TABLE_STATUTS(LIGNE)};

/* Fixed widths, whatever header gave them. */
typedef char largeur8[sizeof(uint8_t) == 1 ? 1 : -1];
typedef char largeur16[sizeof(uint16_t) == 2 ? 1 : -1];
typedef char largeur32[sizeof(uint32_t) == 4 ? 1 : -1];
typedef char sansSigne[(uint16_t)-1 > 0 ? 1 : -1];

/* A session record's fields, read with the header's helpers. */
uint32_t LireSession(const uint8_t *enr, const char **nomLecteur)
{
    *nomLecteur = (const char *)enr + MIRDO_ENR_SESSION_NOM_LECTEUR;
    return MIRDO_LIRE16(enr, MIRDO_ENR_SESSION_NUM_SESSION) +
           MIRDO_LIRE32(enr, MIRDO_ENR_SESSION_H_CONTEXTE) +
           MIRDO_LIRE8(enr, MIRDO_ENR_CANAL_TYPE_CANAL) +
           (uint32_t)MIRDO_TAILLE_ENREGISTREMENT(MIRDO_GENRE_NOM);
}

const char *NomStatut(uint16_t valeur)
{
    unsigned i;
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
    if (MirdoDecrireStatut(valeur).valeur != valeur)
        return 0;
#endif
    for (i = 0; i < sizeof statuts / sizeof statuts[0]; ++i)
        if (statuts[i].valeur == valeur)
            return statuts[i].nom;
    return "PILOTE";
}
