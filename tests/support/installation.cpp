#include "installation.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "cycle/chargement.h"
#include "frame/etat.h"
#include "cycle/chaines.h"

namespace mirdo::test {

namespace fs = std::filesystem;

namespace {

int IdentifiantProcessus()
{
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

std::string RepertoireUnique()
{
    // Test processes run side by side, and a clock may be coarse: a random
    // part keeps two processes apart.
    static std::atomic<unsigned> compteur{0};
    static const unsigned hasard =
        std::random_device{}() ^ static_cast<unsigned>(IdentifiantProcessus());
    const auto instant = std::chrono::steady_clock::now().time_since_epoch().count();
    std::ostringstream nom;
    nom << "mirdo-essai-" << instant << '-' << hasard << '-' << compteur++;
    fs::path chemin = fs::temp_directory_path() / nom.str();
    fs::create_directories(chemin);
    return chemin.string();
}

}  // namespace

std::string FichierPilote(const std::string &nom)
{
#ifdef _WIN32
    return nom + ".dll";
#else
    return nom + ".so";
#endif
}

Installation::Installation() : plateforme_(std::make_unique<PlateformeEssai>())
{
    repertoire_ = RepertoireUnique();
    plateforme_->repertoire = repertoire_;
    repertoire_ += plateforme_->Separateur();
    InstallerPlateforme(plateforme_.get());
}

Installation::~Installation()
{
    if (charge_)
        Decharger();
    // The unload keeps the busy mark for good, as the library's last act in a
    // process: the next test of this process starts from the state as at load.
    if (chargee_)
        ReinitialiserGestionnaire();
    pilotes_.clear();
    InstallerPlateforme(nullptr);
    std::error_code ignore;
    fs::remove_all(repertoire_, ignore);
}

void Installation::EcrireConfig(const std::string &contenu) const
{
    EcrireFichier("mirdo.ini", contenu);
}

void Installation::EcrireFichier(const std::string &fichier, const std::string &contenu) const
{
    std::ofstream sortie(Chemin(fichier), std::ios::binary | std::ios::trunc);
    sortie << contenu;
}

std::vector<uint8_t> Installation::LireFichier(const std::string &fichier) const
{
    std::ifstream entree(Chemin(fichier), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(entree), {});
}

bool Installation::Existe(const std::string &fichier) const
{
    return fs::exists(Chemin(fichier));
}

std::string Installation::InstallerPilote(const std::string &nom, const std::string &nomCopie)
{
    const std::string copie = nomCopie.empty() ? FichierPilote(nom) : nomCopie;
    fs::copy_file(CheminPilote(nom), Chemin(copie), fs::copy_options::overwrite_existing);
    return copie;
}

PiloteTestControle &Installation::PiloteTest(const std::string &nomCopie)
{
    const std::string copie = nomCopie.empty() ? FichierPilote("pilote_test") : nomCopie;
    for (size_t i = 0; i < nomsPilotes_.size(); ++i)
        if (nomsPilotes_[i] == copie)
            return *pilotes_[i];
    if (!Existe(copie))
        InstallerPilote("pilote_test", copie);
    pilotes_.push_back(std::make_unique<PiloteTestControle>(Chemin(copie)));
    nomsPilotes_.push_back(copie);
    return *pilotes_.back();
}

bool Installation::Charger()
{
    // A second load in one test unloads the first, as a process would.
    if (charge_)
        Decharger();
    ReinitialiserGestionnaire();
    charge_ = chargee_ = true;
    return AttacherProcessus();
}

uint16_t Installation::Decharger()
{
    charge_ = false;
    // As the module's own unload does: an exit handler the library gave the
    // system (the benchmarks run it on the real platform) then finds the
    // chain done, instead of waiting at process exit for the busy mark the
    // shutdown keeps.
    cycleVie.dechargementFait.store(true);
    return TermGestionnaire();
}

std::string ConfigSimple(const std::vector<std::string> &lecteurs, const std::string &extra)
{
    std::ostringstream ini;
    ini << "[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=1\nNbPAD=1\n"
        << "Caracteristiques=CARAC1\n[Canal1.PAD1]\nPAD=0\nNbLAD=" << lecteurs.size() << "\n";
    for (size_t k = 0; k < lecteurs.size(); ++k) {
        std::vector<std::string> noms;
        std::stringstream flux(lecteurs[k]);
        for (std::string nom; std::getline(flux, nom, '|');)
            noms.push_back(nom);
        ini << "[Canal1.PAD1.LAD" << k + 1 << "]\nLAD=" << k + 1 << "\nNomLAD=" << noms[0]
            << "\nNbAlias=" << noms.size() - 1 << "\n";
        for (size_t a = 1; a < noms.size(); ++a)
            ini << "NomAlias" << a << "=" << noms[a] << "\n";
    }
    ini << "[Protocole1]\nNomLib=" << FichierPilote("pilote_test") << "\n" << extra;
    return ini.str();
}

}  // namespace mirdo::test
