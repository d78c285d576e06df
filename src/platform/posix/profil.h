// The profile reader of the POSIX build: reads ini files the way
// GetPrivateProfileStringA and GetPrivateProfileIntA read them.
#ifndef MIRDO_PLATFORM_POSIX_PROFIL_H
#define MIRDO_PLATFORM_POSIX_PROFIL_H

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct stat;

namespace mirdo::posix {

// The text of a file's content, decoded by its byte order mark
// (profil_texte.cpp).
std::string TexteProfil(std::string_view contenu);

// An ini file once parsed (profil_fichier.cpp). Section and key names are
// kept folded to lower case, since the profile functions match them without
// regard to case.
class FichierProfil {
public:
    static FichierProfil Analyser(std::string_view contenu);

    // The value of a key, null when the section or the key is absent or the
    // key's line has no '='. The names are trimmed as the profile functions
    // trim them.
    const std::string *Valeur(std::string_view section, std::string_view cle) const;

private:
    // A key whose line has no '=' has no value, yet hides a later one.
    using Cles = std::unordered_map<std::string, std::optional<std::string>>;

    void Ligne(std::string_view ligne, Cles *&courante);

    std::unordered_map<std::string, Cles> sections_;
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
