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
#include <new>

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

// A name or value ends at a NUL byte, as the C strings of the profile
// functions do; the trimming was done on the whole text before.
std::string_view JusquAuNul(std::string_view texte)
{
    return texte.substr(0, texte.find('\0'));
}

// FNV-1a of the folded bytes, 64 bits on every system.
uint64_t Hacher(std::string_view nom)
{
    uint64_t h = 14695981039346656037ull;
    for (char c : nom)
        h = (h ^ static_cast<unsigned char>(Plie(c))) * 1099511628211ull;
    return h;
}

}  // namespace

size_t FichierProfil::HachageNom::operator()(std::string_view nom) const
{
    const uint64_t h = Hacher(nom);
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
    // A section header holds a '[': no more sections than that, so the
    // sections never move while the file is parsed.
    size_t crochets = 1;
    for (char c : contenu)
        crochets += c == '[';
    // Ranks are 32 bits: a file of 4 G sections is out of this reader's
    // means, answered as memory would be.
    if (crochets >= AUCUNE)
        throw std::bad_alloc();
    sections_.reserve(crochets);
    size_t emplacements = 4;
    while (emplacements < 2 * crochets)
        emplacements *= 2;
    index_.assign(emplacements, 0);
    // The lines before any section header belong to a section of empty name.
    uint32_t courante = Ajouter(std::string_view());
    size_t debut = 0;
    while (debut < contenu.size()) {
        size_t fin = contenu.find_first_of("\r\n", debut);
        if (fin == std::string_view::npos)
            fin = contenu.size();
        Ligne(Rogner(contenu.substr(debut, fin - debut)), courante);
        debut = fin + 1;
    }
}

size_t FichierProfil::Emplacement(std::string_view nom, uint64_t &marque) const
{
    const uint64_t h = Hacher(nom);
    marque = h & ~0xFFFFFFFFull;
    const size_t masque = index_.size() - 1;
    for (size_t i = static_cast<size_t>(h) & masque;; i = (i + 1) & masque) {
        const uint64_t emplacement = index_[i];
        if (emplacement == 0 || ((emplacement & ~0xFFFFFFFFull) == marque &&
                                 EgaliteNom()(sections_[(emplacement & 0xFFFFFFFFu) - 1].nom, nom)))
            return i;
    }
}

uint32_t FichierProfil::Ajouter(std::string_view nom)
{
    uint64_t marque = 0;
    const size_t i = Emplacement(nom, marque);
    if (index_[i] != 0)
        return AUCUNE;
    sections_.emplace_back(nom);
    index_[i] = marque | sections_.size();
    return static_cast<uint32_t>(sections_.size() - 1);
}

uint32_t FichierProfil::Rang(std::string_view nom) const
{
    const uint32_t derniere = derniere_.load(std::memory_order_relaxed);
    for (uint32_t rang = derniere; rang < sections_.size() && rang <= derniere + 1; ++rang)
        if (EgaliteNom()(sections_[rang].nom, nom)) {
            derniere_.store(rang, std::memory_order_relaxed);
            return rang;
        }
    uint64_t marque = 0;
    const uint64_t emplacement = index_[Emplacement(nom, marque)];
    if (emplacement == 0)
        return AUCUNE;
    const uint32_t rang = static_cast<uint32_t>(emplacement & 0xFFFFFFFFu) - 1;
    derniere_.store(rang, std::memory_order_relaxed);
    return rang;
}

// Takes one trimmed line: a section header makes `courante` the rank of that
// section (AUCUNE for a repeated name, whose keys are never searched), any
// other line adds a key to `courante`.
void FichierProfil::Ligne(std::string_view ligne, uint32_t &courante)
{
    if (ligne.empty())
        return;
    const size_t crochet = ligne.rfind(']');
    if (ligne.front() == '[' && crochet != std::string_view::npos && crochet > 0) {
        courante = Ajouter(JusquAuNul(Rogner(ligne.substr(1, crochet - 1))));
        return;
    }
    if (courante == AUCUNE)
        return;
    Cles &cles = sections_[courante].cles;
    const size_t egal = ligne.find('=');
    if (egal == std::string_view::npos) {
        cles.try_emplace(JusquAuNul(ligne), ValeurCle{false, {}});
        return;
    }
    cles.try_emplace(JusquAuNul(Rogner(ligne.substr(0, egal))),
                     ValeurCle{true, JusquAuNul(Rogner(ligne.substr(egal + 1)))});
}

bool FichierProfil::Valeur(std::string_view section, std::string_view cle,
                           std::string_view &valeur) const
{
    const uint32_t rang = Rang(Rogner(section));
    if (rang == AUCUNE)
        return false;
    const Cles &cles = sections_[rang].cles;
    const auto c = cles.find(Rogner(cle));
    if (c == cles.end() || !c->second.presente)
        return false;
    valeur = c->second.texte;
    return true;
}

}  // namespace mirdo::posix
