/* A full scenario of a C89 client, and the installed header of the record
 * layouts against what usDump hands out. Built as C89 (-pedantic-errors)
 * against an installed copy by the installation test (32-bit or 64-bit), and
 * run on its configuration: one reader LECT1 of the simulated driver
 * (channel type 1, index "1", protocol 1, PAD 0, LAD 1, characteristics
 * MODE=ECHO). The ten calls: InitMirdo first, LireVersion, a session and its
 * exclusivity, an echo, contexts of both types written and read back, both
 * trees walked to their end, the releases. Every field of the six records,
 * read with the header's offsets and helpers, must hold what the calls made
 * of it.
 *
 *   scenario_c89      exit status 0 when every call and field is right; each
 *                     wrong one is named on the standard output
 */
#include <stdio.h>
#include <string.h>

#include "mirdo.h"
#include "mirdo_enregistrements.h"

static int fautes = 0;

static void Verifier(const char *champ, unsigned long lu, unsigned long attendu)
{
    if (lu != attendu) {
        printf("%s: %lu, expected %lu\n", champ, lu, attendu);
        ++fautes;
    }
}

static void VerifierTexte(const char *champ, const uint8_t *enr, unsigned position, unsigned taille,
                          const char *attendu)
{
    if (memchr(enr + position, 0, taille) == NULL ||
        strcmp((const char *)enr + position, attendu) != 0) {
        printf("%s: not \"%s\"\n", champ, attendu);
        ++fautes;
    }
}

/* The records of one tree in preorder, each checked to have its kind's size. */
static unsigned LireArbre(uint32_t arbre, uint16_t session, uint8_t enr[][MIRDO_ENR_TAILLE_MAX],
                          const int *genres, unsigned nombre)
{
    uint16_t rang = 1, taille;
    unsigned n = 0;
    while (rang != 0 && n < nombre) {
        uint16_t statut;
        taille = MIRDO_ENR_TAILLE_MAX;
        statut = usDump(arbre, session, &rang, &taille, enr[n]);
        Verifier("usDump", statut, CR_OK);
        if (statut != CR_OK)
            return n;
        Verifier("record size", taille, (unsigned long)MIRDO_TAILLE_ENREGISTREMENT(genres[n]));
        ++n;
    }
    Verifier("records in the tree", n, nombre);
    Verifier("rank after the last record", rang, 0);
    return n;
}

/* The context of type `type` read back: its `taille` bytes are `attendu`. */
static void VerifierContexte(uint16_t session, uint32_t type, const char *attendu, uint16_t taille)
{
    char relu[32];
    uint16_t lu = sizeof relu;
    Verifier("LitContexte", LitContexte(type, session, relu, &lu), CR_OK);
    Verifier("context size", lu, taille);
    Verifier("context bytes", memcmp(relu, attendu, taille), 0);
}

/* The exchange of BONJOUR with the echo reader. */
static void Echanger(uint16_t session)
{
    char message[] = "BONJOUR", reponse[64];
    uint32_t lgMessage = 7, lgReponse = sizeof reponse;
    Verifier("Echange", Echange(session, 0, message, &lgMessage, reponse, &lgReponse), CR_OK);
    Verifier("answer length", lgReponse, 7);
    Verifier("answer bytes", memcmp(reponse, "BONJOUR", 7), 0);
}

/* The version and the simulated driver's, after InitMirdo. */
static void Versions(void)
{
    char version[4];
    uint16_t nombre = 4;
    uint8_t table[4 * 8];
    Verifier("InitMirdo", InitMirdo(0, 0), CR_OK);
    Verifier("LireVersion", LireVersion(version, &nombre, table), CR_OK);
    Verifier("version", memcmp(version, "0305", 4), 0);
    Verifier("drivers identified", nombre, 1);
    Verifier("driver's protocol", MIRDO_LIRE32(table, 0), 1);
    Verifier("driver's version", memcmp(table + 4, "S100", 4), 0);
}

