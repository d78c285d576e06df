// mirdo.ini as the checker reads it: the file whole, its text and lines
// taken by the lexer every reader of the file shares (platform/lexique_ini.h,
// the rules of the Win32 profile functions), and, filled in one pass over
// the lines, the first line of each section name and of each key in the
// first section of its name: what the profile functions read of repeated
// names. Its memory is the platform's work memory, given back with it.
#ifndef MIRDO_CONFIG_LIGNES_INI_H
#define MIRDO_CONFIG_LIGNES_INI_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/lexique_ini.h"

namespace mirdo {

// One line of the pass, with the line the library reads for its name.
struct LigneLue {
    ini::LigneIni ligne;
    // A header: the line of the first header of that name (its own when it
    // is the first). A key: the line of the first line of that key in its
    // section (its own when it is the first); 0 in a repeated section, whose
    // keys are never read.
    uint32_t premiere;
};

class LignesIni {
public:
    LignesIni() = default;
    ~LignesIni();
    LignesIni(const LignesIni &) = delete;
    LignesIni &operator=(const LignesIni &) = delete;

    // Reads the file at `chemin` whole and makes room for its tables. 0; or
    // the reason it cannot, one clause ("it cannot be read", "its memory
    // cannot be had"). No size is too large but for memory.
    const char *Lire(const char *chemin);

    // The next line of the pass, in file order, the tables filled as it
    // goes; false at the end.
    bool Suivante(LigneLue &l);

    // Once the pass is over: the line of key `cle` in the first section
    // `section`, 0 when there is none; and the value the profile functions
    // give for it, false when there is none (no such key, or its line has
    // no '='). Names match as the lexer matches them.
    uint32_t LigneCle(std::string_view section, std::string_view cle) const;
    bool Valeur(std::string_view section, std::string_view cle, std::string_view &valeur) const;

private:
    static constexpr uint32_t SECTION = UINT32_MAX;
    // A section's first header (`section` SECTION), or a key's first line
    // in the section of entry `section`.
    struct Entree {
        uint32_t section;
        ini::LigneIni ligne;
    };

    // The entry of that name, or the free slot where it goes: its slot.
    uint32_t *Case(uint32_t section, std::string_view nom) const;
    // The first entry of the line's name: its number, the line's own entry
    // when it is the first.
    uint32_t Noter(uint32_t section, const ini::LigneIni &ligne);
    // The entry of the first section of that name; SECTION when none.
    uint32_t Section(std::string_view nom) const;

    void *octets_ = nullptr;  // the file
    void *texte_ = nullptr;   // its text, when it had to be decoded
    void *tables_ = nullptr;  // the entries and their slots
    ini::LexiqueIni lexique_{std::string_view()};
    Entree *entrees_ = nullptr;
    uint32_t nbEntrees_ = 0;
    uint32_t *cases_ = nullptr;
    size_t masque_ = 0;
    // The entry of the section of the pass; SECTION in a repeated one.
    uint32_t courante_ = SECTION;
};

}  // namespace mirdo

#endif
