// The profile reader of the POSIX build: reads ini files the way
// GetPrivateProfileStringA and GetPrivateProfileIntA read them.
#ifndef MIRDO_PLATFORM_POSIX_PROFIL_H
#define MIRDO_PLATFORM_POSIX_PROFIL_H

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct stat;

namespace mirdo::ini {
struct LigneIni;
}

namespace mirdo::posix {

// An ini file once parsed (profil_fichier.cpp). Section and key names are
// matched without regard to case, as the profile functions match them. The
// names and values are views into the file's own text, kept whole, and the
// tables live in one arena: a file of 130k sections is built without one
// allocation per name and given back at once.
class FichierProfil {
public:
    explicit FichierProfil(std::string_view contenu);
    FichierProfil(const FichierProfil &) = delete;
    FichierProfil &operator=(const FichierProfil &) = delete;

    // The value of a key; false when the section or the key is absent or the
    // key's line has no '='. The names are trimmed as the profile functions
    // trim them.
    bool Valeur(std::string_view section, std::string_view cle, std::string_view &valeur) const;

    // The index slots looked at while the section headers were taken in:
    // about one per header whatever the names, which the tests and the
    // benchmark of crafted names watch.
    uint64_t SondagesDesEnTetes() const;

private:
    // A name compared folded to lower case.
    struct HachageNom {
        size_t operator()(std::string_view nom) const;
    };
    struct EgaliteNom {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    // A key whose line has no '=' has no value, yet hides a later one.
    struct ValeurCle {
        bool presente;
        std::string_view texte;
    };
    using Cles = std::pmr::unordered_map<std::string_view, ValeurCle, HachageNom, EgaliteNom>;
    struct Section {
        using allocator_type = std::pmr::polymorphic_allocator<std::byte>;
        Section(std::string_view n, const allocator_type &a) : nom(n), cles(a) {}
        Section(Section &&autre, const allocator_type &a)
            : nom(autre.nom), cles(std::move(autre.cles), a)
        {
        }
        std::string_view nom;
        Cles cles;
    };
    static constexpr uint32_t AUCUNE = UINT32_MAX;

    void Ligne(const ini::LigneIni &ligne, uint32_t &courante);
    // The index slot of that name: its own, or the free one where it goes;
    // the slots looked at are added to `*sondages` when given.
    size_t Emplacement(std::string_view nom, uint64_t &marque, uint64_t *sondages = nullptr) const;
    // A name not there yet becomes the last section: its rank; AUCUNE for a
    // name already there.
    uint32_t Ajouter(std::string_view nom);
    // The rank of the section of that name, AUCUNE when there is none.
    uint32_t Rang(std::string_view nom) const;

    const std::string texte_;
    std::pmr::monotonic_buffer_resource arene_;
    // The first section of each name, in the file's order (a repeated name's
    // keys are never read), and an index of them by name: open addressing,
    // each slot the name's hash (high half) and its rank + 1 (low half), 0
    // for a free slot. One slot per lookup, where a table of nodes would
    // cost two or three misses of the processor's caches in a file of 130k
    // sections.
    std::pmr::vector<Section> sections_{&arene_};
    std::pmr::vector<uint64_t> index_{&arene_};
    // The rank of the section found last: the loader reads the keys of one
    // section in turn, and the sections mostly in the file's order. That one
    // and the next are looked at before the index.
    mutable std::atomic<uint32_t> derniere_{0};
    uint64_t sondages_ = 0;
};

// The reader itself (profil.cpp): a cache of the parsed files, so that a
// configuration of N keys costs one parse and N lookups, each with a single
// stat of the file to see whether it changed.
class LecteurProfil {
public:
    LecteurProfil() = default;
    LecteurProfil(const LecteurProfil &) = delete;
    LecteurProfil &operator=(const LecteurProfil &) = delete;

    uint32_t LireTexte(const char *section, const char *cle, const char *defaut, char *tampon,
                       uint32_t taille, const char *fichier);
    uint32_t LireEntier(const char *section, const char *cle, int32_t defaut, const char *fichier);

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
    struct Entree {
        Version version{};
        std::shared_ptr<const FichierProfil> fichier;
    };

    static Version VersionDe(const struct stat &etat);
    // The parsed file; null when it cannot be read, with `absent` set when
    // that is because it does not exist in an existing directory.
    std::shared_ptr<const FichierProfil> Fichier(const char *chemin, bool &absent);
    // The file as first read while frozen; null when not frozen or not read.
    std::shared_ptr<const FichierProfil> FichierFige(const char *chemin);
    static bool Charger(const char *chemin, Entree &entree);
    void Retenir(const char *chemin, const Entree &entree);

    std::mutex verrou_;
    bool fige_ = false;
    std::unordered_map<std::string, Entree> cache_;
};

}  // namespace mirdo::posix

#endif
