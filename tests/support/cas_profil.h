// The profile functions' table of cases: files, the key asked for, and what
// GetPrivateProfileStringA and GetPrivateProfileIntA answer. Run through the
// build's profile reader (tests/plateforme/profil.cpp) and through the
// checker's reading of the same files (tests/outils/commandes_check_parite.cpp).
#ifndef MIRDO_TESTS_CAS_PROFIL_H
#define MIRDO_TESTS_CAS_PROFIL_H

#include <cstdint>
#include <string_view>

namespace mirdo::essai {

using namespace std::literals;

// In place of a content, the cases where there is no file to read: a file
// missing from an existing directory reads as an empty file, any other
// failure gives the default as it is.
constexpr std::string_view FICHIER_ABSENT = "<fichier absent>";
// The path's directory does not exist. The default then keeps its quotes but still loses its
// trailing space: the default "d" followed by a space answers "d" with its quotes here, and plain
// d when only the file is missing.
constexpr std::string_view REPERTOIRE_ABSENT = "<repertoire absent>";
// The path names a directory itself; the row that uses it expects the same answer as for a missing
// directory.
constexpr std::string_view REPERTOIRE = "<repertoire>";

// One question and its answer. Rows fill the fields by position, so a field moved or inserted here
// shifts every row below, and the neighbouring strings would still compile in the wrong places.
struct CasTexte {
    const char *nom;
    // A view rather than a pointer, since some contents hold zero bytes. Those rows need the sv
    // suffix: "[S]\nk=a\0b\n"sv is 10 bytes long, while the same literal without it would be
    // measured up to the zero and keep 7.
    std::string_view contenu;
    // Passed as the caller would write it: it may carry blanks around the name, or be empty to
    // reach the keys placed before any header.
    const char *section;
    const char *cle;
    const char *defaut;
    // Size of the buffer in characters, terminator included: 4 leaves room for abc, and 1 for the
    // empty string only.
    uint32_t taille;
    // Ends at its first zero, so a value cut at a zero byte is written as the part before it.
    const char *attendu;  // the answer is always its length
};

// Six characters of value: 7 is the smallest size that returns it whole.
constexpr const char *SIMPLE = "[S]\nk=abcdef\n";
// The quotes weigh on the cut. After the opening one, seven characters remain, abcdef and the
// closing quote. Size 4 gives abc, size 7 gives only abcde although abcdef would fit, and size 8
// gives abcdef. The answers agree with a copy cut to the size first, whose last character is then
// dropped once the size reaches 7.
constexpr const char *ENTRE_GUILLEMETS = "[S]\nk=\"abcdef\"\n";
// The third header differs from the first by case alone, so it counts as a second S. Its keys stay
// out of reach: asking S for l gives the default, not quatre.
constexpr const char *DOUBLONS = "[S]\nk=un\n[T]\nj=deux\n[s]\nk=trois\nl=quatre\n";

// Being const, the table is private to each source file that includes it. When adding a row, mind
// the escapes: \x takes every hexadecimal digit that follows, so a letter from a to f right after
// one would be swallowed. The UTF-16 rows spell out each zero byte; the little-endian one ends
// with an explicit \0 because sv does not count the literal's own terminator. A key line without
// an equals sign still counts as the first match, and gives the default even if the same key has a
// value further down.
const CasTexte CAS_TEXTE[] = {
    // Line ends, white space, case.
    {"Simple", SIMPLE, "S", "k", "d", 64, "abcdef"},
    {"FinsCrLf", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "d", 64, "w"},
    {"FinsCr", "[S]\rk=v\rj=w\r", "S", "j", "d", 64, "w"},
    {"FinsMelees", "[S]\r\nk=v\rj=w\nl=x", "S", "l", "d", 64, "x"},
    {"SansFinDeLigne", "[S]\nk=v", "S", "k", "d", 64, "v"},
    {"LignesVides", "\n\n[S]\n\r\n\nk=v\n\n", "S", "k", "d", 64, "v"},
    {"BlancsAutour", "  [ S ]  \n  k  =   v  w \t\n", "S", "k", "d", 64, "v  w"},
    {"Tabulations", "[S]\n\tk\t=\tv\t\n", "S", "k", "d", 64, "v"},
    {"BlancsDansLeNom", "[S]\nma cle = v\n", "S", "ma cle", "d", 64, "v"},
    {"NomsDemandesRognes", "[S]\nk=v\n", " S ", " k ", "d", 64, "v"},
    {"Casse", "[Sec]\nCle=V\n", "sEC", "cLE", "d", 64, "V"},
    {"CasseAsciiSeulement", "[S\xE9]\nk=v\n", "S\xC9", "k", "d", 64, "d"},
    {"MarqueUtf8", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "d", 64, "v"},
    {"CtrlZFinal", "[S]\nk=v\x1a", "S", "k", "d", 64, "v"},
    {"BlancsDeControle", "[S]\n\vk\f=\v\fv\f\v\n", "S", "k", "d", 64, "v"},
    {"EspaceInsecable", "[S]\nk=\xA0v\xA0\n", "S", "k", "d", 64, "\xA0v\xA0"},
    {"ControleNonRogne", "[S]\nk=\x01v\x01\n", "S", "k", "d", 64, "\x01v\x01"},
    {"ZeroDansLaValeur", "[S]\nk=a\0b\n"sv, "S", "k", "d", 64, "a"},
    {"ZeroDansLeNom", "[S]\nk\0x=v\n"sv, "S", "k", "d", 64, "v"},
    {"Utf16PetitBoutiste", "\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0v\0\n\0"sv, "S", "k", "d", 64, "v"},
    {"Utf16GrosBoutiste", "\xFE\xFF\0[\0S\0]\0\n\0k\0=\0v\0\n"sv, "S", "k", "d", 64, "v"},
    // No comment syntax.
    {"PointVirguleEstUneCle", "[S]\n;k=v\n", "S", ";k", "d", 64, "v"},
    {"DieseEstUneCle", "[S]\n#k=v\n", "S", "#k", "d", 64, "v"},
    {"LigneDeNote", "[S]\n; note\nk=v\n", "S", "k", "d", 64, "v"},
    {"NoteEnFinDeValeur", "[S]\nk=valeur ; note\n", "S", "k", "d", 64, "valeur ; note"},
    {"EgalDansLaValeur", "[S]\nk=a=b\n", "S", "k", "d", 64, "a=b"},
    {"TabulationDansLaValeur", "[S]\nk=a\tb\n", "S", "k", "d", 64, "a\tb"},
    // Sections.
    {"EspaceDansLeNom", "[ma section]\nk=v\n", "ma section", "k", "d", 64, "v"},
    {"CrochetDansLeNom", "[a]b]\nk=v\n", "a]b", "k", "d", 64, "v"},
    {"TexteApresEnTete", "[S] x\nk=v\n", "S", "k", "d", 64, "v"},
    {"EnTeteSansCrochetEstUneCle", "[S]\n[T=v\n", "S", "[T", "d", 64, "v"},
    {"ClesAvantToutEnTete", "k=v\n[S]\nj=w\n", "S", "k", "d", 64, "d"},
    {"SectionSansNomAvantToutEnTete", "k=v\n[S]\nj=w\n", "", "k", "d", 64, "v"},
    {"EnTeteVideRepete", "k=a\n[]\nk=b\nj=c\n", "", "j", "d", 64, "d"},
    // Duplicates: the first key wins, only the first section is searched.
    {"PremiereCle", DOUBLONS, "S", "k", "d", 64, "un"},
    {"SectionEnDouble", DOUBLONS, "S", "l", "d", 64, "d"},
    {"AutreSection", DOUBLONS, "T", "j", "d", 64, "deux"},
    // Quotes.
    {"GuillemetsDoubles", "[S]\nk=\"v w\"\n", "S", "k", "d", 64, "v w"},
    {"GuillemetsSimples", "[S]\nk='v'\n", "S", "k", "d", 64, "v"},
    {"GuillemetOuvertSeul", "[S]\nk=\"v\n", "S", "k", "d", 64, "\"v"},
    {"GuillemetFermantSeul", "[S]\nk=v\"\n", "S", "k", "d", 64, "v\""},
    {"GuillemetsDifferents", "[S]\nk=\"v'\n", "S", "k", "d", 64, "\"v'"},
    {"GuillemetUnique", "[S]\nk=\"\n", "S", "k", "d", 64, "\""},
    {"GuillemetsVides", "[S]\nk=\"\"\n", "S", "k", "d", 64, ""},
    {"GuillemetsInterieurs", "[S]\nk=a\"b\"\n", "S", "k", "d", 64, "a\"b\""},
    {"BlancsEntreGuillemets", "[S]\nk=\"  v  \"\n", "S", "k", "d", 64, "  v  "},
    {"BlancsAutourDesGuillemets", "[S]\nk = \"v\" \n", "S", "k", "d", 64, "v"},
    {"GuillemetsAuxDeuxBouts", "[S]\nk=\"a\" b \"c\"\n", "S", "k", "d", 64, "a\" b \"c"},
    // Values cut to the buffer.
    {"Coupee", SIMPLE, "S", "k", "d", 4, "abc"},
    {"CoupeeTaille1", SIMPLE, "S", "k", "d", 1, ""},
    {"CoupeeTaille2", SIMPLE, "S", "k", "d", 2, "a"},
    {"TientJuste", SIMPLE, "S", "k", "d", 7, "abcdef"},
    {"EntreGuillemetsCoupee", ENTRE_GUILLEMETS, "S", "k", "d", 4, "abc"},
    {"EntreGuillemetsCoupeeAvantLeFermant", ENTRE_GUILLEMETS, "S", "k", "d", 7, "abcde"},
    {"EntreGuillemetsTientJuste", ENTRE_GUILLEMETS, "S", "k", "d", 8, "abcdef"},
    // Empty values, missing file, section or key.
    {"ValeurVide", "[S]\nk=\n", "S", "k", "d", 64, ""},
    {"ValeurBlanche", "[S]\nk=   \n", "S", "k", "d", 64, ""},
    {"CleSansEgal", "[S]\nk\n", "S", "k", "d", 64, "d"},
    {"CleSansEgalMasqueLaSuivante", "[S]\nk\nk=v\n", "S", "k", "d", 64, "d"},
    {"FichierAbsent", FICHIER_ABSENT, "S", "k", "d", 64, "d"},
    {"FichierVide", "", "S", "k", "d", 64, "d"},
    {"SectionAbsente", SIMPLE, "T", "k", "d", 64, "d"},
    {"CleAbsente", SIMPLE, "S", "j", "d", 64, "d"},
    // The default.
    {"DefautVide", SIMPLE, "S", "j", "", 64, ""},
    {"DefautCoupe", SIMPLE, "S", "j", "defaut", 4, "def"},
    {"DefautSansEspacesFinaux", SIMPLE, "S", "j", "d  ", 64, "d"},
    {"DefautToutEnEspaces", SIMPLE, "S", "j", "   ", 64, " "},
    {"DefautGardeSaTabulation", SIMPLE, "S", "j", "d\t", 64, "d\t"},
    {"DefautEntreGuillemets", SIMPLE, "S", "j", "\"d\"", 64, "d"},
    {"DefautFichierAbsent", FICHIER_ABSENT, "S", "k", "\"d\" ", 64, "d"},
    {"DefautRepertoireAbsent", REPERTOIRE_ABSENT, "S", "k", "\"d\" ", 64, "\"d\""},
    {"DefautFichierEstUnRepertoire", REPERTOIRE, "S", "k", "\"d\" ", 64, "\"d\""},
};

// No section and no size here: the contents use [S], and the missing-section row gets its effect
// by writing [T] in the file instead.
struct CasEntier {
    const char *nom;
    std::string_view contenu;
    const char *cle;
    // Signed, and answered as its 32-bit pattern: -3 comes back as 0xFFFFFFFD.
    int32_t defaut;
    // Unsigned, so a negative number is written in two's complement: -5 is 0xFFFFFFFB.
    uint32_t attendu;
};

// Text without a number and no text at all differ: abc or a lone sign gives 0, while an empty,
// blank or empty-quoted value gives the default 7. Reading stops at the first character that does
// not fit, so 0X10 yields the 0 before the capital X. Overflow wraps modulo 2^32 instead of
// saturating: 4294967297 is 2^32 + 1 and gives 1, its negative gives 0xFFFFFFFF, and the
// twenty-nine ones kept from the long value give 1729917383.
const CasEntier CAS_ENTIER[] = {
    {"Simple", "[S]\nk=12\n", "k", 7, 12},
    {"Plus", "[S]\nk=+1\n", "k", 7, 1},
    {"Negatif", "[S]\nk=-5\n", "k", 7, 0xFFFFFFFBu},
    {"ZerosEnTete", "[S]\nk=010\n", "k", 7, 10},
    {"Hexadecimal", "[S]\nk=0x10\n", "k", 7, 16},
    {"HexadecimalChiffresMajuscules", "[S]\nk=0xFF\n", "k", 7, 255},
    {"HexadecimalPrefixeMajuscule", "[S]\nk=0X10\n", "k", 7, 0},
    {"NegatifHexadecimal", "[S]\nk=-0x10\n", "k", 7, 0xFFFFFFF0u},
    {"Binaire", "[S]\nk=0b101\n", "k", 7, 5},
    {"Octal", "[S]\nk=0o17\n", "k", 7, 15},
    {"PrefixeSeul", "[S]\nk=0x\n", "k", 7, 0},
    {"CaracteresEnSuite", "[S]\nk=12abc\n", "k", 7, 12},
    {"DeuxNombres", "[S]\nk=12 34\n", "k", 7, 12},
    {"Lettres", "[S]\nk=abc\n", "k", 7, 0},
    {"SigneSeul", "[S]\nk=-\n", "k", 7, 0},
    {"BlancApresLeSigne", "[S]\nk=- 5\n", "k", 7, 0},
    {"Blancs", "[S]\nk=  42  \n", "k", 7, 42},
    {"EntreGuillemets", "[S]\nk=\"42\"\n", "k", 7, 42},
    {"Depassement", "[S]\nk=4294967297\n", "k", 7, 1},
    {"DepassementNegatif", "[S]\nk=-4294967297\n", "k", 7, 0xFFFFFFFFu},
    {"AuDelaDeInt32", "[S]\nk=2147483648\n", "k", 7, 2147483648u},
    // The value is read into 30 characters: the digits past 29 are lost.
    {"ValeurLongue", "[S]\nk=11111111111111111111111111111111111\n", "k", 7, 1729917383u},
    {"ValeurVide", "[S]\nk=\n", "k", 7, 7},
    {"ValeurBlanche", "[S]\nk=   \n", "k", 7, 7},
    {"GuillemetsVides", "[S]\nk=\"\"\n", "k", 7, 7},
    {"CleAbsente", "[S]\nk=12\n", "j", 7, 7},
    {"SectionAbsente", "[T]\nk=12\n", "k", 7, 7},
    {"FichierAbsent", FICHIER_ABSENT, "k", 7, 7},
    {"DefautNegatif", "[S]\nk=12\n", "j", -3, 0xFFFFFFFDu},
};

}  // namespace mirdo::essai

#endif
