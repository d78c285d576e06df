/* MIRDOW32 protocol driver interface, for driver writers.
 *
 * A driver is a dynamic library (a .dll on Windows, a .so on Linux) that
 * exports these nine entry points under their plain names (undecorated on
 * 32-bit Windows, for instance through a .def file): mark each definition
 * with MIRDO_PILOTE_EXPORTE and check them with MIRDO_VERIFIER_POINTS(), both
 * below. Every entry point uses MIRDO_APPEL, takes each argument in a 4-byte
 * slot and answers a 16-bit status, 0 for success. An 8-bit or 16-bit value sits in the low bits of
 * its slot: mask it before use.
 *
 *   ProIdentify           once per loaded library; fill the 108-byte area, the
 *                         four version characters at bytes 102 to 105
 *   ProInit               once per protocol, at channel start-up, with the
 *                         protocol number, the full path of mirdo.ini and 0
 *   ProConnect            first session on a channel: 30 bytes of characteristics
 *   ProDisconnect         last session on a channel closed; at shutdown
 *   ProSetExclusivity     an exclusivity was granted
 *   ProReleaseExclusivity an exclusivity was released
 *   ProExchange           each message exchange
 *   ProTermin             at shutdown, for an initialised driver
 *   ProGetStatus          never called, but must exist
 *
 * ProInit, ProExchange and the shutdown ProDisconnect are called while other
 * threads may call the library and this driver; the others are serialised.
 *
 * Valid C89 and C++98.
 */
#ifndef MIRDO_PILOTE_H
#define MIRDO_PILOTE_H

#include "mirdo_types.h"

#define MIRDO_TAILLE_IDENTIFICATION   108
#define MIRDO_POSITION_VERSION        102
#define MIRDO_TAILLE_CARACTERISTIQUES 30

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t(MIRDO_APPEL *ProInit_t)(uint32_t protocole, const char *cheminConfig,
                                         uint32_t reserve);
typedef uint16_t(MIRDO_APPEL *ProTermin_t)(void);
typedef uint16_t(MIRDO_APPEL *ProGetStatus_t)(void);
typedef uint16_t(MIRDO_APPEL *ProIdentify_t)(uint8_t *identification);
typedef uint16_t(MIRDO_APPEL *ProExchange_t)(uint32_t typeCanal, uint32_t numIndex, uint32_t numPAD,
                                             uint32_t parametre, void *message, uint32_t lgMessage,
                                             void *reponse, uint32_t *lgReponse);
typedef uint16_t(MIRDO_APPEL *ProSetExclusivity_t)(uint32_t typeCanal, uint32_t numIndex,
                                                   uint32_t numPAD);
typedef uint16_t(MIRDO_APPEL *ProReleaseExclusivity_t)(uint32_t typeCanal, uint32_t numIndex,
                                                       uint32_t numPAD);
typedef uint16_t(MIRDO_APPEL *ProConnect_t)(uint32_t typeCanal, uint32_t numIndex,
                                            const char *caracteristiques);
typedef uint16_t(MIRDO_APPEL *ProDisconnect_t)(uint32_t typeCanal, uint32_t numIndex);

#ifdef __cplusplus
}
#endif

/* The nine entry points, in the order the library binds them: X(name) for
 * each, the pointer type being name##_t. The library, its tools and the
 * drivers all take the names from this one list. */
#define MIRDO_POINTS_ENTREE(X) \
    X(ProInit)                 \
    X(ProTermin)               \
    X(ProGetStatus)            \
    X(ProIdentify)             \
    X(ProExchange)             \
    X(ProSetExclusivity)       \
    X(ProReleaseExclusivity)   \
    X(ProConnect)              \
    X(ProDisconnect)
#define MIRDO_NB_POINTS_ENTREE 9

