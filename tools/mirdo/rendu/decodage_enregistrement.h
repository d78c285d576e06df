// Decoding of one record's bytes into its values, and the faults a decoder
// reports.
#ifndef MIRDO_OUTILS_DECODAGE_ENREGISTREMENT_H
#define MIRDO_OUTILS_DECODAGE_ENREGISTREMENT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "mirdo/rendu/modele_trace.h"

namespace mirdo::outils {

enum class Defaut {
    MarqueurInconnu,              // an entry starts with none of "$#-%@&"
    EntreeTronquee,               // fewer bytes left than the record needs
    SansParent,                   // session, PAD, LAD or name with no parent before it
    SessionsApresCanaux,          // application or session after the channel tree began
    TexteNonTermine,              // no zero byte within a text field
    CaracteristiquesTropLongues,  // lgCaracteristiques above 30
    GenreInconnu,                 // single record: kind outside 1 to 6
};

struct ErreurDecodage {
    Defaut defaut;
    // Byte offset where the bytes stop making sense: an entry's marker for
    // faults of the sequence, the field itself for faults inside a record.
    size_t position;
    std::string message;  // one English sentence naming the offset
};

struct ResultatEnregistrement {
    Enregistrement enregistrement;
    std::optional<ErreurDecodage> erreur;
};

// The record of kind `genre` (1 to 6) in `octets`, as usDump hands it out:
// its first MIRDO_TAILLE_ENREGISTREMENT(genre) bytes are read, any further ones
// ignored. `decalage` is where octets[0] sits in a larger file, so that a
// fault names the file's offset rather than the record's.
ResultatEnregistrement DecoderEnregistrement(uint16_t genre, const uint8_t *octets, size_t taille,
                                             size_t decalage = 0);

// "offset 325 (0x145)": decimal to count with, hexadecimal to find the byte
// in a dump.
std::string DecrirePosition(size_t position);

// "application", "session", "channel", "PAD", "LAD", "name"; "record" for
// any other kind.
const char *NomGenre(uint16_t genre);

}  // namespace mirdo::outils

#endif
