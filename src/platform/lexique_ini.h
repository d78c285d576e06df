// How the Win32 profile functions take an ini file apart, as pure code: the
// text of a file by its byte order mark, its lines, the header rule, the
// trimming, the cut at NUL, the comparison of names and the reading of a
// number. One lexer for every reader of mirdo.ini in the library: the POSIX
// profile reader (posix/profil_fichier.cpp) and the checker
// (config/lignes_ini.cpp), which must both read the file the Windows build
// reads with GetPrivateProfileStringA. Compiled into both builds; it
// allocates nothing (a decoded text goes where the caller says).
//
// The rules (docs/configuration.md, "Profile syntax"): lines end at CR or
// LF; white space (that of the C locale's isspace, and Ctrl-Z) around lines,
// names and values is trimmed, and a NUL byte ends a name or value; there is
// no comment syntax. A line starting with '[' and holding a later ']' opens
// a section named by what lies between the '[' and the last ']'. Any other
// line is a key: the text before the first '=' names it, the text after is
// its value.
#ifndef MIRDO_PLATFORM_LEXIQUE_INI_H
#define MIRDO_PLATFORM_LEXIQUE_INI_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirdo::ini {

// --- the text of a file ---

// The profile functions read a file that starts with a byte order mark in
// the encoding it names, any other as bytes. The text given to the lexer is
// UTF-8 (or the bytes as they are): a file saved as UTF-16 by a Windows
// editor reads as one saved as UTF-8.
struct Contenu {
    std::string_view octets;  // the content after its mark
    bool utf16;
    bool grosBoutiste;  // UTF-16 with its most significant byte first
};

Contenu SansMarque(std::string_view fichier);

// The length of the text of `c`: its bytes' length, or that of the UTF-8
// the UTF-16 units give.
size_t LongueurTexte(const Contenu &c);

// Writes the text of a UTF-16 content, LongueurTexte(c) bytes, into
// `sortie`. A lone surrogate becomes '?', as the profile functions render
// what the code page cannot hold; an odd last byte is dropped.
void DecoderUtf16(const Contenu &c, char *sortie);

// --- lines ---

// The white space of the profile functions: the C locale's isspace (space,
// tab, LF, VT, FF, CR) and Ctrl-Z, the end of file mark of old editors. Bytes
// of 0x80 and above are never white space, whatever the process's locale.
bool EstBlanc(char c);

// `texte` without the white space at either end.
std::string_view Rogner(std::string_view texte);

enum class GenreLigne : uint8_t { EnTete, Cle };

// A line that is a section header or a key. Views into the lexer's text.
struct LigneIni {
    uint32_t numero;  // from 1, as an editor counts lines: LF, CR LF or CR ends one
    GenreLigne genre;
    std::string_view nom;     // the section's or the key's name, trimmed, up to a NUL
    bool egal;                // a key line holding '='; a key without has no value,
                              // yet hides a later line of the same key
    std::string_view valeur;  // the key's value, trimmed, up to a NUL; empty otherwise
};

// The lines of a text, in order; blank lines are passed over.
class LexiqueIni {
public:
    explicit LexiqueIni(std::string_view texte) : texte_(texte) {}

    // The next header or key line; false at the end of the text.
    bool Suivante(LigneIni &ligne);

private:
    std::string_view texte_;
    size_t position_ = 0;
    uint32_t numero_ = 0;
};

// --- names ---

// ASCII case folding: names match without regard to the case of A to Z.
char Plier(char c);

// Two names equal without regard to case.
bool MemeNom(std::string_view a, std::string_view b);

// The hash of a name folded to lower case (platform/hachage.h); `graine`
// tells apart the names of several spaces kept in one table.
uint64_t HacherNom(std::string_view nom, uint64_t graine = 0);

// --- numbers ---

// GetPrivateProfileIntA reads the value into 30 characters first: what
// lies past the 29th is never read.
constexpr uint32_t TAILLE_ENTIER = 30;

// GetPrivateProfileIntA's reading of a value (RtlUnicodeStringToInteger in
// base 0): control characters and spaces skipped, a sign, a base prefix 0b,
// 0o or 0x (lower case only), then the digits of that base, wrapping to 32
// bits.
struct Nombre {
    uint32_t valeur;  // as the profile functions answer it
    size_t fin;       // where the reading stopped: what follows is never read
    bool chiffres;    // at least one digit was read (after the prefix, if any)
    bool depasse;     // the number, without its sign, does not fit 32 bits
};

Nombre LireNombre(std::string_view texte);

}  // namespace mirdo::ini

#endif
