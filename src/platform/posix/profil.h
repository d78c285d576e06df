// The profile reader of the POSIX build: reads ini files the way
// GetPrivateProfileStringA and GetPrivateProfileIntA read them.
//
// Nothing here throws: every table is a block of the C library's heap,
// checked when it is taken, and memory that runs out is answered as such.
// A client written in C that loads the library with dlopen brings the C++
// runtime in with it, and that runtime cannot carry an exception once
// memory is short (its per-thread exception data is itself allocated then):
// the process would end.
#ifndef MIRDO_PLATFORM_POSIX_PROFIL_H
#define MIRDO_PLATFORM_POSIX_PROFIL_H

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "platform/verrou.h"

struct stat;

namespace mirdo::ini {
struct LigneIni;
}

namespace mirdo::posix {

// An ini file once parsed (profil_fichier.cpp). Section and key names are
// matched without regard to case, as the profile functions match them. The
// names and values are views into the file's own text, kept whole: a file
// of 130k sections is built with a handful of allocations and given back at
// once. Shared by the readers that hold it: the last to give it back frees
// it.
class FichierProfil {
public:
    // Parses a copy of `contenu`; null when memory runs out.
    static const FichierProfil *Analyser(std::string_view contenu);
    // Parses `octets`, `longueur` bytes taken with std::malloc (at least
    // longueur + 1 of them), which the file then owns; null when memory
    // runs out, `octets` then freed.
    static const FichierProfil *Analyser(char *octets, size_t longueur);

    FichierProfil(const FichierProfil &) = delete;
    FichierProfil &operator=(const FichierProfil &) = delete;

    // One holder more; Rendre gives one back, the last one frees the file.
    void Prendre() const;
    void Rendre() const;

    // The value of a key; false when the section or the key is absent or the
    // key's line has no '='. The names are trimmed as the profile functions
    // trim them.
    bool Valeur(std::string_view section, std::string_view cle, std::string_view &valeur) const;

    // The index slots looked at while the section headers were taken in:
    // about one per header whatever the names, which the tests and the
    // benchmark of crafted names watch.
    uint64_t SondagesDesEnTetes() const;

private:
    // A section: its name and its keys, which lie in one run of the table
    // of keys (a section's keys all come while it is the current one; a
    // repeated name's keys are never kept).
    struct Section {
        std::string_view nom;
        uint32_t premiere;
        uint32_t nombre;
    };
    // A key whose line has no '=' has no value, yet hides a later one.
    struct Cle {
        std::string_view nom;
        std::string_view valeur;
        bool presente;
    };
    static constexpr uint32_t AUCUNE = UINT32_MAX;
    // A section of at most this many keys is searched along its run: its
    // keys are side by side, where an index slot would be a miss of the
    // processor's caches. Past it, its keys go in the index of keys too.
    static constexpr uint32_t CLES_PARCOURUES = 8;

    FichierProfil() = default;
    ~FichierProfil();
    bool Construire(char *octets, size_t longueur);
    bool Ligne(const ini::LigneIni &ligne, uint32_t &courante);
    // The index slot of that section name: its own, or the free one where it
    // goes; the slots looked at are added to `*sondages` when given.
    size_t Emplacement(std::string_view nom, uint64_t &marque, uint64_t *sondages = nullptr) const;
    // A name not there yet becomes the last section: its rank; AUCUNE for a
    // name already there.
    uint32_t Ajouter(std::string_view nom);
    // The rank of the section of that name, AUCUNE when there is none.
    uint32_t Rang(std::string_view nom) const;
    // The key of that name in section `section`, null when it has none.
    const Cle *Chercher(uint32_t section, std::string_view nom) const;
    // The key slot of that key of section `section` in the index of keys,
    // its own or the free one where it goes.
    size_t EmplacementCle(uint32_t section, std::string_view nom, uint64_t h) const;
    // The key, unless the section has it already (the first one wins);
    // false when memory runs out.
    bool AjouterCle(uint32_t section, const ini::LigneIni &ligne);
    bool AgrandirCles();
    // Room in the index of keys for `nouvelles` more; false when memory
    // runs out.
    bool AgrandirIndexCles(uint32_t nouvelles);
    void Indexer(uint32_t section, uint32_t cle);

