// A private installation of the library for one test, driven from inside the
// process: its own Windows directory (mirdo.ini and driver copies), the
// platform wrapped, the state record as at load, and the load and unload
// notifications played by hand. Once it has loaded the library it leaves the
// state as at load when it goes (tests/support/ecouteur_etat.h checks it).
#ifndef MIRDO_TESTS_INSTALLATION_H
#define MIRDO_TESTS_INSTALLATION_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plateforme_essai.h"
#include "pilote_test_controle.h"

namespace mirdo::test {

// The file name of a driver as the configuration names it: "pilote_test"
// gives pilote_test.so or pilote_test.dll.
std::string FichierPilote(const std::string &nom);

class Installation {
public:
    Installation();
    ~Installation();
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    // The Windows directory, ending with its separator.
    const std::string &Repertoire() const { return repertoire_; }
    std::string Chemin(const std::string &fichier) const { return repertoire_ + fichier; }

    void EcrireConfig(const std::string &contenu) const;
    void EcrireFichier(const std::string &fichier, const std::string &contenu) const;
    std::vector<uint8_t> LireFichier(const std::string &fichier) const;
    bool Existe(const std::string &fichier) const;

    // Copies a driver built beside the tests into the directory, under its
    // own file name or `nomCopie`; answers the file name.
    std::string InstallerPilote(const std::string &nom, const std::string &nomCopie = "");
    // Controls the copy of pilote_test the library loads (installed first).
    PiloteTestControle &PiloteTest(const std::string &nomCopie = "");

    // Process attach (the state as at load first, after a detach when the
    // library was loaded already); answers its result.
    bool Charger();
    // Process detach: the shutdown chain; answers its result (0 or 1).
    uint16_t Decharger();

    PlateformeEssai &plateforme() { return *plateforme_; }
    bool Charge() const { return charge_; }
    // Puts the build's own platform back under the library, once the
    // directory is recorded: benchmarks measure the library, not the wrapper.
    void RetirerEnveloppe() { InstallerPlateforme(nullptr); }

private:
    std::string repertoire_;
    std::unique_ptr<PlateformeEssai> plateforme_;
    std::vector<std::unique_ptr<PiloteTestControle>> pilotes_;
    std::vector<std::string> nomsPilotes_;
    bool charge_ = false;
    bool chargee_ = false;  // loaded at least once: the state is reset at the end
};

// A configuration of one channel (type 1, index 1, protocol 1 on pilote_test)
// with one PAD 0 and LADs named by `lecteurs` (LAD numbers 1, 2, ...), each
// with its aliases after a '|' ("LECT1|AUX1|AUX2"). Extra text is appended.
std::string ConfigSimple(const std::vector<std::string> &lecteurs, const std::string &extra = "");

}  // namespace mirdo::test

#endif
