// Every section and key of mirdo.ini the library reads, in one place: the
// loader, the channel start-up and the driver loading name them from here,
// and the examination's warnings compare a file's keys with this list.
#ifndef MIRDO_CONFIG_CLES_H
#define MIRDO_CONFIG_CLES_H

#include <cstdint>

namespace mirdo {

namespace cle {
constexpr char CONFIG[] = "CONFIG";
constexpr char NB_CANAUX[] = "NbCanaux";
constexpr char DIR[] = "DIR";
constexpr char DIR_EXE[] = "DirExe";
// [Canal%d]
constexpr char TCANAL[] = "Tcanal";
constexpr char INDEX[] = "Index";
constexpr char TCONNEXION[] = "Tconnexion";
constexpr char PROTOCOLE[] = "Protocole";
constexpr char NB_PAD[] = "NbPAD";
constexpr char CARACTERISTIQUES[] = "Caracteristiques";
// [Canal%d.PAD%d]
constexpr char PAD[] = "PAD";
constexpr char NB_LAD[] = "NbLAD";
// [Canal%d.PAD%d.LAD%d]
constexpr char LAD[] = "LAD";
constexpr char NOM_LAD[] = "NomLAD";
constexpr char NB_ALIAS[] = "NbAlias";
constexpr char NOM_ALIAS[] = "NomAlias";  // followed by the alias number, from 1
// [Protocole%u]
constexpr char NOM_LIB[] = "NomLib";
}  // namespace cle

// The counts NbCanaux, NbPAD and NbLAD run from 1, NbAlias from 0, all to this.
constexpr int32_t COMPTE_MAX = 255;

// The kinds of section the library reads, by the name it gives them.
enum class GenreSection : uint8_t { Autre, Config, Dir, Canal, PAD, LAD, Protocole, CanalMalNomme };

// A section name taken apart: its kind and its numbers (Canal<canal>.PAD<pad>.LAD<lad>).
struct NomSection {
    GenreSection genre;
    int32_t canal, pad, lad, protocole;
};

// The kind of a section, its name compared without regard to case as the
// profile functions compare it. A name that begins as a channel's but is
// not one the loader writes (Canal01, Canal1.LAD1) is CanalMalNomme.
NomSection AnalyserSection(const char *nom);

// What the library keeps of an integer key: 0 for a text key, else the
// field's width in bits. Answers false when the library never reads the key
// in that kind of section; NomAlias<m> is known for every m (its count is the
// caller's to check), with `alias` set to m, 0 for any other key.
bool CleLue(GenreSection genre, const char *cle, uint8_t *bits, int32_t *alias);

// The known key of that kind of section nearest to `cle` when it differs by
// one or two letters (a misspelling); null when none is that near.
const char *CleVoisine(GenreSection genre, const char *cle);

// The library leaves a driver's own sections and keys to it: the keys of a
// Protocole section other than NomLib, and any section it does not read.
bool SectionDuPilote(GenreSection genre);

}  // namespace mirdo

#endif
