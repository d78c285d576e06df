/*
 * Sets up the demo's files in three chained steps and removes them on destruction. Each step
 * leaves fields for the next: the private directory comes first, then the Windows directory and
 * the driver's file name, then the two files are written there. The first step to fail stops the
 * chain and gives the reason.
 */
#include "mirdo/commandes/installation_demo.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "mirdo/commandes/adaptation_config.h"
#include "mirdo/commandes/bibliotheque_mirdo.h"
#include "mirdo/rendu/lecture_fichier.h"

namespace mirdo::outils {
namespace fs = std::filesystem;
namespace {

const char NOM_PILOTE[] = "pilote_simule";
constexpr int ESSAIS_REPERTOIRE = 100;

std::string NomAuHasard()
{
    std::random_device hasard;
    std::ostringstream nom;
    nom << "mirdo-demo-" << std::hex << hasard() << hasard();
    return nom.str();
}

// The extension of this system's driver files: what NomLib values lack in
// the example, which serves both systems.
std::string ExtensionPilote()
{
    // An empty name leaves the extension alone, ".so" on Linux.
    return FichierPilote("");
}

bool Ecrire(const std::string &chemin, const std::string &contenu)
{
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie << contenu;
    // Closing flushes what is still buffered, so a disk that fills up at that moment shows in the
    // state tested next.
    sortie.close();
    return static_cast<bool>(sortie);
}

}  // namespace

InstallationDemo::~InstallationDemo()
{
    // The error code overloads keep a failed removal from throwing out of the destructor, and a
    // file that was never made is no error. An empty prive_ means that no directory was created.
    std::error_code ignore;
    for (auto f = installes_.rbegin(); f != installes_.rend(); ++f)
        fs::remove(*f, ignore);
    if (!prive_.empty())
        fs::remove_all(prive_, ignore);
}

bool InstallationDemo::Preparer(const SourcesDemo &sources, std::string &raison)
{
    return CreerRepertoirePrive(raison) && ChoisirRepertoireWindows(raison) &&
           Installer(sources, raison);
}

bool InstallationDemo::CreerRepertoirePrive(std::string &raison)
{
    std::error_code erreur;
    const fs::path temporaire = fs::temp_directory_path(erreur);
    if (erreur) {
        raison = "no temporary directory: " + erreur.message();
        return false;
    }
    for (int essai = 0; essai < ESSAIS_REPERTOIRE; ++essai) {
        const fs::path chemin = temporaire / NomAuHasard();
        // True only for a directory made by this call. A name already taken gives false and
        // another is drawn, which matters because the destructor deletes the whole directory.
        if (fs::create_directory(chemin, erreur)) {
            fs::permissions(chemin, fs::perms::owner_all, erreur);
            prive_ = chemin.string() + SeparateurChemins();
            return true;
        }
    }
    // If the last try only met a name already taken, erreur is clear and the message ends with the
    // directory.
    raison = "cannot make a directory in " + temporaire.string() +
             (erreur ? ": " + erreur.message() : "");
    return false;
}

bool InstallationDemo::ChoisirRepertoireWindows(std::string &raison)
{
    pilote_ = FichierPilote(NOM_PILOTE);
    if (RepertoireWindowsAuChoix()) {
        // The directory has just been created, so the search for existing files below is not
        // needed.
        windows_ = prive_;
        return true;
    }
    systeme_ = true;
    windows_ = RepertoireWindowsCourant();
    if (windows_.empty()) {
        raison = "the Windows directory cannot be obtained";
        return false;
    }
    // Both names are checked before anything is written: Ecrire truncates its target and the
    // destructor removes both files by path, so an installed file would be lost.
    for (const std::string &fichier : {std::string("mirdo.ini"), pilote_}) {
        std::error_code erreur;
        if (fs::exists(windows_ + fichier, erreur)) {
            raison = windows_ + fichier +
                     " already exists: the demo leaves an installed MIRDOW32 alone. "
                     "Run it on a machine, or a wine prefix, without one";
            return false;
        }
    }
    return true;
}

bool InstallationDemo::Installer(const SourcesDemo &sources, std::string &raison)
{
    std::vector<uint8_t> octets;
    if (!LireFichier(sources.configuration, octets, raison)) {
        raison = sources.configuration + ": cannot be read: " + raison;
        return false;
    }
    const std::string texte(octets.begin(), octets.end());
    const std::string config = windows_ + "mirdo.ini";
    // Recorded before the write, so that a half-written file is removed too.
    installes_.push_back(config);
    // The private directory goes into the configuration even when the file itself is put in the
    // system's Windows directory.
    if (!Ecrire(config, AdapterConfiguration(texte, prive_, ExtensionPilote()))) {
        raison = config + ": cannot be written";
        return false;
    }
    std::error_code erreur;
    installes_.push_back(windows_ + pilote_);
    if (!fs::copy_file(sources.pilote, windows_ + pilote_, erreur)) {
        raison = sources.pilote + ": cannot be copied to " + windows_ + ": " + erreur.message();
        return false;
    }
    return true;
}

}  // namespace mirdo::outils