    // The file's bytes, or the text decoded from them; the names and values
    // are views into texte_.
    char *octets_ = nullptr;
    std::string_view texte_;
    // The first section of each name, in the file's order (a repeated name's
    // keys are never read), and an index of them by name: open addressing,
    // each slot the name's hash (high half) and its rank + 1 (low half), 0
    // for a free slot. One slot per lookup, where a table of nodes would
    // cost two or three misses of the processor's caches in a file of 130k
    // sections. Both in one block, sized by the file's count of '['.
    Section *sections_ = nullptr;
    uint32_t nombreSections_ = 0, sectionsPossibles_ = 0;
    uint64_t *index_ = nullptr;
    size_t masque_ = 0;
    // The keys of every section in one table, grown by doubling; the keys of
    // the sections of more than CLES_PARCOURUES keys also in an index built
    // as the sections' one (the key's hash seeded with its section's rank),
    // rebuilt twice as large when half full.
    Cle *cles_ = nullptr;
    uint32_t nombreCles_ = 0, capaciteCles_ = 0;
    uint64_t *indexCles_ = nullptr;
    size_t masqueCles_ = 0;
    uint32_t clesIndexees_ = 0;
    // The rank of the section found last: the loader reads the keys of one
    // section in turn, and the sections mostly in the file's order. That one
    // and the next are looked at before the index.
    mutable std::atomic<uint32_t> derniere_{0};
    mutable std::atomic<uint32_t> detenteurs_{1};
    uint64_t sondages_ = 0;
};

// The reader itself (profil.cpp): a cache of the parsed files, so that a
// configuration of N keys costs one parse and N lookups, each with a single
// stat of the file to see whether it changed.
class LecteurProfil {
public:
    LecteurProfil() = default;
    ~LecteurProfil() { Vider(); }
    LecteurProfil(const LecteurProfil &) = delete;
    LecteurProfil &operator=(const LecteurProfil &) = delete;

    // GetPrivateProfileStringA's answer in `tampon`, its length in
    // `copies`; false, nothing copied, when memory ran out in the reader.
    bool LireTexte(const char *section, const char *cle, const char *defaut, char *tampon,
                   uint32_t taille, const char *fichier, uint32_t &copies);
    // GetPrivateProfileIntA's answer in `valeur`; false when memory ran out.
    bool LireEntier(const char *section, const char *cle, int32_t defaut, const char *fichier,
                    uint32_t &valeur);

    // Forgets the cached files.
    void Vider();
    // While frozen, a file already read is not looked at again.
    void Figer(bool fige);

private:
    // What tells one version of a file from another.
    struct Version {
        dev_t peripherique;
        ino_t noeud;
        off_t taille;
        long secondes;
        long nanosecondes;
        bool operator==(const Version &autre) const;
    };
    // A file kept: its path (a block of its own) and the version parsed.
    struct Entree {
        char *chemin;
        Version version;
        const FichierProfil *fichier;
    };
    enum class Issue {
        Lu,
        Absent,     // no such file in an existing directory: read as an empty file
        Illisible,  // any other failure to read it
        SansMemoire
    };

    static Version VersionDe(const struct stat &etat);
    // The parsed file, held for the caller (who gives it back) when Lu.
    Issue Fichier(const char *chemin, const FichierProfil *&fichier);
    // The file kept for that path, held for the caller; null when none is,
    // or when `version` is given and differs. Under the lock.
    const FichierProfil *Retenu(const char *chemin, const Version *version);
    Entree *Trouver(const char *chemin);
    static Issue Charger(const char *chemin, Version &version, const FichierProfil *&fichier);
    // Keeps the file for that path; false when memory runs out.
    bool Retenir(const char *chemin, const Version &version, const FichierProfil *fichier);
    // Gives back every file kept. Under the lock.
    void Oublier();

    // The library reads one mirdo.ini; a process reading many files (the
    // tests) does not make the cache grow without end: past this many files
    // it starts afresh.
    static constexpr size_t FICHIERS_RETENUS = 16;

    Verrou verrou_;
    bool fige_ = false;
    Entree entrees_[FICHIERS_RETENUS] = {};
    size_t nombre_ = 0;
};

}  // namespace mirdo::posix

#endif
