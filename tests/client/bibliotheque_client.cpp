/*
 * Loads the shared library at run time and prepares the directory its configuration and drivers
 * are read from. RepertoireClient comes first: off Windows it makes a temporary directory and
 * names it in MIRDO_WINDIR, which must be set before BibliothequeClient loads. Charger then fills
 * a table of function pointers, and they hold only until Decharger.
 */
#include "bibliotheque_client.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace mirdo::test {

namespace fs = std::filesystem;

unsigned PremierEmplacementLibre()
{
#ifdef _WIN32
    // The slot is given back at once, so the probe keeps nothing and two calls agree when nothing
    // was leaked between them.
    const DWORD index = TlsAlloc();
    TlsFree(index);
    return static_cast<unsigned>(index);
#else
    const int descripteur = dup(0);
    close(descripteur);
    return static_cast<unsigned>(descripteur);
#endif
}

void FixerRepertoireWindows(const char *valeur)
{
#ifdef _WIN32
    (void)valeur;
#else
    if (valeur == nullptr)
        unsetenv("MIRDO_WINDIR");
    else
        setenv("MIRDO_WINDIR", valeur, 1);
#endif
}

RepertoireClient::RepertoireClient()
{
#ifdef _WIN32
    char rep[MAX_PATH];
    GetWindowsDirectoryA(rep, MAX_PATH);
    chemin_ = std::string(rep) + "\\";
#else
    std::ostringstream nom;
    nom << "mirdo-client-" << getpid() << '-' << std::rand();
    fs::path p = fs::temp_directory_path() / nom.str();
    fs::create_directories(p);
    chemin_ = p.string() + "/";
    temporaire_ = true;
    FixerRepertoireWindows(chemin_.c_str());
#endif
}

RepertoireClient::~RepertoireClient()
{
    // The error_code overloads keep remove from throwing out of a destructor, for example on a
    // file already gone.
    std::error_code ignore;
    for (const std::string &f : ecrits_)
        fs::remove(chemin_ + f, ignore);
    if (temporaire_)
        fs::remove_all(chemin_, ignore);
    FixerRepertoireWindows(nullptr);
}

void RepertoireClient::Ecrire(const std::string &fichier, const std::string &contenu)
{
    // The stream is a temporary, closed at the end of this statement, so a load that follows reads
    // the complete file.
    std::ofstream(chemin_ + fichier, std::ios::binary | std::ios::trunc) << contenu;
    ecrits_.push_back(fichier);
}

std::string RepertoireClient::InstallerPilote(const std::string &nom)
{
#ifdef _WIN32
    const std::string fichier = nom + ".dll";
#else
    const std::string fichier = nom + ".so";
#endif
    fs::copy_file(CheminPilote(nom), chemin_ + fichier, fs::copy_options::overwrite_existing);
    ecrits_.push_back(fichier);
    return fichier;
}

BibliothequeClient::BibliothequeClient() = default;

bool BibliothequeClient::Charger()
{
    // A new object is built before the one it replaces is destroyed, so call Decharger first when
    // a fresh load is wanted.
    bibliotheque_ =
        std::make_unique<Bibliotheque>(RepertoireExecutable() + "/" + MIRDO_FICHIER_BIBLIOTHEQUE);
    if (!bibliotheque_->Chargee())
        return false;
    const Bibliotheque &b = *bibliotheque_;
    appels_.ouvrirSession = b.Resoudre<decltype(&OuvrirSession)>("OuvrirSession");
    appels_.fermerSession = b.Resoudre<decltype(&FermerSession)>("FermerSession");
    appels_.debutExclusivite = b.Resoudre<decltype(&DebutExclusivite)>("DebutExclusivite");
    appels_.finExclusivite = b.Resoudre<decltype(&FinExclusivite)>("FinExclusivite");
    appels_.ecritContexte = b.Resoudre<decltype(&EcritContexte)>("EcritContexte");
    appels_.litContexte = b.Resoudre<decltype(&LitContexte)>("LitContexte");
    appels_.echange = b.Resoudre<decltype(&Echange)>("Echange");
    appels_.dump = b.Resoudre<decltype(&usDump)>("usDump");
    appels_.lireVersion = b.Resoudre<decltype(&LireVersion)>("LireVersion");
    appels_.initMirdo = b.Resoudre<decltype(&InitMirdo)>("InitMirdo");
    return true;
}

void BibliothequeClient::Decharger()
{
    // Clearing the table after the unload leaves null pointers instead of addresses into an
    // unmapped library.
    bibliotheque_.reset();
    appels_ = AppelsMirdo{};
}

}  // namespace mirdo::test