int main(void)
{
    static const int genres1[] = {MIRDO_GENRE_APPLICATION, MIRDO_GENRE_SESSION};
    static const int genres2[] = {MIRDO_GENRE_CANAL, MIRDO_GENRE_PAD, MIRDO_GENRE_LAD,
                                  MIRDO_GENRE_NOM};
    uint8_t arbre1[2][MIRDO_ENR_TAILLE_MAX], arbre2[4][MIRDO_ENR_TAILLE_MAX];
    char liste[16], application[MIRDO_TAILLE_NOM_APPLICATION], lecteur[MIRDO_TAILLE_NOM_LECTEUR];
    char contexteSession[] = "ABC", contexteLAD[] = "VWXYZ";
    uint16_t session = 0, exclusivite = 0, finale = 0, taille;
    uint8_t lad = 0;
    const uint8_t *e;

    Versions();
    if (OuvrirSession("C89", "LECT1", &session, &lad) != CR_OK) {
        printf("OuvrirSession failed\n");
        return 1;
    }
    sprintf(liste, "%u:3", (unsigned)session);
    Verifier("DebutExclusivite", DebutExclusivite(liste, application, lecteur, &exclusivite),
             CR_OK);
    taille = 3;
    Verifier("EcritContexte 1", EcritContexte(1, session, contexteSession, &taille), CR_OK);
    taille = 5;
    Verifier("EcritContexte 2", EcritContexte(2, session, contexteLAD, &taille), CR_OK);
    VerifierContexte(session, 1, "ABC", 3);
    VerifierContexte(session, 2, "VWXYZ", 5);
    Echanger(session);

    if (LireArbre(1, session, arbre1, genres1, 2) == 2) {
        e = arbre1[0];
        VerifierTexte("application nomApplication", e, MIRDO_ENR_APPLICATION_NOM_APPLICATION,
                      MIRDO_ENR_APPLICATION_TAILLE_NOM_APPLICATION, "C89");
        Verifier("application numExclusivite",
                 MIRDO_LIRE16(e, MIRDO_ENR_APPLICATION_NUM_EXCLUSIVITE), exclusivite);
        e = arbre1[1];
        Verifier("session numSession", MIRDO_LIRE16(e, MIRDO_ENR_SESSION_NUM_SESSION), session);
        VerifierTexte("session nomLecteur", e, MIRDO_ENR_SESSION_NOM_LECTEUR,
                      MIRDO_ENR_SESSION_TAILLE_NOM_LECTEUR, "LECT1");
        Verifier("session hContexte set", MIRDO_LIRE32(e, MIRDO_ENR_SESSION_H_CONTEXTE) != 0, 1);
        Verifier("session tailleContexte", MIRDO_LIRE16(e, MIRDO_ENR_SESSION_TAILLE_CONTEXTE), 3);
        Verifier("session numExclusivite", MIRDO_LIRE16(e, MIRDO_ENR_SESSION_NUM_EXCLUSIVITE),
                 exclusivite);
    }
    if (LireArbre(2, session, arbre2, genres2, 4) == 4) {
        e = arbre2[0];
        Verifier("channel typeCanal", MIRDO_LIRE8(e, MIRDO_ENR_CANAL_TYPE_CANAL), 1);
        VerifierTexte("channel indexCanal", e, MIRDO_ENR_CANAL_INDEX_CANAL,
                      MIRDO_ENR_CANAL_TAILLE_INDEX_CANAL, "1");
        Verifier("channel protocole", MIRDO_LIRE16(e, MIRDO_ENR_CANAL_PROTOCOLE), 1);
        Verifier("channel numExclusivite", MIRDO_LIRE16(e, MIRDO_ENR_CANAL_NUM_EXCLUSIVITE), 0);
        Verifier("channel horsService", MIRDO_LIRE16(e, MIRDO_ENR_CANAL_HORS_SERVICE), 0);
        Verifier("channel nbSessions", MIRDO_LIRE16(e, MIRDO_ENR_CANAL_NB_SESSIONS), 1);
        Verifier("channel lgCaracteristiques", MIRDO_LIRE16(e, MIRDO_ENR_CANAL_LG_CARACTERISTIQUES),
                 9);
        Verifier("channel caracteristiques",
                 memcmp(e + MIRDO_ENR_CANAL_CARACTERISTIQUES, "MODE=ECHO", 9), 0);
        e = arbre2[1];
        Verifier("PAD numPAD", MIRDO_LIRE8(e, MIRDO_ENR_PAD_NUM_PAD), 0);
        Verifier("PAD numExclusivite", MIRDO_LIRE16(e, MIRDO_ENR_PAD_NUM_EXCLUSIVITE), 0);
        e = arbre2[2];
        Verifier("LAD numLAD", MIRDO_LIRE8(e, MIRDO_ENR_LAD_NUM_LAD), lad);
        Verifier("LAD numExclusivite", MIRDO_LIRE16(e, MIRDO_ENR_LAD_NUM_EXCLUSIVITE), exclusivite);
        Verifier("LAD hContexte set", MIRDO_LIRE32(e, MIRDO_ENR_LAD_H_CONTEXTE) != 0, 1);
        Verifier("LAD tailleContexte", MIRDO_LIRE16(e, MIRDO_ENR_LAD_TAILLE_CONTEXTE), 5);
        Verifier("LAD etatEchange", MIRDO_LIRE16(e, MIRDO_ENR_LAD_ETAT_ECHANGE), 0);
        e = arbre2[3];
        Verifier("name numAlias", MIRDO_LIRE16(e, MIRDO_ENR_NOM_NUM_ALIAS), 0);
        VerifierTexte("name nom", e, MIRDO_ENR_NOM_NOM, MIRDO_ENR_NOM_TAILLE_NOM, "LECT1");
    }
    Verifier("FinExclusivite", FinExclusivite(exclusivite), CR_OK);
    Verifier("FermerSession", FermerSession(session, &finale), CR_OK);
    if (fautes == 0)
        printf("the ten calls answered; the six records match mirdo_enregistrements.h\n");
    return fautes == 0 ? 0 : 1;
}
