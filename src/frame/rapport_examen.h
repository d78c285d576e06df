// What an examination of a configuration file reports, and to whom: the
// loader, the channel start-up and the driver loading fill it as they work,
// when the examination gives them one (the init chain gives none).
//
// The core never keeps a report: each piece is handed over as it is found,
// its texts valid during the call only, so that the examination needs no
// memory beyond the loader's own work memory. The receiver copies what it
// wants to keep.
#ifndef MIRDO_FRAME_RAPPORT_EXAMEN_H
#define MIRDO_FRAME_RAPPORT_EXAMEN_H

#include <cstdint>

#include "mirdo_pilote.h"

namespace mirdo {

// Where the load stopped, and why.
struct FauteExamen {
    uint16_t statut;      // the status the load answers
    const char *section;  // the section at fault
    const char *cle;      // the key at fault; "" when it is the section as a whole
    bool cleAbsente;      // the file has no such key
    const char *texte;    // the key's value as it stands in the file
    const char *raison;   // why the library refuses it, one clause
};

// A channel of the loaded tree, as start-up would meet it.
struct CanalExamen {
    uint16_t numero;               // the channel index number the drivers get
    bool numeroValide;             // start-up serves 1 to 63 only
    const char *section;           // the Canal section start-up finds; "" when none
    const char *caracteristiques;  // what start-up stores, up to 30 bytes, terminated
    bool caracteristiquesCoupees;  // the file's value was longer than 30 bytes
};

enum class RefusPilote : uint8_t {
    Aucun,           // loaded
    SansNomLib,      // no NomLib key for the protocol
    CheminTropLong,  // directory and NomLib do not fit the library's 260 bytes
    Absent,          // no such file
    Nom16Bits,       // the path holds w16 or W16: the library never loads it
    Systeme,         // the system refuses to load it
};

// One driver per protocol the loaded channels use.
struct PiloteExamen {
    uint16_t protocole;
    const char *nomLib;  // "" when the key is absent
    const char *chemin;  // the file the library loads; "" when none
    RefusPilote refus;
    const char *raisonSysteme;                      // the system's own words when refus is Systeme
    const char *manquants[MIRDO_NB_POINTS_ENTREE];  // the entry points not exported
    uint8_t nbManquants;
    // The optional entry points it exports, in the list's order.
    const char *facultatifs[MIRDO_NB_POINTS_ENTREE_FACULTATIFS];
    uint8_t nbFacultatifs;
    bool identifie;  // ProIdentify was exported and called
    uint16_t statutIdentification;
    char version[5];  // bytes 102 to 105 of the identification area
};

// A channel's characteristics as its driver judges them, connecting
// nothing (ProCheckCharacteristics), for each channel whose driver loads and
// whose section start-up finds.
struct JugementExamen {
    uint16_t rang;  // the channel's place among those Canal() reported, from 0
    uint16_t protocole;
    bool juge;              // the driver exports ProCheckCharacteristics
    uint16_t statut;        // its answer: 0 when ProConnect would accept the text
    const char *nomStatut;  // the name the driver gives that status; "" when none
    const char *raison;     // why it refuses; "" when it accepts or gives none
};

enum class GenreAvertissement : uint8_t {
    CleInconnue,        // a key the library never reads, in one of its sections
    CleHorsCompte,      // a known key beyond its count (NomAlias3 with NbAlias=2)
    CleEnDouble,        // a key repeated in its section: the first is read
    SectionHorsCompte,  // a section beyond its count (Canal4 with NbCanaux=3)
    SectionEnDouble,    // a section repeated: only the first is read
    SectionInconnue,    // a name the loader never looks for (Canal01)
    ValeurRepliee,      // a number that does not fit the field that keeps it
    NomInaccessible,    // a LAD name another LAD answers to first
    PointVirgule,       // a ';' in a value: there is no comment syntax, it is part of the value
    NombreMalLu,        // a number whose text is not all read (PAD=abc, PAD=0X10: read as 0)
    ValeurCoupee,       // a value the library cuts short, which changes what it says
    NonExamine,         // the file could not be looked through for warnings (line 0)
};

// A file the library accepts, but that will not do what it seems to say.
struct AvertissementExamen {
    GenreAvertissement genre;
    uint32_t ligne;  // the line of the file, from 1; 0 for the file as a whole
    const char *section;
    const char *cle;      // "" for a section as a whole
    const char *texte;    // the value as it stands in the file; "" for a section
    const char *message;  // what happens, one sentence without a final stop
};

class RapportExamen {
public:
    // The file cannot be read; nothing else follows.
    virtual void Illisible(const char *raison) = 0;
    // The load's status, once it is over.
    virtual void Chargement(uint16_t statut) = 0;
    virtual void Faute(const FauteExamen &faute) = 0;
    // The records of the loaded tree, in preorder (channel, PADs, LADs, names).
    virtual void Enregistrement(uint16_t genre, const uint8_t *octets, uint32_t taille) = 0;
    // The channels, in the tree's order, after their records.
    virtual void Canal(const CanalExamen &canal) = 0;
    virtual void Pilote(const PiloteExamen &pilote) = 0;
    // After its driver's Pilote(), each of the protocol's channels.
    virtual void Jugement(const JugementExamen &jugement) = 0;
    virtual void Avertissement(const AvertissementExamen &avertissement) = 0;

protected:
    ~RapportExamen() = default;
};

}  // namespace mirdo

#endif
