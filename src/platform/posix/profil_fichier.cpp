// Parsing of an ini file as the Win32 profile functions parse it.
//
// Lines end at CR or LF (any run of them); white space around lines, names
// and values is trimmed, and a NUL byte ends a name or value; there is no
// comment syntax. A line starting with
// '[' and holding a later ']' opens a section named by what lies between
// the '[' and the last ']'. Any other line is a key: the text before the
// first '=' names it, the text after is its value. The first of duplicate
// keys wins, and of duplicate sections only the first is searched.
#include <cctype>

#include "platform/posix/profil.h"

namespace mirdo::posix {

namespace {

// The white space of the profile functions: isspace and Ctrl-Z, the end of
// file mark of old editors.
bool EstBlanc(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\x1a';
}

std::string_view Rogner(std::string_view texte)
{
    while (!texte.empty() && EstBlanc(texte.front()))
        texte.remove_prefix(1);
    while (!texte.empty() && EstBlanc(texte.back()))
        texte.remove_suffix(1);
    return texte;
}

char Plie(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The lines of a text, for the tables' first size: a file of N lines has
// fewer than N + 1 sections and keys.
size_t Lignes(std::string_view texte)
{
    size_t n = 1;
    for (char c : texte)
        n += c == '\n' || c == '\r';
    return n;
}

// A name or value ends at a NUL byte, as the C strings of the profile
// functions do; the trimming was done on the whole text before.
std::string_view JusquAuNul(std::string_view texte)
{
    return texte.substr(0, texte.find('\0'));
}

}  // namespace

size_t FichierProfil::HachageNom::operator()(std::string_view nom) const
{
    // FNV-1a of the folded bytes.
    uint64_t h = 14695981039346656037ull;
    for (char c : nom)
        h = (h ^ static_cast<unsigned char>(Plie(c))) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 32));
}

bool FichierProfil::EgaliteNom::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Plie(a[i]) != Plie(b[i]))
            return false;
    return true;
}

FichierProfil::FichierProfil(std::string_view octets) : texte_(TexteProfil(octets))
{
    const std::string_view contenu = texte_;
    sections_.reserve(Lignes(contenu) / 4 + 1);
    // The lines before any section header belong to a section of empty name.
    Sections::value_type *precedente = &*sections_.try_emplace(std::string_view()).first;
    Cles *courante = &precedente->second.cles;
    size_t debut = 0;
    while (debut < contenu.size()) {
        size_t fin = contenu.find_first_of("\r\n", debut);
        if (fin == std::string_view::npos)
            fin = contenu.size();
        Ligne(Rogner(contenu.substr(debut, fin - debut)), courante, precedente);
        debut = fin + 1;
    }
}

// Takes one trimmed line: a section header makes `courante` the keys of
// that section (null for a duplicate, whose keys are never searched), any
// other line adds a key to `courante`.
void FichierProfil::Ligne(std::string_view ligne, Cles *&courante, Sections::value_type *&precedente)
{
    if (ligne.empty())
        return;
    const size_t crochet = ligne.rfind(']');
    if (ligne.front() == '[' && crochet != std::string_view::npos && crochet > 0) {
        const std::string_view nom = JusquAuNul(Rogner(ligne.substr(1, crochet - 1)));
        auto [section, nouvelle] = sections_.try_emplace(nom);
        courante = nullptr;
        if (nouvelle) {
            courante = &section->second.cles;
            precedente->second.suivante = &*section;
            precedente = &*section;
        }
        return;
    }
    if (courante == nullptr)
        return;
    const size_t egal = ligne.find('=');
    if (egal == std::string_view::npos) {
        courante->try_emplace(JusquAuNul(ligne), ValeurCle{false, {}});
        return;
    }
    courante->try_emplace(JusquAuNul(Rogner(ligne.substr(0, egal))),
                          ValeurCle{true, JusquAuNul(Rogner(ligne.substr(egal + 1)))});
}

const FichierProfil::Sections::value_type *FichierProfil::TrouverSection(std::string_view nom) const
{
    const Sections::value_type *derniere = derniere_.load(std::memory_order_relaxed);
    if (derniere != nullptr) {
        if (EgaliteNom()(derniere->first, nom))
            return derniere;
        const Sections::value_type *suivante = derniere->second.suivante;
        if (suivante != nullptr && EgaliteNom()(suivante->first, nom)) {
            derniere_.store(suivante, std::memory_order_relaxed);
            return suivante;
        }
    }
    const auto s = sections_.find(nom);
    if (s == sections_.end())
        return nullptr;
    derniere_.store(&*s, std::memory_order_relaxed);
    return &*s;
}

bool FichierProfil::Valeur(std::string_view section, std::string_view cle,
                           std::string_view &valeur) const
{
    const Sections::value_type *s = TrouverSection(Rogner(section));
    if (s == nullptr)
        return false;
    const auto c = s->second.cles.find(Rogner(cle));
    if (c == s->second.cles.end() || !c->second.presente)
        return false;
    valeur = c->second.texte;
    return true;
}

}  // namespace mirdo::posix
