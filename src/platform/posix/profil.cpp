// The profile reader of the POSIX build: the cache of parsed files and the
// answers of GetPrivateProfileStringA and GetPrivateProfileIntA.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/lexique_ini.h"
#include "platform/posix/plateforme_posix.h"
#include "platform/posix/profil.h"

namespace mirdo::posix {

namespace {

// The library reads one mirdo.ini; a process reading many files (the
// tests) does not make the cache grow without end: past this many files it
// starts afresh.
constexpr size_t FICHIERS_RETENUS = 16;

bool LireTout(int descripteur, std::string &contenu)
{
    char morceau[8192];
    for (;;) {
        const ssize_t lus = read(descripteur, morceau, sizeof morceau);
        if (lus == 0)
            return true;
        if (lus < 0 && errno != EINTR)
            return false;
        if (lus > 0)
            contenu.append(morceau, static_cast<size_t>(lus));
    }
}

// The default as the profile functions take it: trailing spaces dropped,
// though never its first character.
std::string_view Defaut(const char *defaut)
{
    std::string_view texte = defaut != nullptr ? defaut : "";
    while (texte.size() > 1 && texte.back() == ' ')
        texte.remove_suffix(1);
    return texte;
}

// Copies a value cut to taille - 1 characters, as the profile functions copy
// it. When `guillemets`, a value starting and ending with the same quote
// (' or ") loses that pair; cut short, it loses its opening quote only,
// except when the cut falls just before the closing quote: then the last
// character copied goes too.
uint32_t Copier(std::string_view valeur, bool guillemets, char *tampon, uint32_t taille)
{
    if (tampon == nullptr || taille == 0)
        return 0;
    const bool entreGuillemets = valeur.size() >= 2 &&
                                 (valeur.front() == '\'' || valeur.front() == '"') &&
                                 valeur.back() == valeur.front();
    guillemets = guillemets && entreGuillemets;
    if (guillemets)
        valeur.remove_prefix(1);
    size_t copies = valeur.size() < taille - 1 ? valeur.size() : taille - 1;
    if (guillemets && taille >= valeur.size() && copies > 0)
        --copies;
    std::memcpy(tampon, valeur.data(), copies);
    tampon[copies] = '\0';
    return static_cast<uint32_t>(copies);
}

// Whether the directory of `chemin` exists: a file missing from an existing
// directory reads as an empty file, any other failure as no file at all.
bool RepertoireExiste(const char *chemin)
{
    const char *barre = std::strrchr(chemin, '/');
    const std::string repertoire = barre == nullptr ? std::string(".")
                                   : barre == chemin ? std::string("/")
                                                     : std::string(chemin, barre);
    struct stat etat;
    return stat(repertoire.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
}

}  // namespace

bool LecteurProfil::Version::operator==(const Version &autre) const
{
    return peripherique == autre.peripherique && noeud == autre.noeud && taille == autre.taille &&
           secondes == autre.secondes && nanosecondes == autre.nanosecondes;
}

// A file replaced by another (a new inode), or rewritten (a new size or
// modification time, to the nanosecond), is another version.
LecteurProfil::Version LecteurProfil::VersionDe(const struct stat &etat)
{
    return Version{etat.st_dev, etat.st_ino, etat.st_size, static_cast<long>(etat.st_mtim.tv_sec),
                   static_cast<long>(etat.st_mtim.tv_nsec)};
}

// The parsed file, from the cache when its version has not changed.
std::shared_ptr<const FichierProfil> LecteurProfil::Fichier(const char *chemin, bool &absent)
{
    if (std::shared_ptr<const FichierProfil> fige = FichierFige(chemin))
        return fige;
    struct stat etat;
    if (stat(chemin, &etat) != 0) {
        absent = errno == ENOENT && RepertoireExiste(chemin);
        return nullptr;
    }
    if (!S_ISREG(etat.st_mode))
        return nullptr;
    {
        std::lock_guard<std::mutex> garde(verrou_);
        const auto it = cache_.find(chemin);
        if (it != cache_.end() && it->second.version == VersionDe(etat))
            return it->second.fichier;
    }
    Entree entree;
    if (!Charger(chemin, entree))
        return nullptr;
    Retenir(chemin, entree);
    return entree.fichier;
}

std::shared_ptr<const FichierProfil> LecteurProfil::FichierFige(const char *chemin)
{
    std::lock_guard<std::mutex> garde(verrou_);
    if (!fige_)
        return nullptr;
    const auto it = cache_.find(chemin);
    return it != cache_.end() ? it->second.fichier : nullptr;
}

void LecteurProfil::Figer(bool fige)
{
    std::lock_guard<std::mutex> garde(verrou_);
    fige_ = fige;
}

// Reads and parses the file, outside the lock. The version kept is the one
// of the file actually read, so that a change between the stat and the
// open is seen by the next read.
bool LecteurProfil::Charger(const char *chemin, Entree &entree)
{
    // O_NONBLOCK and the type of the file opened: a file swapped for a FIFO
    // after the stat must not hold the reader.
    const int descripteur = open(chemin, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descripteur < 0)
        return false;
    struct stat etat;
    std::string contenu;
    const bool lu = fstat(descripteur, &etat) == 0 && S_ISREG(etat.st_mode) &&
                    LireTout(descripteur, contenu);
    close(descripteur);
    if (!lu)
        return false;
    entree.version = VersionDe(etat);
    entree.fichier = std::make_shared<const FichierProfil>(contenu);
    return true;
}

void LecteurProfil::Retenir(const char *chemin, const Entree &entree)
{
    std::lock_guard<std::mutex> garde(verrou_);
    if (cache_.size() >= FICHIERS_RETENUS && cache_.find(chemin) == cache_.end())
        cache_.clear();
    cache_.insert_or_assign(chemin, entree);
}

uint32_t LecteurProfil::LireTexte(const char *section, const char *cle, const char *defaut,
                                  char *tampon, uint32_t taille, const char *fichier)
{
    bool absent = false;
    const std::shared_ptr<const FichierProfil> profil = Fichier(fichier, absent);
    // A file that cannot be read at all (a missing directory, a directory,
    // no access) gives the default as it is; a readable or merely missing
    // file gives the value or the default with their quotes handled.
    if (profil == nullptr && !absent)
        return Copier(Defaut(defaut), false, tampon, taille);
    std::string_view valeur;
    if (profil == nullptr || !profil->Valeur(section, cle, valeur))
        valeur = Defaut(defaut);
    return Copier(valeur, true, tampon, taille);
}

uint32_t LecteurProfil::LireEntier(const char *section, const char *cle, int32_t defaut,
                                   const char *fichier)
{
    char texte[ini::TAILLE_ENTIER];
    if (LireTexte(section, cle, "", texte, sizeof texte, fichier) == 0)
        return static_cast<uint32_t>(defaut);
    return ini::LireNombre(texte).valeur;
}

void LecteurProfil::Vider()
{
    std::lock_guard<std::mutex> garde(verrou_);
    std::unordered_map<std::string, Entree>().swap(cache_);
}

namespace {

uint32_t CopierDefaut(const char *defaut, char *tampon, uint32_t taille)
{
    if (tampon == nullptr || taille == 0)
        return 0;
    uint32_t n = 0;
    for (; defaut != nullptr && defaut[n] != '\0' && n + 1 < taille; ++n)
        tampon[n] = defaut[n];
    tampon[n] = '\0';
    return n;
}

}  // namespace

// The reader's containers allocate: memory that runs out there is counted
// and the key read as absent, never an exception through the library's C
// entry points.
uint32_t PlateformePosix::LireProfilTexte(const char *section, const char *cle, const char *defaut,
                                          char *tampon, uint32_t taille, const char *fichier)
{
    try {
        return profil_.LireTexte(section, cle, defaut, tampon, taille, fichier);
    } catch (...) {
        ++lecturesEchouees_;
        return CopierDefaut(defaut, tampon, taille);
    }
}

uint32_t PlateformePosix::LireProfilEntier(const char *section, const char *cle, int32_t defaut,
                                           const char *fichier)
{
    try {
        return profil_.LireEntier(section, cle, defaut, fichier);
    } catch (...) {
        ++lecturesEchouees_;
        return static_cast<uint32_t>(defaut);
    }
}

uint32_t PlateformePosix::LecturesProfilEchouees()
{
    return lecturesEchouees_.load();
}

void PlateformePosix::OuvrirLectureProfils()
{
    profil_.Figer(true);
}

void PlateformePosix::FermerLectureProfils()
{
    profil_.Figer(false);
    profil_.Vider();
}

}  // namespace mirdo::posix
