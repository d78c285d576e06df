// Calls to the library as the client commands print them: who made the call,
// the call with its arguments, and the status by name and meaning, in
// aligned columns; what came back on the lines below.
#ifndef MIRDO_OUTILS_JOURNAL_APPELS_H
#define MIRDO_OUTILS_JOURNAL_APPELS_H

#include <cstdint>
#include <ostream>
#include <string>

#include "mirdo/rendu/octets_texte.h"

namespace mirdo::outils {

class JournalAppels {
public:
    // `largeurActeur` 0 leaves the caller's column out.
    JournalAppels(std::ostream &sortie, size_t largeurActeur, size_t largeurAppel)
        : sortie_(sortie), largeurActeur_(largeurActeur), largeurAppel_(largeurAppel)
    {}

    // A heading, with a blank line before all but the first.
    void Section(const std::string &titre);
    // One call and its status; answers the status, for chaining. A
    // driver's own status comes with the name its driver gives it, if any.
    uint16_t Appel(const std::string &acteur, const std::string &appel, uint16_t statut,
                   const std::string &nomPilote = "");
    // A line under the last call.
    void Detail(const std::string &texte);
    // Bytes sent and received, the ASCII columns aligned.
    void Echange(const Octets &envoye, const Octets *recu);
    // A line of the section, not tied to a call.
    void Note(const std::string &texte);
    // Lines of text (a rendered tree), set apart by a blank line and
    // indented as the section's lines.
    void Bloc(const std::string &texte);

private:
    std::string Retrait() const;

    std::ostream &sortie_;
    size_t largeurActeur_;
    size_t largeurAppel_;
    bool premiereSection_ = true;
};

// A text between double quotes, escaped as the tree renderer escapes it.
std::string Cite(const std::string &texte);

}  // namespace mirdo::outils

#endif
