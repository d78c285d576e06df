// The ini lexer: the text by its mark, the lines, the names, the numbers.
#include "platform/lexique_ini.h"

#include "platform/hachage.h"

namespace mirdo::ini {

namespace {

constexpr std::string_view MARQUE_UTF8 = "\xEF\xBB\xBF";
constexpr std::string_view MARQUE_UTF16LE = "\xFF\xFE";
constexpr std::string_view MARQUE_UTF16BE = "\xFE\xFF";

// The `n` characters of `texte` from `debut`, fewer at its end: a part
// without substr's range check, whose failure is an exception of the C++
// runtime, which a C client that loads the library at run time cannot carry
// once memory is short. Every start here lies within the text.
std::string_view Partie(std::string_view texte, size_t debut, size_t n = std::string_view::npos)
{
    if (debut > texte.size())
        debut = texte.size();
    const size_t reste = texte.size() - debut;
    return std::string_view(texte.data() + debut, n < reste ? n : reste);
}

bool Commence(std::string_view texte, std::string_view debut)
{
    return Partie(texte, 0, debut.size()) == debut;
}

char32_t Unite(const Contenu &c, size_t i)
{
    const auto a = static_cast<unsigned char>(c.octets[2 * i]);
    const auto b = static_cast<unsigned char>(c.octets[2 * i + 1]);
    return static_cast<char32_t>(c.grosBoutiste ? (a << 8) | b : (b << 8) | a);
}

size_t LongueurUtf8(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Calls f(c) for each character of a UTF-16 content, a lone surrogate as '?'.
template <typename F>
void PourChaqueCaractere(const Contenu &c, F &&f)
{
    const size_t unites = c.octets.size() / 2;
    for (size_t i = 0; i < unites; ++i) {
        const char32_t u = Unite(c, i);
        const bool haute = u >= 0xD800 && u < 0xDC00;
        const bool basse = u >= 0xDC00 && u < 0xE000;
        if (haute && i + 1 < unites && Unite(c, i + 1) >= 0xDC00 && Unite(c, i + 1) < 0xE000) {
            f(0x10000 + ((u - 0xD800) << 10) + (Unite(c, i + 1) - 0xDC00));
            ++i;
        } else {
            f(haute || basse ? U'?' : u);
        }
    }
}

char *EcrireUtf8(char *sortie, char32_t c)
{
    if (c < 0x80) {
        *sortie++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *sortie++ = static_cast<char>(0xC0 | (c >> 6));
        *sortie++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *sortie++ = static_cast<char>(0xE0 | (c >> 12));
        *sortie++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *sortie++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *sortie++ = static_cast<char>(0xF0 | (c >> 18));
        *sortie++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *sortie++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *sortie++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return sortie;
}

// A name or value ends at a NUL byte, as the C strings of the profile
// functions do; the trimming was done on the whole text before.
std::string_view JusquAuNul(std::string_view texte)
{
    return Partie(texte, 0, texte.find('\0'));
}

// A trimmed, non-empty line taken apart.
void Decouper(std::string_view ligne, LigneIni &l)
{
    const size_t crochet = ligne.rfind(']');
    if (ligne.front() == '[' && crochet != std::string_view::npos && crochet > 0) {
        l.genre = GenreLigne::EnTete;
        l.nom = JusquAuNul(Rogner(Partie(ligne, 1, crochet - 1)));
        l.egal = false;
        l.valeur = {};
        return;
    }
    l.genre = GenreLigne::Cle;
    const size_t egal = ligne.find('=');
    l.egal = egal != std::string_view::npos;
    if (!l.egal) {
        l.nom = JusquAuNul(ligne);
        l.valeur = {};
        return;
    }
    l.nom = JusquAuNul(Rogner(Partie(ligne, 0, egal)));
    l.valeur = JusquAuNul(Rogner(Partie(ligne, egal + 1)));
}

uint32_t Chiffre(char c)
{
    return c >= '0' && c <= '9'   ? static_cast<uint32_t>(c - '0')
           : c >= 'a' && c <= 'z' ? static_cast<uint32_t>(c - 'a' + 10)
           : c >= 'A' && c <= 'Z' ? static_cast<uint32_t>(c - 'A' + 10)
                                  : 36;
}

}  // namespace

Contenu SansMarque(std::string_view fichier)
{
    if (Commence(fichier, MARQUE_UTF8))
        return Contenu{Partie(fichier, MARQUE_UTF8.size()), false, false};
    if (Commence(fichier, MARQUE_UTF16LE))
        return Contenu{Partie(fichier, MARQUE_UTF16LE.size()), true, false};
    if (Commence(fichier, MARQUE_UTF16BE))
        return Contenu{Partie(fichier, MARQUE_UTF16BE.size()), true, true};
    return Contenu{fichier, false, false};
}

size_t LongueurTexte(const Contenu &c)
{
    if (!c.utf16)
        return c.octets.size();
    size_t longueur = 0;
    PourChaqueCaractere(c, [&](char32_t u) { longueur += LongueurUtf8(u); });
    return longueur;
}

void DecoderUtf16(const Contenu &c, char *sortie)
{
    PourChaqueCaractere(c, [&](char32_t u) { sortie = EcrireUtf8(sortie, u); });
}

bool EstBlanc(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a';
}

std::string_view Rogner(std::string_view texte)
{
    while (!texte.empty() && EstBlanc(texte.front()))
        texte.remove_prefix(1);
    while (!texte.empty() && EstBlanc(texte.back()))
        texte.remove_suffix(1);
    return texte;
}

bool LexiqueIni::Suivante(LigneIni &ligne)
{
    while (position_ < texte_.size()) {
        size_t fin = texte_.find_first_of("\r\n", position_);
        if (fin == std::string_view::npos)
            fin = texte_.size();
        const std::string_view brute = Partie(texte_, position_, fin - position_);
        // CR LF ends one line, as do LF alone and CR alone.
        position_ = fin + (Partie(texte_, fin, 2) == "\r\n" ? 2 : 1);
        ++numero_;
        const std::string_view nette = Rogner(brute);
        if (nette.empty())
            continue;
        ligne.numero = numero_;
        Decouper(nette, ligne);
        return true;
    }
    return false;
}

char Plier(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MemeNom(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Plier(a[i]) != Plier(b[i]))
            return false;
    return true;
}

uint64_t HacherNom(std::string_view nom, uint64_t graine)
{
    return HacherOctets(nom.data(), nom.size(), graine, Plier);
}

Nombre LireNombre(std::string_view texte)
{
    const auto en = [&](size_t i) { return i < texte.size() ? texte[i] : '\0'; };
    size_t i = 0;
    while (i < texte.size() && texte[i] != '\0' && static_cast<unsigned char>(texte[i]) <= ' ')
        ++i;
    const bool negatif = en(i) == '-';
    if (en(i) == '+' || en(i) == '-')
        ++i;
    uint32_t base = 10;
    if (en(i) == '0' && (en(i + 1) == 'b' || en(i + 1) == 'o' || en(i + 1) == 'x')) {
        base = en(i + 1) == 'b' ? 2 : en(i + 1) == 'o' ? 8 : 16;
        i += 2;
    }
    Nombre n{0, i, false, false};
    uint64_t entier = 0;
    for (uint32_t chiffre; (chiffre = Chiffre(en(n.fin))) < base; ++n.fin) {
        n.valeur = n.valeur * base + chiffre;
        n.chiffres = true;
        entier = entier * base + chiffre;
        n.depasse = n.depasse || entier > 0xFFFFFFFFull;
        entier &= 0x1FFFFFFFFull;  // kept past 32 bits only to see it pass them
    }
    if (negatif)
        n.valeur = 0u - n.valeur;
    return n;
}

}  // namespace mirdo::ini
