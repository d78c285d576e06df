// Inside the drivers part: the steps of driver loading that the init chain
// and the examination of a file share.
#ifndef MIRDO_DRIVERS_FICHIER_PILOTE_H
#define MIRDO_DRIVERS_FICHIER_PILOTE_H

#include <cstdint>

#include "frame/etat.h"
#include "frame/rapport_examen.h"
#include "store/enregistrements.h"

namespace mirdo {

// Room for a NomLib value one character longer than any path can be: a value
// that fills it is too long to name a driver, and is never cut to name
// another file.
constexpr uint32_t TAILLE_NOM_LIB = TAILLE_CHEMIN + 1;

// A protocol's driver file: its section, the NomLib value, the full path,
// and the path in the installed drivers' folder tried when the first cannot
// be loaded (empty when the platform has no such folder).
struct FichierPilote {
    char section[32];
    char nomLib[TAILLE_NOM_LIB];
    char chemin[TAILLE_CHEMIN];
    char installe[TAILLE_CHEMIN];
};

// What start-up reads of a channel's own section.
constexpr uint32_t TAILLE_CARACTERISTIQUES_LUES = 255;
struct LectureCanal {
    char section[32];
    char index[EnrCanal::TAILLE_INDEX_CANAL];
    char caracteristiques[TAILLE_CARACTERISTIQUES_LUES];
};

// The first Canal%u section (of the first 255) whose Index and Tcanal match
// the channel under CurCanal, named in `lecture.section`; false when none.
bool TrouverSection(LectureCanal &lecture, uint8_t type);
// The characteristics of that section as start-up stores them: a value
// starting with '?' is none, a longer one is cut to 30 bytes. Answers the
// length kept; `coupees` tells that the value was longer.
uint16_t LireCaracteristiques(LectureCanal &lecture, bool *coupees);

// True, adding it to `vus`, the first time a protocol number below 255 is met.
bool ProtocoleNouveau(uint16_t protocole, uint16_t *vus, uint16_t &nbVus);

// Reads NomLib of [Protocole<protocole>] (`defaut` when absent) and builds the
// paths: the Windows directory followed by NomLib, and the installed drivers'
// folder followed by NomLib where the platform has such a folder (empty
// otherwise). False when the value or the first path does not fit the
// library's 260 bytes.
bool CheminPilote(uint16_t protocole, FichierPilote &fichier, const char *defaut);

// Loads the driver from the first path, else from the installed one; leaves
// in fichier.chemin the path of the file the answer is about, in `refus`
// (when not null) why none was loaded, and in `systeme` of `taille` bytes
// (when not null) the system's reason for a refusal of that file.
void *ChargerFichierPilote(FichierPilote &fichier, RefusPilote *refus, char *systeme,
                           uint32_t taille);

// Binds the nine entry points of e.hBibliotheque into `e`, and the optional
// ones it exports. Answers how many of the nine are missing, their names in
// `manquants` (room for nine) when not null.
uint8_t LierPointsEntree(EntreeProtocole &e, const char **manquants);

}  // namespace mirdo

#endif
