/* Control interface of the recording test driver.
 *
 * pilote_test (and its twin pilote_incomplet, built without ProGetStatus)
 * records every entry-point call with its arguments and answers what the
 * tests set. A test opens the very file the library loads: the system then
 * hands back the same loaded instance, so the test drives and observes the
 * driver the library calls. The control functions are plain C (cdecl) and
 * exported under these names beside the nine entry points; the typedefs give
 * their exact types for dlsym / GetProcAddress. Every one of them may be
 * called from any thread, also from inside the callback.
 *
 * What the journal keeps of each entry point (arguments as received, in
 * this order; data as described):
 *
 *   ProInit                protocole, reserve         the path text, no terminator
 *   ProTermin, ProGetStatus, ProIdentify  -            -
 *   ProExchange            typeCanal, numIndex, numPAD, parametre, lgMessage,
 *                          the response size on entry (0 when the pointer is
 *                          null)                       the message bytes
 *   ProSetExclusivity,
 *   ProReleaseExclusivity  typeCanal, numIndex, numPAD -
 *   ProConnect             typeCanal, numIndex         the 30 characteristics bytes
 *   ProDisconnect          typeCanal, numIndex         -
 *
 * Data longer than PILOTE_TEST_TAILLE_DONNEES is cut (lgMessage still says
 * the real length). Only the first PILOTE_TEST_JOURNAL_MAX calls are kept,
 * so that a long benchmark does not grow the journal without end; the count
 * of calls goes on.
 *
 * Nothing in the driver throws: its memory comes from malloc, and a call
 * that finds none answers PILOTE_TEST_RESSOURCES, unrecorded.
 */
#ifndef PILOTE_TEST_H
#define PILOTE_TEST_H

#include <stdint.h>

#define PILOTE_TEST_NB_ARGUMENTS   8
#define PILOTE_TEST_TAILLE_DONNEES 512
#define PILOTE_TEST_TAILLE_NOM     24
#define PILOTE_TEST_JOURNAL_MAX    65536u
#define PILOTE_TEST_VERSION_DEFAUT "T001"
/* AnnoncerLongueur with this value: report the length really written. */
#define PILOTE_TEST_LONGUEUR_REELLE 0xFFFFFFFFu
/* Answered by an entry point that could not record its call (memory ran
 * out in the journal). */
#define PILOTE_TEST_RESSOURCES 0x9F02

#ifdef __cplusplus
extern "C" {
#endif

/* One call of the journal. */
typedef struct PiloteTestAppel {
    char pointEntree[PILOTE_TEST_TAILLE_NOM]; /* "ProExchange", terminated */
    uint32_t nombreArguments;
    uint32_t arguments[PILOTE_TEST_NB_ARGUMENTS];
    uint32_t longueurDonnees;
    uint8_t donnees[PILOTE_TEST_TAILLE_DONNEES];
} PiloteTestAppel;

/* Called at the start of every entry point, after the call is recorded and
 * outside the driver's locks: it may call the library or the driver back. */
typedef void (*PiloteTestRappel)(const char *pointEntree, void *contexte);

/* Empties the journal and restores every setting: answers 0, version "T001",
 * echo, every gate open (blocked calls go on), no callback. */
typedef void (*PiloteTest_Reinitialiser_t)(void);

/* The status an entry point answers (by name, "ProConnect"): for every call
 * when appel is 0, else for its appel-th call only (from 1, counted since the
 * last reset); an n-th call setting wins over the every-call one, and up to
 * 16 of them are kept per entry point. Answers 0 when the name is not one of
 * the nine or the n-th settings are full, 1 otherwise. */
typedef int (*PiloteTest_FixerStatut_t)(const char *pointEntree, uint32_t appel, uint16_t statut);

/* The four version characters ProIdentify writes at bytes 102 to 105. */
typedef void (*PiloteTest_FixerVersion_t)(const char *version);

/* ProExchange writes these bytes instead of the echo of the message, cut to
 * the response area (1; 0, changing nothing, when the memory for them cannot
 * be had); ReponseEcho brings the echo back. */
typedef int (*PiloteTest_FixerReponse_t)(const void *octets, uint32_t longueur);
typedef void (*PiloteTest_ReponseEcho_t)(void);

/* The value ProExchange writes to *lgReponse whatever it wrote, for a driver
 * that misreports; PILOTE_TEST_LONGUEUR_REELLE restores the true length. */
typedef void (*PiloteTest_AnnoncerLongueur_t)(uint32_t longueur);

/* The gate of an entry point (by name): while it is closed, every call of
 * that entry point waits inside the driver, once recorded and past the
 * callback, until it is opened. Answer 0 when the name is not one of the
 * nine. ProExchange's holds exchanges while the library has released the
 * busy mark; ProConnect's, ProSetExclusivity's and the like hold calls the
 * library makes with the mark held. */
typedef int (*PiloteTest_FermerPorte_t)(const char *pointEntree);
typedef int (*PiloteTest_OuvrirPorte_t)(const char *pointEntree);

/* Number of calls inside the entry point right now (0 for an unknown name). */
typedef uint32_t (*PiloteTest_AppelsEnCours_t)(const char *pointEntree);

/* Waits until at least `nombre` calls are inside the entry point: 1 when
 * they are, 0 when delaiMs milliseconds passed first or the name is unknown. */
typedef int (*PiloteTest_AttendreAppels_t)(const char *pointEntree, uint32_t nombre,
                                           uint32_t delaiMs);

/* Installs the callback (null removes it). */
typedef void (*PiloteTest_InstallerRappel_t)(PiloteTestRappel rappel, void *contexte);

/* Number of entry-point calls since the last reset. */
typedef uint32_t (*PiloteTest_NombreAppels_t)(void);

/* Copies the call of rank `rang` (from 0, in order of arrival) to *appel:
 * 1 when it is kept, 0 otherwise. */
typedef int (*PiloteTest_LireAppel_t)(uint32_t rang, PiloteTestAppel *appel);

#ifdef __cplusplus
}
#endif

#endif
