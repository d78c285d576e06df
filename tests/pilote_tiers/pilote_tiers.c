/* pilote_tiers: a driver as a third party writes one, from docs/pilotes.md
 * and mirdo_pilote.h alone, with the three entry points that say why. Its
 * readers answer every message with itself, except one starting with 'F',
 * which they refuse.
 *
 * Characteristics: empty, or words separated by spaces, each OUI or NON;
 * a NON anywhere makes ProConnect refuse the text (TIERS_REFUS).
 * Statuses: 0x9A01 TIERS_REFUS (ProConnect), 0x9A02 TIERS_ECHEC (the reader
 * refused the message), 0x9A03 TIERS_TROP_GRAND (the response area is too
 * small). */
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>

#include "mirdo_pilote.h"

#define TIERS_REFUS      0x9A01
#define TIERS_ECHEC      0x9A02
#define TIERS_TROP_GRAND 0x9A03

/* One reason per channel (type and index, 8 bits each), written by the
 * failing call and read by ProLastError on any thread: under one lock. */
static char raisons[256 * 256][96];
static atomic_flag verrou = ATOMIC_FLAG_INIT;

static void Prendre(void)
{
    while (atomic_flag_test_and_set_explicit(&verrou, memory_order_acquire)) {
    }
}

static void Rendre(void)
{
    atomic_flag_clear_explicit(&verrou, memory_order_release);
}

static unsigned Canal(uint32_t typeCanal, uint32_t numIndex)
{
    return ((typeCanal & 0xFFu) << 8) | (numIndex & 0xFFu);
}

static void Noter(uint32_t typeCanal, uint32_t numIndex, const char *raison)
{
    Prendre();
    snprintf(raisons[Canal(typeCanal, numIndex)], sizeof raisons[0], "%.95s", raison);
    Rendre();
}

/* A text into the caller's area of `taille` bytes: cut, terminated. */
static void Copier(char *zone, uint32_t taille, const char *texte)
{
    if (zone != NULL && taille > 0)
        snprintf(zone, taille, "%s", texte);
}

/* Why ProConnect refuses the 30 bytes; NULL when it accepts them. The
 * words are cut in place (any thread may call: no strtok). */
static const char *Juger(const char *caracteristiques, char *pourquoi, size_t taille)
{
    char texte[MIRDO_TAILLE_CARACTERISTIQUES + 1];
    char *mot = texte, *fin;
    memset(texte, 0, sizeof texte);
    if (caracteristiques != NULL)
        memcpy(texte, caracteristiques, MIRDO_TAILLE_CARACTERISTIQUES);
    for (; *mot != '\0'; mot = fin) {
        while (*mot == ' ')
            ++mot;
        for (fin = mot; *fin != '\0' && *fin != ' '; ++fin) {
        }
        if (*fin == ' ')
            *fin++ = '\0';
        if (*mot == '\0' || strcmp(mot, "OUI") == 0)
            continue;
        if (strcmp(mot, "NON") == 0)
            snprintf(pourquoi, taille, "the characteristics say NON");
        else
            snprintf(pourquoi, taille, "\"%.30s\" is neither OUI nor NON", mot);
        return pourquoi;
    }
    return NULL;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProIdentify(uint8_t *identification)
{
    memcpy(identification + MIRDO_POSITION_VERSION, "TI01", 4);
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProInit(uint32_t protocole, const char *cheminConfig,
                                                  uint32_t reserve)
{
    (void)protocole, (void)cheminConfig, (void)reserve;
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProTermin(void)
{
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProGetStatus(void)
{
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProConnect(uint32_t typeCanal, uint32_t numIndex,
                                                     const char *caracteristiques)
{
    char pourquoi[MIRDO_TAILLE_RAISON];
    if (Juger(caracteristiques, pourquoi, sizeof pourquoi) == NULL)
        return 0;
    Noter(typeCanal, numIndex, pourquoi);
    return TIERS_REFUS;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProDisconnect(uint32_t typeCanal, uint32_t numIndex)
{
    (void)typeCanal, (void)numIndex;
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProSetExclusivity(uint32_t typeCanal, uint32_t numIndex,
                                                            uint32_t numPAD)
{
    (void)typeCanal, (void)numIndex, (void)numPAD;
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProReleaseExclusivity(uint32_t typeCanal,
                                                                uint32_t numIndex, uint32_t numPAD)
{
    (void)typeCanal, (void)numIndex, (void)numPAD;
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProExchange(uint32_t typeCanal, uint32_t numIndex,
                                                      uint32_t numPAD, uint32_t parametre,
                                                      void *message, uint32_t lgMessage,
                                                      void *reponse, uint32_t *lgReponse)
{
    char pourquoi[MIRDO_TAILLE_RAISON];
    (void)numPAD, (void)parametre;
    if (lgMessage > 0 && ((const char *)message)[0] == 'F') {
        *lgReponse = 0;
        Noter(typeCanal, numIndex, "the reader refused the message F (46)");
        return TIERS_ECHEC;
    }
    if (lgMessage > *lgReponse) {
        snprintf(pourquoi, sizeof pourquoi, "the answer is %lu bytes, the area %lu",
                 (unsigned long)lgMessage, (unsigned long)*lgReponse);
        *lgReponse = lgMessage;
        Noter(typeCanal, numIndex, pourquoi);
        return TIERS_TROP_GRAND;
    }
    memmove(reponse, message, lgMessage);
    *lgReponse = lgMessage;
    return 0;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProCheckCharacteristics(const char *caracteristiques,
                                                                  char *raison,
                                                                  uint32_t tailleRaison)
{
    char pourquoi[MIRDO_TAILLE_RAISON];
    if (Juger(caracteristiques, pourquoi, sizeof pourquoi) == NULL)
        return 0;
    Copier(raison, tailleRaison, pourquoi);
    return TIERS_REFUS;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProStatusName(uint32_t statut, char *nom,
                                                        uint32_t tailleNom)
{
    switch (statut & 0xFFFFu) {
    case TIERS_REFUS: Copier(nom, tailleNom, "TIERS_REFUS"); return 0;
    case TIERS_ECHEC: Copier(nom, tailleNom, "TIERS_ECHEC"); return 0;
    case TIERS_TROP_GRAND: Copier(nom, tailleNom, "TIERS_TROP_GRAND"); return 0;
    default: return 1;
    }
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProLastError(uint32_t typeCanal, uint32_t numIndex,
                                                       char *raison, uint32_t tailleRaison)
{
    int connue;
    Prendre();
    connue = raisons[Canal(typeCanal, numIndex)][0] != '\0';
    if (connue)
        Copier(raison, tailleRaison, raisons[Canal(typeCanal, numIndex)]);
    Rendre();
    return connue ? 0 : 1;
}

MIRDO_VERIFIER_POINTS()
MIRDO_VERIFIER_POINTS_FACULTATIFS()
