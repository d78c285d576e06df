// An ini file once parsed, its lines taken apart by the lexer all readers
// of mirdo.ini share (platform/lexique_ini.h, where the rules are written).
// The first of duplicate keys wins, and of duplicate sections only the
// first is searched.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/hachage.h"
#include "platform/lexique_ini.h"
#include "platform/posix/profil.h"

namespace mirdo::posix {

namespace {

constexpr uint64_t HAUT = ~0xFFFFFFFFull;
constexpr size_t CLES_INITIALES = 16;

// A table of `nombre` elements of `taille` bytes, zero-filled; null when its
// size does not fit or memory runs out.
void *Table(size_t nombre, size_t taille)
{
    return nombre > SIZE_MAX / taille ? nullptr : std::calloc(nombre, taille);
}

}  // namespace

const FichierProfil *FichierProfil::Analyser(std::string_view contenu)
{
    char *octets = static_cast<char *>(std::malloc(contenu.size() + 1));
    if (octets == nullptr)
        return nullptr;
    std::memcpy(octets, contenu.data(), contenu.size());
    return Analyser(octets, contenu.size());
}

const FichierProfil *FichierProfil::Analyser(char *octets, size_t longueur)
{
    void *bloc = std::malloc(sizeof(FichierProfil));
    if (bloc == nullptr) {
        std::free(octets);
        return nullptr;
    }
    FichierProfil *fichier = new (bloc) FichierProfil();
    if (!fichier->Construire(octets, longueur)) {
        fichier->Rendre();
        return nullptr;
    }
    return fichier;
}

FichierProfil::~FichierProfil()
{
    std::free(indexCles_);
    std::free(cles_);
    std::free(sections_);  // the section index lies in the same block
    std::free(octets_);
}

void FichierProfil::Prendre() const
{
    detenteurs_.fetch_add(1, std::memory_order_relaxed);
}

void FichierProfil::Rendre() const
{
    if (detenteurs_.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    FichierProfil *fichier = const_cast<FichierProfil *>(this);
    fichier->~FichierProfil();
    std::free(fichier);
}

// Takes the text of the file's content, decoded by its byte order mark, then
// its lines.
bool FichierProfil::Construire(char *octets, size_t longueur)
{
    octets_ = octets;
    const ini::Contenu contenu = ini::SansMarque(std::string_view(octets, longueur));
    texte_ = contenu.octets;
    if (contenu.utf16) {
        const size_t lettres = ini::LongueurTexte(contenu);
        char *texte = static_cast<char *>(std::malloc(lettres + 1));
        if (texte == nullptr)
            return false;
        ini::DecoderUtf16(contenu, texte);
        std::free(octets_);
        octets_ = texte;
        texte_ = std::string_view(texte, lettres);
    }
    // A section header holds a '[': no more sections than that, so the
    // sections never move while the file is parsed.
    size_t crochets = 1;
    for (char c : texte_)
        crochets += c == '[';
    // Ranks are 32 bits: a file of 4 G sections is out of this reader's
    // means, answered as memory would be.
    if (crochets >= AUCUNE)
        return false;
    const size_t cases = NombreCases(crochets);
    const size_t octetsSections = crochets * sizeof(std::string_view);
    void *bloc = Table(octetsSections + cases * sizeof(uint64_t), 1);
    if (bloc == nullptr)
        return false;
    sections_ = static_cast<std::string_view *>(bloc);
    index_ = reinterpret_cast<uint64_t *>(static_cast<char *>(bloc) + octetsSections);
    masque_ = cases - 1;
    // The lines before any section header belong to a section of empty name.
    uint32_t courante = Ajouter(std::string_view());
    ini::LexiqueIni lexique(texte_);
    for (ini::LigneIni ligne; lexique.Suivante(ligne);)
        if (!Ligne(ligne, courante))
            return false;
    return true;
}

size_t FichierProfil::Emplacement(std::string_view nom, uint64_t &marque,
                                  uint64_t *sondages) const
{
    const uint64_t h = ini::HacherNom(nom);
    marque = h & HAUT;
    return Sonder(index_, masque_, h,
                  [&](uint64_t emplacement) {
                      return (emplacement & HAUT) == marque &&
                             ini::MemeNom(sections_[(emplacement & 0xFFFFFFFFu) - 1], nom);
                  },
                  sondages);
}

uint32_t FichierProfil::Ajouter(std::string_view nom)
{
    uint64_t marque = 0;
    const size_t i = Emplacement(nom, marque, &sondages_);
    if (index_[i] != 0)
        return AUCUNE;
    sections_[nombreSections_++] = nom;
    index_[i] = marque | nombreSections_;
    return nombreSections_ - 1;
}

uint32_t FichierProfil::Rang(std::string_view nom) const
{
    const uint32_t derniere = derniere_.load(std::memory_order_relaxed);
    for (uint32_t rang = derniere; rang < nombreSections_ && rang <= derniere + 1; ++rang)
        if (ini::MemeNom(sections_[rang], nom)) {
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

size_t FichierProfil::EmplacementCle(uint32_t section, std::string_view nom, uint64_t h) const
{
    return Sonder(indexCles_, masqueCles_, h, [&](uint64_t emplacement) {
        if ((emplacement & HAUT) != (h & HAUT))
            return false;
        const Cle &c = cles_[(emplacement & 0xFFFFFFFFu) - 1];
        return c.section == section && ini::MemeNom(c.nom, nom);
    });
}

// Room for one key more: the table and its index doubled when the index
// would be more than half full, the keys put back in the new index.
bool FichierProfil::AgrandirCles()
{
    if (nombreCles_ < capaciteCles_)
        return true;
    if (capaciteCles_ >= AUCUNE / 2)
        return false;
    const uint32_t capacite = capaciteCles_ == 0 ? CLES_INITIALES : 2 * capaciteCles_;
    const size_t cases = NombreCases(capacite);
    uint64_t *index = static_cast<uint64_t *>(Table(cases, sizeof(uint64_t)));
    if (index == nullptr)
        return false;
    void *cles = std::realloc(cles_, capacite * sizeof(Cle));
    if (cles == nullptr) {
        std::free(index);
        return false;
    }
    cles_ = static_cast<Cle *>(cles);
    capaciteCles_ = capacite;
    std::free(indexCles_);
    indexCles_ = index;
    masqueCles_ = cases - 1;
    for (uint32_t i = 0; i < nombreCles_; ++i) {
        size_t j = static_cast<size_t>(cles_[i].hachage) & masqueCles_;
        while (indexCles_[j] != 0)
            j = (j + 1) & masqueCles_;
        indexCles_[j] = (cles_[i].hachage & HAUT) | (i + 1);
    }
    return true;
}

bool FichierProfil::AjouterCle(uint32_t section, const ini::LigneIni &ligne)
{
    if (!AgrandirCles())
        return false;
    const uint64_t h = ini::HacherNom(ligne.nom, section);
    const size_t i = EmplacementCle(section, ligne.nom, h);
    if (indexCles_[i] != 0)
        return true;
    cles_[nombreCles_++] = Cle{h, ligne.nom, ligne.valeur, section, ligne.egal};
    indexCles_[i] = (h & HAUT) | nombreCles_;
    return true;
}

// Takes one line: a section header makes `courante` the rank of that
// section (AUCUNE for a repeated name, whose keys are never searched), any
// other line adds a key to `courante`. False when memory runs out.
bool FichierProfil::Ligne(const ini::LigneIni &ligne, uint32_t &courante)
{
    if (ligne.genre == ini::GenreLigne::EnTete) {
        courante = Ajouter(ligne.nom);
        return true;
    }
    return courante == AUCUNE || AjouterCle(courante, ligne);
}

uint64_t FichierProfil::SondagesDesEnTetes() const
{
    return sondages_;
}

bool FichierProfil::Valeur(std::string_view section, std::string_view cle,
                           std::string_view &valeur) const
{
    const uint32_t rang = Rang(ini::Rogner(section));
    if (rang == AUCUNE || nombreCles_ == 0)
        return false;
    const std::string_view nom = ini::Rogner(cle);
    const uint64_t emplacement = indexCles_[EmplacementCle(rang, nom, ini::HacherNom(nom, rang))];
    if (emplacement == 0)
        return false;
    const Cle &c = cles_[(emplacement & 0xFFFFFFFFu) - 1];
    if (!c.presente)
        return false;
    valeur = c.valeur;
    return true;
}

}  // namespace mirdo::posix
