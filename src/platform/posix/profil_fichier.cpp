// An ini file once parsed, its lines taken apart by the lexer all readers
// of mirdo.ini share (platform/lexique_ini.h, where the rules are written).
// The first of duplicate keys wins, and of duplicate sections only the
// first is searched.
#include <new>
#include <string>

#include "platform/hachage.h"
#include "platform/lexique_ini.h"
#include "platform/posix/profil.h"

namespace mirdo::posix {

namespace {

// The text of the file's content, decoded by its byte order mark.
std::string Texte(std::string_view octets)
{
    const ini::Contenu contenu = ini::SansMarque(octets);
    if (!contenu.utf16)
        return std::string(contenu.octets);
    std::string texte(ini::LongueurTexte(contenu), '\0');
    ini::DecoderUtf16(contenu, texte.data());
    return texte;
}

}  // namespace

size_t FichierProfil::HachageNom::operator()(std::string_view nom) const
{
    return static_cast<size_t>(ini::HacherNom(nom));
}

bool FichierProfil::EgaliteNom::operator()(std::string_view a, std::string_view b) const
{
    return ini::MemeNom(a, b);
}

FichierProfil::FichierProfil(std::string_view octets) : texte_(Texte(octets))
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
    index_.assign(NombreCases(crochets), 0);
    // The lines before any section header belong to a section of empty name.
    uint32_t courante = Ajouter(std::string_view());
    ini::LexiqueIni lexique(contenu);
    for (ini::LigneIni ligne; lexique.Suivante(ligne);)
        Ligne(ligne, courante);
}

size_t FichierProfil::Emplacement(std::string_view nom, uint64_t &marque,
                                  uint64_t *sondages) const
{
    const uint64_t h = ini::HacherNom(nom);
    marque = h & ~0xFFFFFFFFull;
    return Sonder(index_.data(), index_.size() - 1, h,
                  [&](uint64_t emplacement) {
                      return (emplacement & ~0xFFFFFFFFull) == marque &&
                             ini::MemeNom(sections_[(emplacement & 0xFFFFFFFFu) - 1].nom, nom);
                  },
                  sondages);
}

uint32_t FichierProfil::Ajouter(std::string_view nom)
{
    uint64_t marque = 0;
    const size_t i = Emplacement(nom, marque, &sondages_);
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
        if (ini::MemeNom(sections_[rang].nom, nom)) {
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

// Takes one line: a section header makes `courante` the rank of that
// section (AUCUNE for a repeated name, whose keys are never searched), any
// other line adds a key to `courante`.
void FichierProfil::Ligne(const ini::LigneIni &ligne, uint32_t &courante)
{
    if (ligne.genre == ini::GenreLigne::EnTete) {
        courante = Ajouter(ligne.nom);
        return;
    }
    if (courante != AUCUNE)
        sections_[courante].cles.try_emplace(ligne.nom, ValeurCle{ligne.egal, ligne.valeur});
}

uint64_t FichierProfil::SondagesDesEnTetes() const
{
    return sondages_;
}

bool FichierProfil::Valeur(std::string_view section, std::string_view cle,
                           std::string_view &valeur) const
{
    const uint32_t rang = Rang(ini::Rogner(section));
    if (rang == AUCUNE)
        return false;
    const Cles &cles = sections_[rang].cles;
    const auto c = cles.find(ini::Rogner(cle));
    if (c == cles.end() || !c->second.presente)
        return false;
    valeur = c->second.texte;
    return true;
}

}  // namespace mirdo::posix
