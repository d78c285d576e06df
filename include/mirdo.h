/* MIRDOW32 03.05: the reader access manager, as client applications see it.
 *
 * Ten calls, each with 4-byte arguments and a 16-bit unsigned status as result
 * (0 = success, the other values in mirdo_statuts.h). Numbers passed by value
 * use the low 16 bits of their argument. On 32-bit Windows the calls use the
 * standard calling convention (the callee removes the arguments) and are
 * exported from MIRDOW32.dll under these undecorated names; on Linux they are
 * plain C functions of libmirdo.so.3. On 64-bit Windows the same names are
 * exported by the 64-bit MIRDOW32.dll, with the platform's one convention.
 * A process loads only a library of its own width: the win32 build's
 * MIRDOW32.dll for a 32-bit program, the win64 build's for a 64-bit one.
 *
 * Valid C89 and C++98. Texts are bytes; the areas the calls write into
 * (names, messages, records) must be writable, never string literals.
 */
#ifndef MIRDO_H
#define MIRDO_H

#include "mirdo_types.h"
#include "mirdo_statuts.h"

#ifndef MIRDO_EXPORT
#define MIRDO_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Sizes of the caller areas that receive names (text and terminator). */
#define MIRDO_TAILLE_NOM_APPLICATION 17
#define MIRDO_TAILLE_NOM_LECTEUR     9

/* Sessions. */
MIRDO_EXPORT uint16_t MIRDO_APPEL OuvrirSession(const char *nomApplication, const char *nomLecteur,
                                                uint16_t *numSession, uint8_t *numLAD);
MIRDO_EXPORT uint16_t MIRDO_APPEL FermerSession(uint32_t numSession, uint16_t *numExclusivite);

/* Exclusivity. The list is "session:type" entries separated by commas,
 * type 1 the whole channel, 2 the PAD, 3 the LAD of the session's reader. */
MIRDO_EXPORT uint16_t MIRDO_APPEL DebutExclusivite(const char *liste, char *nomApplication,
                                                   char *nomLecteur, uint16_t *numExclusivite);
MIRDO_EXPORT uint16_t MIRDO_APPEL FinExclusivite(uint32_t numExclusivite);

/* Context blocks: type 1 the session's own, type 2 its reader's. */
MIRDO_EXPORT uint16_t MIRDO_APPEL EcritContexte(uint32_t typeContexte, uint32_t numSession,
                                                void *contexte, uint16_t *taille);
MIRDO_EXPORT uint16_t MIRDO_APPEL LitContexte(uint32_t typeContexte, uint32_t numSession,
                                              void *contexte, uint16_t *taille);

/* Message exchange with the session's reader. */
MIRDO_EXPORT uint16_t MIRDO_APPEL Echange(uint32_t numSession, uint32_t parametre, void *message,
                                          uint32_t *lgMessage, void *reponse, uint32_t *lgReponse);

/* Record dump: tree 1 applications and sessions, tree 2 channels. */
MIRDO_EXPORT uint16_t MIRDO_APPEL usDump(uint32_t arbre, uint32_t numSession, uint16_t *rang,
                                         uint16_t *taille, void *tampon);

/* Version "0305" and the drivers' versions (8-byte entries: protocol number
 * as 32-bit little-endian, then four version characters). */
MIRDO_EXPORT uint16_t MIRDO_APPEL LireVersion(char *version, uint16_t *nombre, void *table);

/* Restricts start-up to one channel (0, 0: all) and runs the initialisation. */
MIRDO_EXPORT uint16_t MIRDO_APPEL InitMirdo(uint32_t typeCanal, uint32_t indexCanal);

/* A pointer type per call, for a client that looks the calls up at run time
 * (GetProcAddress, dlsym): the calling convention is part of the type, which
 * a hand-written typedef easily forgets. */
typedef uint16_t(MIRDO_APPEL *OuvrirSession_t)(const char *nomApplication, const char *nomLecteur,
                                               uint16_t *numSession, uint8_t *numLAD);
typedef uint16_t(MIRDO_APPEL *FermerSession_t)(uint32_t numSession, uint16_t *numExclusivite);
typedef uint16_t(MIRDO_APPEL *DebutExclusivite_t)(const char *liste, char *nomApplication,
                                                  char *nomLecteur, uint16_t *numExclusivite);
typedef uint16_t(MIRDO_APPEL *FinExclusivite_t)(uint32_t numExclusivite);
typedef uint16_t(MIRDO_APPEL *EcritContexte_t)(uint32_t typeContexte, uint32_t numSession,
                                               void *contexte, uint16_t *taille);
typedef uint16_t(MIRDO_APPEL *LitContexte_t)(uint32_t typeContexte, uint32_t numSession,
                                             void *contexte, uint16_t *taille);
typedef uint16_t(MIRDO_APPEL *Echange_t)(uint32_t numSession, uint32_t parametre, void *message,
                                         uint32_t *lgMessage, void *reponse, uint32_t *lgReponse);
typedef uint16_t(MIRDO_APPEL *usDump_t)(uint32_t arbre, uint32_t numSession, uint16_t *rang,
                                        uint16_t *taille, void *tampon);
typedef uint16_t(MIRDO_APPEL *LireVersion_t)(char *version, uint16_t *nombre, void *table);
typedef uint16_t(MIRDO_APPEL *InitMirdo_t)(uint32_t typeCanal, uint32_t indexCanal);

/* The ten names, X(name) each, in the order of this header; the pointer
 * type of X(nom) is nom##_t. */
#define MIRDO_APPELS(X) \
    X(OuvrirSession)    \
    X(FermerSession)    \
    X(DebutExclusivite) \
    X(FinExclusivite)   \
    X(EcritContexte)    \
    X(LitContexte)      \
    X(Echange)          \
    X(usDump)           \
    X(LireVersion)      \
    X(InitMirdo)

#ifdef __cplusplus
}
#endif

#endif
