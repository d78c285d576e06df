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
    const size_t octetsSections = crochets * sizeof(Section);
    void *bloc = Table(octetsSections + cases * sizeof(uint64_t), 1);
    if (bloc == nullptr)
        return false;
    sections_ = static_cast<Section *>(bloc);
    index_ = reinterpret_cast<uint64_t *>(static_cast<char *>(bloc) + octetsSections);
    masque_ = cases - 1;
    sectionsPossibles_ = static_cast<uint32_t>(crochets);
    // The lines before any section header belong to a section of empty name.
    uint32_t courante = Ajouter(std::string_view());
    ini::LexiqueIni lexique(texte_);
    for (ini::LigneIni ligne; lexique.Suivante(ligne);)
        if (!Ligne(ligne, courante))
            return false;
    return true;
}

size_t FichierProfil::Emplacement(std::string_view nom, uint64_t &marque, uint64_t *sondages) const
{
    const uint64_t h = ini::HacherNom(nom);
    marque = h & HAUT;
    return Sonder(
        index_, masque_, h,
        [&](uint64_t emplacement) {
            return (emplacement & HAUT) == marque &&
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
    sections_[nombreSections_++] = Section{nom, nombreCles_, 0};
    index_[i] = marque | nombreSections_;
    return nombreSections_ - 1;
}

uint32_t FichierProfil::Rang(std::string_view nom) const
{
    const uint32_t derniere = derniere_.load(std::memory_order_relaxed);
    for (uint32_t rang = derniere; rang < nombreSections_ && rang <= derniere + 1; ++rang)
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

size_t FichierProfil::EmplacementCle(uint32_t section, std::string_view nom, uint64_t h) const
{
    const Section &s = sections_[section];
    return Sonder(indexCles_, masqueCles_, h, [&](uint64_t emplacement) {
        const uint32_t cle = static_cast<uint32_t>(emplacement & 0xFFFFFFFFu) - 1;
        return (emplacement & HAUT) == (h & HAUT) && cle - s.premiere < s.nombre &&
               ini::MemeNom(cles_[cle].nom, nom);
    });
}

const FichierProfil::Cle *FichierProfil::Chercher(uint32_t section, std::string_view nom) const
{
    const Section &s = sections_[section];
    if (s.nombre <= CLES_PARCOURUES) {
        for (uint32_t i = s.premiere; i < s.premiere + s.nombre; ++i)
            if (ini::MemeNom(cles_[i].nom, nom))
                return &cles_[i];
        return nullptr;
    }
    const uint64_t emplacement =
        indexCles_[EmplacementCle(section, nom, ini::HacherNom(nom, section))];
    return emplacement != 0 ? &cles_[(emplacement & 0xFFFFFFFFu) - 1] : nullptr;
}

// Room for one key more, the table doubled when full. A section mostly has
// a key or more: room for as many keys as the file may have sections to
// begin with.
bool FichierProfil::AgrandirCles()
{
    if (nombreCles_ < capaciteCles_)
        return true;
    if (capaciteCles_ >= AUCUNE / 2)
        return false;
    const uint32_t capacite = capaciteCles_ != 0                    ? 2 * capaciteCles_
                              : sectionsPossibles_ > CLES_INITIALES ? sectionsPossibles_
                                                                    : CLES_INITIALES;
    if (size_t{capacite} > SIZE_MAX / sizeof(Cle))
        return false;
    void *cles = std::realloc(cles_, capacite * sizeof(Cle));
    if (cles == nullptr)
        return false;
    cles_ = static_cast<Cle *>(cles);
    capaciteCles_ = capacite;
    return true;
}

void FichierProfil::Indexer(uint32_t section, uint32_t cle)
{
    const uint64_t h = ini::HacherNom(cles_[cle].nom, section);
    size_t j = static_cast<size_t>(h) & masqueCles_;
    while (indexCles_[j] != 0)
        j = (j + 1) & masqueCles_;
    indexCles_[j] = (h & HAUT) | (cle + 1);
    ++clesIndexees_;
}

// The index of keys rebuilt larger when `nouvelles` more would fill it past
// half, the keys of the large sections put back in it.
bool FichierProfil::AgrandirIndexCles(uint32_t nouvelles)
{
    const size_t voulues = size_t{clesIndexees_} + nouvelles;
    if (indexCles_ != nullptr && 2 * voulues <= masqueCles_ + 1)
        return true;
    const size_t cases = NombreCases(2 * voulues);
    uint64_t *index = static_cast<uint64_t *>(Table(cases, sizeof(uint64_t)));
    if (index == nullptr)
        return false;
    std::free(indexCles_);
    indexCles_ = index;
    masqueCles_ = cases - 1;
    clesIndexees_ = 0;
    for (uint32_t s = 0; s < nombreSections_; ++s)
        if (sections_[s].nombre > CLES_PARCOURUES)
            for (uint32_t i = sections_[s].premiere;
                 i < sections_[s].premiere + sections_[s].nombre; ++i)
                Indexer(s, i);
    return true;
}

// `section` is the last section: its keys are the last ones of the table.
bool FichierProfil::AjouterCle(uint32_t section, const ini::LigneIni &ligne)
{
    Section &s = sections_[section];
    if (Chercher(section, ligne.nom) != nullptr)
        return true;
    // The section's keys go in the index once they are more than a walk
    // along them should look at: all of them at that point (the new one too,
    // counted first).
    const bool indexee = s.nombre + 1 > CLES_PARCOURUES;
    const uint32_t nouvelles = s.nombre + 1 == CLES_PARCOURUES + 1 ? s.nombre + 1 : 1;
    if (!AgrandirCles() || (indexee && !AgrandirIndexCles(nouvelles)))
        return false;
    cles_[nombreCles_] = Cle{ligne.nom, ligne.valeur, ligne.egal};
    ++s.nombre;
    if (s.nombre == CLES_PARCOURUES + 1) {
        for (uint32_t i = s.premiere; i < s.premiere + s.nombre; ++i)
            Indexer(section, i);
    } else if (indexee) {
        Indexer(section, nombreCles_);
    }
    ++nombreCles_;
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
    if (rang == AUCUNE)
        return false;
    const Cle *c = Chercher(rang, ini::Rogner(cle));
    if (c == nullptr || !c->presente)
        return false;
    valeur = c->valeur;
    return true;
}

}  // namespace mirdo::posix
