// The profile reader of the POSIX build: the cache of parsed files and the
// answers of GetPrivateProfileStringA and GetPrivateProfileIntA.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/lexique_ini.h"
#include "platform/posix/plateforme_posix.h"
#include "platform/posix/profil.h"

namespace mirdo::posix {

namespace {

// The whole file from an open descriptor, in a block of the C library's
// heap of at least `attendu` + 1 bytes, grown when the file grew meanwhile.
// Answers Lu, Illisible, or SansMemoire (nothing kept then).
enum class Lecture { Lu, Illisible, SansMemoire };

Lecture LireTout(int descripteur, size_t attendu, char *&octets, size_t &longueur)
{
    size_t capacite = attendu + 1;
    octets = static_cast<char *>(std::malloc(capacite));
    if (octets == nullptr)
        return Lecture::SansMemoire;
    longueur = 0;
    for (;;) {
        if (longueur + 1 == capacite) {
            char *plus = capacite <= SIZE_MAX / 2
                             ? static_cast<char *>(std::realloc(octets, 2 * capacite))
                             : nullptr;
            if (plus == nullptr) {
                std::free(octets);
                return Lecture::SansMemoire;
            }
            octets = plus;
            capacite *= 2;
        }
        const ssize_t lus = read(descripteur, octets + longueur, capacite - 1 - longueur);
        if (lus == 0)
            return Lecture::Lu;
        if (lus < 0 && errno != EINTR) {
            std::free(octets);
            return Lecture::Illisible;
        }
        if (lus > 0)
            longueur += static_cast<size_t>(lus);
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
// Asked only after a stat of `chemin` found no such file: the path was then
// shorter than PATH_MAX, and so is its directory.
bool RepertoireExiste(const char *chemin)
{
    const char *barre = std::strrchr(chemin, '/');
    char repertoire[PATH_MAX] = ".";
    if (barre == chemin) {
        repertoire[0] = '/';
    } else if (barre != nullptr) {
        const size_t longueur = static_cast<size_t>(barre - chemin);
        if (longueur >= sizeof repertoire)
            return false;
        std::memcpy(repertoire, chemin, longueur);
        repertoire[longueur] = '\0';
    }
    struct stat etat;
    return stat(repertoire, &etat) == 0 && S_ISDIR(etat.st_mode);
}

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

LecteurProfil::Entree *LecteurProfil::Trouver(const char *chemin)
{
    for (size_t i = 0; i < nombre_; ++i)
        if (std::strcmp(entrees_[i].chemin, chemin) == 0)
            return &entrees_[i];
    return nullptr;
}

const FichierProfil *LecteurProfil::Retenu(const char *chemin, const Version *version)
{
    const Entree *e = Trouver(chemin);
    if (e == nullptr || (version != nullptr && !(e->version == *version)))
        return nullptr;
    e->fichier->Prendre();
    return e->fichier;
}

// The parsed file, from the cache when frozen or when its version has not
// changed.
LecteurProfil::Issue LecteurProfil::Fichier(const char *chemin, const FichierProfil *&fichier)
{
    {
        std::lock_guard<Verrou> garde(verrou_);
        if (fige_ && (fichier = Retenu(chemin, nullptr)) != nullptr)
            return Issue::Lu;
    }
    struct stat etat;
    if (stat(chemin, &etat) != 0)
        return errno == ENOENT && RepertoireExiste(chemin) ? Issue::Absent : Issue::Illisible;
    if (!S_ISREG(etat.st_mode))
        return Issue::Illisible;
    {
        const Version version = VersionDe(etat);
        std::lock_guard<Verrou> garde(verrou_);
        if ((fichier = Retenu(chemin, &version)) != nullptr)
            return Issue::Lu;
    }
    Version version{};
    const Issue issue = Charger(chemin, version, fichier);
    if (issue != Issue::Lu)
        return issue;
    if (!Retenir(chemin, version, fichier)) {
        fichier->Rendre();
        return Issue::SansMemoire;
    }
    return Issue::Lu;
}

void LecteurProfil::Figer(bool fige)
{
    std::lock_guard<Verrou> garde(verrou_);
    fige_ = fige;
}

// Reads and parses the file, outside the lock. The version kept is the one
// of the file actually read, so that a change between the stat and the
// open is seen by the next read.
LecteurProfil::Issue LecteurProfil::Charger(const char *chemin, Version &version,
                                            const FichierProfil *&fichier)
{
    // O_NONBLOCK and the type of the file opened: a file swapped for a FIFO
    // after the stat must not hold the reader.
    const int descripteur = open(chemin, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descripteur < 0)
        return Issue::Illisible;
    struct stat etat;
    char *octets = nullptr;
    size_t longueur = 0;
    Lecture lecture = Lecture::Illisible;
    if (fstat(descripteur, &etat) == 0 && S_ISREG(etat.st_mode))
        lecture = LireTout(descripteur, static_cast<size_t>(etat.st_size), octets, longueur);
    close(descripteur);
    if (lecture != Lecture::Lu)
        return lecture == Lecture::SansMemoire ? Issue::SansMemoire : Issue::Illisible;
    version = VersionDe(etat);
    fichier = FichierProfil::Analyser(octets, longueur);
    return fichier != nullptr ? Issue::Lu : Issue::SansMemoire;
}

// Keeps one more hold of `fichier` for the cache; its path is copied into a
// block of its own first, so that nothing changes when that fails.
bool LecteurProfil::Retenir(const char *chemin, const Version &version,
                            const FichierProfil *fichier)
{
    const size_t longueur = std::strlen(chemin) + 1;
    char *copie = static_cast<char *>(std::malloc(longueur));
    if (copie == nullptr)
        return false;
    std::memcpy(copie, chemin, longueur);
    fichier->Prendre();
    const FichierProfil *ancien = nullptr;
    {
        std::lock_guard<Verrou> garde(verrou_);
        Entree *e = Trouver(chemin);
        if (e == nullptr) {
            if (nombre_ == FICHIERS_RETENUS)
                Oublier();
            e = &entrees_[nombre_++];
            e->chemin = copie;
            copie = nullptr;
        } else {
            ancien = e->fichier;
        }
        e->version = version;
        e->fichier = fichier;
    }
    std::free(copie);
    if (ancien != nullptr)
        ancien->Rendre();
    return true;
}

bool LecteurProfil::LireTexte(const char *section, const char *cle, const char *defaut,
                              char *tampon, uint32_t taille, const char *fichier, uint32_t &copies)
{
    const FichierProfil *profil = nullptr;
    const Issue issue = Fichier(fichier, profil);
    // A file that cannot be read at all (a missing directory, a directory,
    // no access) gives the default as it is; a readable or merely missing
    // file gives the value or the default with their quotes handled.
    switch (issue) {
    case Issue::SansMemoire: return false;
    case Issue::Illisible: copies = Copier(Defaut(defaut), false, tampon, taille); return true;
    case Issue::Absent: copies = Copier(Defaut(defaut), true, tampon, taille); return true;
    case Issue::Lu: break;
    }
    std::string_view valeur;
    if (!profil->Valeur(section, cle, valeur))
        valeur = Defaut(defaut);
    copies = Copier(valeur, true, tampon, taille);
    profil->Rendre();
    return true;
}

bool LecteurProfil::LireEntier(const char *section, const char *cle, int32_t defaut,
                               const char *fichier, uint32_t &valeur)
{
    char texte[ini::TAILLE_ENTIER];
    uint32_t copies = 0;
    if (!LireTexte(section, cle, "", texte, sizeof texte, fichier, copies))
        return false;
    valeur = copies == 0 ? static_cast<uint32_t>(defaut) : ini::LireNombre(texte).valeur;
    return true;
}

// Under the lock. A reader that still holds one of the files frees it when
// it gives it back.
void LecteurProfil::Oublier()
{
    for (size_t i = 0; i < nombre_; ++i) {
        std::free(entrees_[i].chemin);
        entrees_[i].fichier->Rendre();
        entrees_[i] = Entree{};
    }
    nombre_ = 0;
}

void LecteurProfil::Vider()
{
    std::lock_guard<Verrou> garde(verrou_);
    Oublier();
}

// Memory that runs out in the reader is counted and the key read as absent
// (the default as it is), so that the init chain sees a configuration half
// read as a failure for want of resources.
uint32_t PlateformePosix::LireProfilTexte(const char *section, const char *cle, const char *defaut,
                                          char *tampon, uint32_t taille, const char *fichier)
{
    uint32_t copies = 0;
    if (profil_.LireTexte(section, cle, defaut, tampon, taille, fichier, copies))
        return copies;
    ++lecturesEchouees_;
    return CopierDefaut(defaut, tampon, taille);
}

uint32_t PlateformePosix::LireProfilEntier(const char *section, const char *cle, int32_t defaut,
                                           const char *fichier)
{
    uint32_t valeur = 0;
    if (profil_.LireEntier(section, cle, defaut, fichier, valeur))
        return valeur;
    ++lecturesEchouees_;
    return static_cast<uint32_t>(defaut);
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
