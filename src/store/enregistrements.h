// The six record kinds and their byte layouts.
//
// Records are packed byte arrays, multi-byte numbers little-endian, texts
// ended by a zero byte. They are an external format: usDump hands them out
// and the trace file holds them byte for byte, so every offset comes from the
// installed header include/mirdo_enregistrements.h, which clients and the
// tool read them with, and is named here for the core. Only the accessors
// (accesseurs.cpp) and the creators read or write record bytes through these
// offsets. The width of each field is written in that header.
#ifndef MIRDO_STORE_ENREGISTREMENTS_H
#define MIRDO_STORE_ENREGISTREMENTS_H

#include <cstdint>

#include "mirdo_enregistrements.h"

namespace mirdo {

// Record kinds (`genre` of a node).
enum Genre : uint16_t {
    GENRE_APPLICATION = MIRDO_GENRE_APPLICATION,
    GENRE_SESSION = MIRDO_GENRE_SESSION,
    GENRE_CANAL = MIRDO_GENRE_CANAL,
    GENRE_PAD = MIRDO_GENRE_PAD,
    GENRE_LAD = MIRDO_GENRE_LAD,
    GENRE_NOM = MIRDO_GENRE_NOM,
};

// Size in bytes of a record of kind `genre` (1 to 6); 0 for any other kind.
constexpr uint16_t TailleEnregistrement(uint16_t genre)
{
    return MIRDO_TAILLE_ENREGISTREMENT(genre);
}

// The trace file's one-character marker of each kind.
constexpr char MarqueurGenre(uint16_t genre)
{
    return genre >= 1 && genre <= 6 ? MIRDO_MARQUEURS_GENRES[genre - 1] : '\0';
}

// Largest record, for work areas that take any kind.
constexpr uint16_t TAILLE_ENREGISTREMENT_MAX = MIRDO_ENR_TAILLE_MAX;

namespace EnrApplication {
constexpr uint16_t TAILLE = MIRDO_ENR_APPLICATION_TAILLE;
constexpr uint16_t NOM_APPLICATION = MIRDO_ENR_APPLICATION_NOM_APPLICATION;
constexpr uint16_t TAILLE_NOM_APPLICATION = MIRDO_ENR_APPLICATION_TAILLE_NOM_APPLICATION;
constexpr uint16_t NUM_EXCLUSIVITE = MIRDO_ENR_APPLICATION_NUM_EXCLUSIVITE;
}  // namespace EnrApplication

namespace EnrSession {
constexpr uint16_t TAILLE = MIRDO_ENR_SESSION_TAILLE;
constexpr uint16_t NUM_SESSION = MIRDO_ENR_SESSION_NUM_SESSION;
constexpr uint16_t NOM_LECTEUR = MIRDO_ENR_SESSION_NOM_LECTEUR;
constexpr uint16_t TAILLE_NOM_LECTEUR = MIRDO_ENR_SESSION_TAILLE_NOM_LECTEUR;
constexpr uint16_t H_CONTEXTE = MIRDO_ENR_SESSION_H_CONTEXTE;
constexpr uint16_t TAILLE_CONTEXTE = MIRDO_ENR_SESSION_TAILLE_CONTEXTE;
constexpr uint16_t NUM_EXCLUSIVITE = MIRDO_ENR_SESSION_NUM_EXCLUSIVITE;
}  // namespace EnrSession

namespace EnrCanal {
constexpr uint16_t TAILLE = MIRDO_ENR_CANAL_TAILLE;
constexpr uint16_t TYPE_CANAL = MIRDO_ENR_CANAL_TYPE_CANAL;
constexpr uint16_t INDEX_CANAL = MIRDO_ENR_CANAL_INDEX_CANAL;
constexpr uint16_t TAILLE_INDEX_CANAL = MIRDO_ENR_CANAL_TAILLE_INDEX_CANAL;
constexpr uint16_t TYPE_CONNEXION = MIRDO_ENR_CANAL_TYPE_CONNEXION;
constexpr uint16_t PROTOCOLE = MIRDO_ENR_CANAL_PROTOCOLE;
constexpr uint16_t NUM_EXCLUSIVITE = MIRDO_ENR_CANAL_NUM_EXCLUSIVITE;
constexpr uint16_t HORS_SERVICE = MIRDO_ENR_CANAL_HORS_SERVICE;
constexpr uint16_t NB_SESSIONS = MIRDO_ENR_CANAL_NB_SESSIONS;
constexpr uint16_t LG_CARACTERISTIQUES = MIRDO_ENR_CANAL_LG_CARACTERISTIQUES;
constexpr uint16_t CARACTERISTIQUES = MIRDO_ENR_CANAL_CARACTERISTIQUES;
constexpr uint16_t TAILLE_CARACTERISTIQUES = MIRDO_ENR_CANAL_TAILLE_CARACTERISTIQUES;
}  // namespace EnrCanal

namespace EnrPAD {
constexpr uint16_t TAILLE = MIRDO_ENR_PAD_TAILLE;
constexpr uint16_t NUM_PAD = MIRDO_ENR_PAD_NUM_PAD;
constexpr uint16_t NUM_EXCLUSIVITE = MIRDO_ENR_PAD_NUM_EXCLUSIVITE;
}  // namespace EnrPAD

namespace EnrLAD {
constexpr uint16_t TAILLE = MIRDO_ENR_LAD_TAILLE;
constexpr uint16_t NUM_LAD = MIRDO_ENR_LAD_NUM_LAD;
constexpr uint16_t NUM_EXCLUSIVITE = MIRDO_ENR_LAD_NUM_EXCLUSIVITE;
constexpr uint16_t H_CONTEXTE = MIRDO_ENR_LAD_H_CONTEXTE;
constexpr uint16_t TAILLE_CONTEXTE = MIRDO_ENR_LAD_TAILLE_CONTEXTE;
constexpr uint16_t ETAT_ECHANGE = MIRDO_ENR_LAD_ETAT_ECHANGE;
}  // namespace EnrLAD

namespace EnrNom {
constexpr uint16_t TAILLE = MIRDO_ENR_NOM_TAILLE;
constexpr uint16_t NUM_ALIAS = MIRDO_ENR_NOM_NUM_ALIAS;
constexpr uint16_t NOM = MIRDO_ENR_NOM_NOM;
constexpr uint16_t TAILLE_NOM = MIRDO_ENR_NOM_TAILLE_NOM;
}  // namespace EnrNom

// Little-endian field access on a record's bytes.
inline uint16_t Lire16(const uint8_t *enr, uint16_t position)
{
    return static_cast<uint16_t>(enr[position] | (enr[position + 1] << 8));
}

inline void Ecrire16(uint8_t *enr, uint16_t position, uint16_t valeur)
{
    enr[position] = static_cast<uint8_t>(valeur);
    enr[position + 1] = static_cast<uint8_t>(valeur >> 8);
}

inline uint32_t Lire32(const uint8_t *enr, uint16_t position)
{
    return static_cast<uint32_t>(enr[position]) | (static_cast<uint32_t>(enr[position + 1]) << 8) |
           (static_cast<uint32_t>(enr[position + 2]) << 16) |
           (static_cast<uint32_t>(enr[position + 3]) << 24);
}

inline void Ecrire32(uint8_t *enr, uint16_t position, uint32_t valeur)
{
    for (int i = 0; i < 4; ++i)
        enr[position + i] = static_cast<uint8_t>(valeur >> (8 * i));
}

}  // namespace mirdo

#endif
