/* MIRDOW32 record layouts: the six kinds of record that usDump hands out and
 * the trace file holds, byte for byte.
 *
 * A record is a packed byte array: numbers are little-endian and sit at the
 * offsets below whatever their alignment (numExclusivite of an application
 * at byte 17), texts end with a zero byte within their field. Read a field
 * with the MIRDO_LIRE macros, never through a C structure: no structure of
 * any compiler has these offsets without packing pragmas. The library itself
 * writes records from these offsets, and the mirdo tool reads them so.
 *
 * usDump: tree 1 holds the applications (MIRDO_GENRE_APPLICATION) and their
 * sessions; tree 2 the channels, their PADs, their LADs and the LADs' names.
 * The size it answers is the record's, which tells its kind within a tree.
 *
 * Valid C89 and C++98.
 */
#ifndef MIRDO_ENREGISTREMENTS_H
#define MIRDO_ENREGISTREMENTS_H

#include "mirdo_types.h"

/* Record kinds. The trace file marks each entry with one character of
 * MIRDO_MARQUEURS_GENRES, that of kind k at position k - 1. */
#define MIRDO_GENRE_APPLICATION 1
#define MIRDO_GENRE_SESSION     2
#define MIRDO_GENRE_CANAL       3
#define MIRDO_GENRE_PAD         4
#define MIRDO_GENRE_LAD         5
#define MIRDO_GENRE_NOM         6
#define MIRDO_MARQUEURS_GENRES  "$#-%@&"

/* Application: 60 bytes. */
#define MIRDO_ENR_APPLICATION_TAILLE                 60
#define MIRDO_ENR_APPLICATION_NOM_APPLICATION        0 /* text, 17 bytes */
#define MIRDO_ENR_APPLICATION_TAILLE_NOM_APPLICATION 17
#define MIRDO_ENR_APPLICATION_NUM_EXCLUSIVITE        17 /* 16 bits */

/* Session: 64 bytes. */
#define MIRDO_ENR_SESSION_TAILLE             64
#define MIRDO_ENR_SESSION_NUM_SESSION        0 /* 16 bits */
#define MIRDO_ENR_SESSION_NOM_LECTEUR        2 /* text, 9 bytes */
#define MIRDO_ENR_SESSION_TAILLE_NOM_LECTEUR 9
#define MIRDO_ENR_SESSION_H_CONTEXTE         11 /* 32 bits: the context block, 0 when none */
#define MIRDO_ENR_SESSION_TAILLE_CONTEXTE    15 /* 16 bits */
#define MIRDO_ENR_SESSION_NUM_EXCLUSIVITE    19 /* 16 bits */

/* Channel: 90 bytes. */
#define MIRDO_ENR_CANAL_TAILLE                  90
#define MIRDO_ENR_CANAL_TYPE_CANAL              0 /* 8 bits */
#define MIRDO_ENR_CANAL_INDEX_CANAL             1 /* text, 40 bytes */
#define MIRDO_ENR_CANAL_TAILLE_INDEX_CANAL      40
#define MIRDO_ENR_CANAL_TYPE_CONNEXION          41 /* 16 bits */
#define MIRDO_ENR_CANAL_PROTOCOLE               43 /* 16 bits */
#define MIRDO_ENR_CANAL_NUM_EXCLUSIVITE         45 /* 16 bits */
#define MIRDO_ENR_CANAL_HORS_SERVICE            47 /* 16 bits: 1 out of service */
#define MIRDO_ENR_CANAL_NB_SESSIONS             49 /* 16 bits */
#define MIRDO_ENR_CANAL_LG_CARACTERISTIQUES     51 /* 16 bits */
#define MIRDO_ENR_CANAL_CARACTERISTIQUES        53 /* 30 bytes, no terminator required */
#define MIRDO_ENR_CANAL_TAILLE_CARACTERISTIQUES 30

/* PAD: 44 bytes. */
#define MIRDO_ENR_PAD_TAILLE          44
#define MIRDO_ENR_PAD_NUM_PAD         0 /* 8 bits */
#define MIRDO_ENR_PAD_NUM_EXCLUSIVITE 1 /* 16 bits */

/* LAD: 50 bytes. */
#define MIRDO_ENR_LAD_TAILLE          50
#define MIRDO_ENR_LAD_NUM_LAD         0 /* 8 bits */
#define MIRDO_ENR_LAD_NUM_EXCLUSIVITE 1 /* 16 bits */
#define MIRDO_ENR_LAD_H_CONTEXTE      3 /* 32 bits: the context block, 0 when none */
#define MIRDO_ENR_LAD_TAILLE_CONTEXTE 7 /* 16 bits */
#define MIRDO_ENR_LAD_ETAT_ECHANGE    9 /* 16 bits: 0 idle, 1 last one failed, 2 under way */

/* Name of a LAD: 11 bytes. */
#define MIRDO_ENR_NOM_TAILLE     11
#define MIRDO_ENR_NOM_NUM_ALIAS  0 /* 16 bits: 0 for NomLAD, n for NomAlias<n> */
#define MIRDO_ENR_NOM_NOM        2 /* text, 9 bytes */
#define MIRDO_ENR_NOM_TAILLE_NOM 9

/* The largest record, for an area that takes any kind. */
#define MIRDO_ENR_TAILLE_MAX 90

/* The size of a record of kind `genre`, 0 for a kind outside 1 to 6. */
#define MIRDO_TAILLE_ENREGISTREMENT(genre)                             \
    ((genre) == MIRDO_GENRE_APPLICATION ? MIRDO_ENR_APPLICATION_TAILLE \
     : (genre) == MIRDO_GENRE_SESSION   ? MIRDO_ENR_SESSION_TAILLE     \
     : (genre) == MIRDO_GENRE_CANAL     ? MIRDO_ENR_CANAL_TAILLE       \
     : (genre) == MIRDO_GENRE_PAD       ? MIRDO_ENR_PAD_TAILLE         \
     : (genre) == MIRDO_GENRE_LAD       ? MIRDO_ENR_LAD_TAILLE         \
     : (genre) == MIRDO_GENRE_NOM       ? MIRDO_ENR_NOM_TAILLE         \
                                        : 0)

/* A field of the record at `enr` (any pointer to its first byte) at
 * `position`: 8, 16 or 32 bits, little-endian, whatever the alignment. A text
 * field is read in place: (const char *)enr + position. */
#define MIRDO_LIRE8(enr, position) (((const uint8_t *)(enr))[position])
#define MIRDO_LIRE16(enr, position)                  \
    ((uint16_t)(((const uint8_t *)(enr))[position] | \
                (((const uint8_t *)(enr))[(position) + 1] << 8)))
#define MIRDO_LIRE32(enr, position)                               \
    ((uint32_t)((const uint8_t *)(enr))[position] |               \
     ((uint32_t)((const uint8_t *)(enr))[(position) + 1] << 8) |  \
     ((uint32_t)((const uint8_t *)(enr))[(position) + 2] << 16) | \
     ((uint32_t)((const uint8_t *)(enr))[(position) + 3] << 24))

#endif