/* The optional entry points: they say why. Looked up by name beside the
 * nine, never required: a driver without them loads and works as before, and
 * the library and its tools then say that the driver gives no reason. Same
 * conventions as the nine (MIRDO_APPEL, 4-byte slots, a 16-bit status). Each
 * writes a text into the caller's area of `taille` bytes: terminated, cut to
 * taille - 1 bytes, one line (no byte below 0x20), kept by nobody after the
 * call returns. The library gives MIRDO_TAILLE_RAISON or
 * MIRDO_TAILLE_NOM_STATUT bytes; a driver honours whatever `taille` says.
 * They may be called from any thread, without the busy mark, at the same
 * time as any other entry point (ProExchange on the same channel included),
 * and never call the library back. docs/pilotes.md tells them in full.
 *
 *   ProCheckCharacteristics  judges a characteristics text (the 30 bytes
 *                            ProConnect gets) without connecting anything:
 *                            0 when ProConnect would accept it, else the
 *                            status ProConnect would answer and why in
 *                            `raison`. Also before ProInit, and without it.
 *   ProStatusName            the name of one of the driver's own statuses
 *                            ("TCP_DELAI"): 0 with the name written, non-zero
 *                            for a value that is not one of them.
 *   ProLastError             why the last call that failed on this channel
 *                            failed, in the system's words with what was being
 *                            done ("connect 192.168.1.20:4001: Connection
 *                            refused"): 0 with the reason written, non-zero
 *                            when the driver has none for the channel. */
#define MIRDO_TAILLE_RAISON     256
#define MIRDO_TAILLE_NOM_STATUT 32

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t(MIRDO_APPEL *ProCheckCharacteristics_t)(const char *caracteristiques, char *raison,
                                                         uint32_t tailleRaison);
typedef uint16_t(MIRDO_APPEL *ProStatusName_t)(uint32_t statut, char *nom, uint32_t tailleNom);
typedef uint16_t(MIRDO_APPEL *ProLastError_t)(uint32_t typeCanal, uint32_t numIndex, char *raison,
                                              uint32_t tailleRaison);

#ifdef __cplusplus
}
#endif

/* The optional entry points, as MIRDO_POINTS_ENTREE lists the nine. */
#define MIRDO_POINTS_ENTREE_FACULTATIFS(X) \
    X(ProCheckCharacteristics)             \
    X(ProStatusName)                       \
    X(ProLastError)
#define MIRDO_NB_POINTS_ENTREE_FACULTATIFS 3

/* What makes an entry point leave a driver library; write it before the
 * definition, inside extern "C":
 *
 *   MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProTermin(void) { ... }
 *
 * On Windows the names leave through the driver's .def file, which strips the
 * __stdcall decoration: "ProInit = ProInit@12" for GNU ld (mingw), the plain
 * name "ProInit" (or "ProInit = _ProInit@12") for Microsoft's linker and
 * lld-link; elsewhere the driver is built with hidden visibility and only the
 * names so marked leave it. */
#if defined(_WIN32)
#define MIRDO_PILOTE_EXPORTE
#elif defined(__GNUC__)
#define MIRDO_PILOTE_EXPORTE __attribute__((visibility("default")))
#else
#define MIRDO_PILOTE_EXPORTE
#endif

/* A compile-time check that a definition has the exact type the library
 * calls through: MIRDO_VERIFIER_POINT(ProInit) after the definition, or
 * MIRDO_VERIFIER_POINTS() after all nine. A definition that drifts (an
 * argument's width, the calling convention) then fails to build instead of
 * corrupting the stack at run time. C++ checks it everywhere (before C++11 the
 * address is converted to the pointer type, which only the exact type allows);
 * C with GCC or clang; other C compilers check nothing. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#include <type_traits>
#define MIRDO_VERIFIER_POINT(nom)                               \
    static_assert(std::is_same<decltype(&nom), nom##_t>::value, \
                  #nom " must have the type " #nom "_t");
#elif defined(__cplusplus)
#define MIRDO_VERIFIER_POINT(nom)       \
    inline nom##_t MirdoVerifier##nom() \
    {                                   \
        return &nom;                    \
    }
#elif defined(__GNUC__) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define MIRDO_VERIFIER_POINT(nom)                                           \
    _Static_assert(__builtin_types_compatible_p(__typeof__(&nom), nom##_t), \
                   #nom " must have the type " #nom "_t");
#elif defined(__GNUC__)
#define MIRDO_VERIFIER_POINT(nom) \
    typedef char                  \
        MirdoVerifier##nom[__builtin_types_compatible_p(__typeof__(&nom), nom##_t) ? 1 : -1];
#else
#define MIRDO_VERIFIER_POINT(nom)
#endif
#define MIRDO_VERIFIER_POINTS() MIRDO_POINTS_ENTREE(MIRDO_VERIFIER_POINT)
/* The same for the optional entry points a driver defines: all three at once,
 * or MIRDO_VERIFIER_POINT(ProLastError) for one. */
#define MIRDO_VERIFIER_POINTS_FACULTATIFS() MIRDO_POINTS_ENTREE_FACULTATIFS(MIRDO_VERIFIER_POINT)

#endif
