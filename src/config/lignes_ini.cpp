// mirdo.ini as the checker reads it: the file, its lines, the first lines.
#include "config/lignes_ini.h"

#include <cstdio>

#include "platform/hachage.h"
#include "platform/platform.h"

namespace mirdo {

namespace {

const char *const ILLISIBLE = "the file cannot be read";
const char *const SANS_MEMOIRE = "its memory cannot be had";

// The length of an open file, the file put back at its start; -1 when it
// cannot be had.
long Longueur(std::FILE *f)
{
    long longueur = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        longueur = std::ftell(f);
    return longueur >= 0 && std::fseek(f, 0, SEEK_SET) == 0 ? longueur : -1;
}

// The non-blank lines of a text.
size_t NombreLignes(std::string_view texte)
{
    size_t n = 0;
    ini::LexiqueIni lexique(texte);
    for (ini::LigneIni ligne; lexique.Suivante(ligne);)
        ++n;
    return n;
}

}  // namespace

LignesIni::~LignesIni()
{
    plateforme().Liberer(tables_);
    plateforme().Liberer(texte_);
    plateforme().Liberer(octets_);
}

const char *LignesIni::Lire(const char *chemin)
{
    std::FILE *f = std::fopen(chemin, "rb");
    if (f == nullptr)
        return ILLISIBLE;
    const long longueur = Longueur(f);
    const size_t taille = longueur >= 0 ? static_cast<size_t>(longueur) : 0;
    octets_ = longueur >= 0 ? plateforme().Allouer(taille + 1) : nullptr;
    const bool lu = octets_ != nullptr && std::fread(octets_, 1, taille, f) == taille;
    std::fclose(f);
    if (!lu)
        return longueur >= 0 && octets_ == nullptr ? SANS_MEMOIRE : ILLISIBLE;
    const ini::Contenu contenu =
        ini::SansMarque(std::string_view(static_cast<const char *>(octets_), taille));
    std::string_view texte = contenu.octets;
    if (contenu.utf16) {
        const size_t longueurTexte = ini::LongueurTexte(contenu);
        texte_ = plateforme().Allouer(longueurTexte + 1);
        if (texte_ == nullptr)
            return SANS_MEMOIRE;
        ini::DecoderUtf16(contenu, static_cast<char *>(texte_));
        texte = std::string_view(static_cast<const char *>(texte_), longueurTexte);
    }
    // Each line notes one name at most, and the section of empty name holds
    // the lines before any header.
    const size_t entrees = NombreLignes(texte) + 1;
    const size_t parEntree = sizeof(Entree) + 4 * sizeof(uint32_t);  // its slots: fewer than 4
    if (entrees >= SECTION || entrees > SIZE_MAX / parEntree)
        return SANS_MEMOIRE;
    const size_t cases = NombreCases(entrees);
    tables_ = plateforme().Allouer(entrees * sizeof(Entree) + cases * sizeof(uint32_t));
    if (tables_ == nullptr)
        return SANS_MEMOIRE;
    entrees_ = static_cast<Entree *>(tables_);
    cases_ = reinterpret_cast<uint32_t *>(entrees_ + entrees);
    for (size_t i = 0; i < cases; ++i)
        cases_[i] = 0;
    masque_ = cases - 1;
    lexique_ = ini::LexiqueIni(texte);
    courante_ = Noter(SECTION, ini::LigneIni{0, ini::GenreLigne::EnTete, {}, false, {}});
    return nullptr;
}

uint32_t *LignesIni::Case(uint32_t section, std::string_view nom) const
{
    const uint64_t graine = section == SECTION ? 0 : uint64_t{section} + 1;
    const size_t i = Sonder(cases_, masque_, ini::HacherNom(nom, graine), [&](uint32_t c) {
        const Entree &e = entrees_[c - 1];
        return e.section == section && ini::MemeNom(e.ligne.nom, nom);
    });
    return &cases_[i];
}

uint32_t LignesIni::Noter(uint32_t section, const ini::LigneIni &ligne)
{
    uint32_t *c = Case(section, ligne.nom);
    if (*c == 0) {
        entrees_[nbEntrees_] = Entree{section, ligne};
        *c = ++nbEntrees_;
    }
    return *c - 1;
}

uint32_t LignesIni::Section(std::string_view nom) const
{
    if (entrees_ == nullptr)
        return SECTION;
    const uint32_t c = *Case(SECTION, nom);
    return c != 0 ? c - 1 : SECTION;
}

bool LignesIni::Suivante(LigneLue &l)
{
    if (entrees_ == nullptr || !lexique_.Suivante(l.ligne))
        return false;
    if (l.ligne.genre == ini::GenreLigne::EnTete) {
        const uint32_t e = Noter(SECTION, l.ligne);
        l.premiere = entrees_[e].ligne.numero;
        courante_ = l.premiere == l.ligne.numero ? e : SECTION;
        return true;
    }
    l.premiere = courante_ != SECTION ? entrees_[Noter(courante_, l.ligne)].ligne.numero : 0;
    return true;
}

uint32_t LignesIni::LigneCle(std::string_view section, std::string_view cle) const
{
    const uint32_t s = Section(section);
    const uint32_t c = s != SECTION ? *Case(s, cle) : 0;
    return c != 0 ? entrees_[c - 1].ligne.numero : 0;
}

bool LignesIni::Valeur(std::string_view section, std::string_view cle,
                       std::string_view &valeur) const
{
    const uint32_t s = Section(section);
    const uint32_t c = s != SECTION ? *Case(s, cle) : 0;
    if (c == 0 || !entrees_[c - 1].ligne.egal)
        return false;
    valeur = entrees_[c - 1].ligne.valeur;
    return true;
}

}  // namespace mirdo
