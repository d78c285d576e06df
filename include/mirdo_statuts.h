/* MIRDOW32 status codes.
 *
 * Every call of the library answers one 16-bit unsigned value of this table,
 * 0 meaning success. A value that is not listed here is a protocol driver's own
 * status, passed back unchanged. The codes below 0x8000 are single bits, but no
 * call ever combines two of them. The codes from 0x8000 up are negative where a
 * caller reads the status as a signed 16-bit number (Delphi's SmallInt, Visual
 * Basic's Integer): read it as unsigned.
 *
 * Valid C89 and C++98.
 */
#ifndef MIRDO_STATUTS_H
#define MIRDO_STATUTS_H

#include "mirdo_types.h"

#define CR_OK                    ((uint16_t)0x0000)
#define CR_ECHEC                 ((uint16_t)0x0001)
#define CR_RESSOURCES            ((uint16_t)0x0002)
#define CR_CONFLIT_EXCLUSIVITE   ((uint16_t)0x0004)
#define CR_EXCLUSIVITE_INVALIDE  ((uint16_t)0x0008)
#define CR_TAILLE                ((uint16_t)0x0010)
#define CR_AUCUNE_DONNEE         ((uint16_t)0x0020)
#define CR_CANAL_HORS_SERVICE    ((uint16_t)0x0200)
#define CR_SESSION_DEJA_OUVERTE  ((uint16_t)0x0800)
#define CR_SESSION_INCONNUE      ((uint16_t)0x1000)
#define CR_LECTEUR_INCONNU       ((uint16_t)0x2000)
#define CR_PARAMETRE_INVALIDE    ((uint16_t)0x4000)
#define CR_CONFIG_ABSENTE        ((uint16_t)0x8001)
#define CR_CONFIG_NOMBRE         ((uint16_t)0x8003)
#define CR_CONFIG_PROTOCOLE      ((uint16_t)0x8004)
#define CR_PROTOCOLE_INVALIDE    ((uint16_t)0x8005)
#define CR_PILOTE_NON_CHARGE     ((uint16_t)0x8006)
#define CR_CONFIG_CANAL          ((uint16_t)0x8007)
#define CR_CARACTERISTIQUES      ((uint16_t)0x8008)
#define CR_PILOTE_NON_INITIALISE ((uint16_t)0x8009)
#define CR_CONNEXION_REFUSEE     ((uint16_t)0x800C)
#define CR_CONFIG_NBCANAUX       ((uint16_t)0x800D)
#define CR_CONFIG_PAD            ((uint16_t)0x800F)
#define CR_CONFIG_LAD            ((uint16_t)0x8010)
#define CR_CONFIG_NOM            ((uint16_t)0x8011)
#define CR_PILOTE_INCOMPLET      ((uint16_t)0x8014)

/* Every status with its name and meaning, as X(value, "name", "meaning"),
 * for tools and tests; a C89 program builds its own table from it:
 *
 *   #define LIGNE(valeur, nom, signification) {valeur, nom, signification},
 *   static const MirdoDescriptionStatut statuts[] = {MIRDO_TABLE_STATUTS(LIGNE)};
 */
#define MIRDO_TABLE_STATUTS(X)                                                                \
    X(0x0000, "CR_OK", "success")                                                             \
    X(0x0001, "CR_ECHEC", "general or internal failure")                                      \
    X(0x0002, "CR_RESSOURCES", "resources exhausted")                                         \
    X(0x0004, "CR_CONFLIT_EXCLUSIVITE", "the request conflicts with an exclusivity in force") \
    X(0x0008, "CR_EXCLUSIVITE_INVALIDE",                                                      \
      "the caller's own exclusivity does not allow the request")                              \
    X(0x0010, "CR_TAILLE", "a length is wrong")                                               \
    X(0x0020, "CR_AUCUNE_DONNEE", "nothing to hand back")                                     \
    X(0x0200, "CR_CANAL_HORS_SERVICE", "channel out of service")                              \
    X(0x0800, "CR_SESSION_DEJA_OUVERTE", "session already open")                              \
    X(0x1000, "CR_SESSION_INCONNUE", "no such session or exclusivity number")                 \
    X(0x2000, "CR_LECTEUR_INCONNU", "reader name not configured")                             \
    X(0x4000, "CR_PARAMETRE_INVALIDE", "bad argument")                                        \
    X(0x8001, "CR_CONFIG_ABSENTE", "configuration file missing")                              \
    X(0x8003, "CR_CONFIG_NOMBRE",                                                             \
      "a count in the configuration is out of range, or a configured node cannot be created") \
    X(0x8004, "CR_CONFIG_PROTOCOLE", "a channel has no Protocole key")                        \
    X(0x8005, "CR_PROTOCOLE_INVALIDE", "protocol number out of range or unreadable")          \
    X(0x8006, "CR_PILOTE_NON_CHARGE", "the channel's driver library is not loaded")           \
    X(0x8007, "CR_CONFIG_CANAL", "a channel's definition is incomplete or inconsistent")      \
    X(0x8008, "CR_CARACTERISTIQUES", "the channel characteristics cannot be read")            \
    X(0x8009, "CR_PILOTE_NON_INITIALISE", "the driver is loaded but not initialised")         \
    X(0x800C, "CR_CONNEXION_REFUSEE", "the driver refused the connection")                    \
    X(0x800D, "CR_CONFIG_NBCANAUX", "section CONFIG has no NbCanaux key")                     \
    X(0x800F, "CR_CONFIG_PAD", "a PAD number is missing or out of range")                     \
    X(0x8010, "CR_CONFIG_LAD", "a LAD number is missing or out of range")                     \
    X(0x8011, "CR_CONFIG_NOM", "a LAD name or alias is empty or longer than 8 characters")    \
    X(0x8014, "CR_PILOTE_INCOMPLET", "a driver library lacks one of the nine entry points")

typedef struct MirdoDescriptionStatut {
    uint16_t valeur;
    const char *nom;
    const char *signification;
} MirdoDescriptionStatut;

/* Name and meaning of a status, for C99 and C++ callers (not exported by the
 * library: it is compiled into whoever includes this header). A value that
 * is not in the table is a driver's own status: the name is "PILOTE" and the
 * meaning says so. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define MIRDO_LIGNE_STATUT(valeur, nom, signification) {valeur, nom, signification},
static inline MirdoDescriptionStatut MirdoDecrireStatut(uint16_t valeur)
{
    static const MirdoDescriptionStatut table[] = {MIRDO_TABLE_STATUTS(MIRDO_LIGNE_STATUT)};
    unsigned i;
    MirdoDescriptionStatut pilote;
    for (i = 0; i < sizeof table / sizeof table[0]; ++i)
        if (table[i].valeur == valeur)
            return table[i];
    pilote.valeur = valeur;
    pilote.nom = "PILOTE";
    pilote.signification = "a protocol driver's own status, passed back unchanged";
    return pilote;
}
#undef MIRDO_LIGNE_STATUT
#endif

#endif
