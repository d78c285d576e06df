// A configuration file examined before it is installed: the core's own
// examination (cycle/examen.h) runs the library's loader, channel start-up
// and driver loading on it; what they report is gathered here for the text,
// JSON and Graphviz renderings. The tool holds none of the library's rules:
// every answer below is the core's.
#ifndef MIRDO_OUTILS_EXAMEN_CONFIGURATION_H
#define MIRDO_OUTILS_EXAMEN_CONFIGURATION_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mirdo/rendu/modele_trace.h"

namespace mirdo::outils {

// Where the load stopped.
struct FauteExaminee {
    std::string section;
    std::string cle;     // empty when the fault is the section's as a whole
    std::string valeur;  // the text as it stands in the file
    std::string raison;  // why the library refuses it
    bool cleAbsente = false;
};

// What the channel's driver makes of its characteristics, connecting
// nothing (ProCheckCharacteristics).
struct JugementExamine {
    bool juge = false;      // the driver exports the entry point
    uint16_t statut = 0;    // 0: ProConnect would accept the text
    std::string nomStatut;  // the driver's name for that status; empty when none
    std::string raison;     // why it refuses
};

struct CanalExamine {
    Canal canal;                   // as loaded, PADs, LADs and names below
    uint16_t numero = 0;           // the index number the drivers get
    bool numeroValide = true;      // start-up serves it
    std::string section;           // the Canal section start-up finds; empty when none
    std::string caracteristiques;  // what start-up stores (30 characters at most)
    bool caracteristiquesCoupees = false;
    // Absent when its driver did not load, or start-up finds no section.
    std::optional<JugementExamine> jugement;
};

enum class EtatPilote {
    SansNomLib,      // no NomLib key for the protocol
    CheminTropLong,  // directory and NomLib do not fit the library's 260 bytes
    Absent,          // no such file
    Nom16Bits,       // the path holds w16 or W16: the library never loads it
    Refuse,          // the system refuses to load it
    Incomplet,       // one of the nine entry points is missing
    Complet,
};

struct PiloteExamine {
    uint16_t protocole = 0;
    std::string nomLib;
    std::string chemin;
    EtatPilote etat = EtatPilote::SansNomLib;
    std::string raisonSysteme;  // the system's own words, for Refuse
    std::vector<std::string> manquants;
    std::vector<std::string> facultatifs;  // the optional entry points it exports
    bool identifie = false;                // ProIdentify was exported and called
    uint16_t statutIdentification = 0;
    std::string version;  // bytes 102 to 105 of the identification area
};

struct AvertissementExamine {
    std::string genre;  // a short name, for JSON: "unknown-key", "section-beyond-count"...
    uint32_t ligne = 0;
    std::string section;
    std::string cle;  // empty for a section as a whole
    std::string valeur;
    std::string message;
};

struct Examen {
    std::string chemin;     // the file, as a full path
    std::string illisible;  // why the file cannot be read; empty when it can
    uint16_t statut = 0;    // what the initialisation would latch from the load
    std::optional<FauteExaminee> faute;
    std::vector<CanalExamine> canaux;  // in the library's order
    std::vector<PiloteExamine> pilotes;
    std::vector<AvertissementExamine> avertissements;  // in file order
};

// Runs the core's examination on the file. The core's state is put back
// afterwards, tree freed.
Examen ExaminerConfiguration(const std::string &chemin);

// mirdo.ini in the Windows directory, as the library finds it; empty when
// that directory cannot be obtained.
std::string ConfigurationInstallee();

// The names of a LAD, its own first, then its aliases by number (the
// library keeps the highest alias first and the own name last).
std::vector<Nom> NomsEnOrdre(const LAD &lad);

}  // namespace mirdo::outils

#endif
