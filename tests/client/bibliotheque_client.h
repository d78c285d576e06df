// The real library, loaded at run time as a client loads it, and the private
// Windows directory it reads mirdo.ini from: MIRDO_WINDIR on Linux (set before
// the load), the Windows directory itself on Windows (the tests that use it
// are run one at a time).
#ifndef MIRDO_TESTS_BIBLIOTHEQUE_CLIENT_H
#define MIRDO_TESTS_BIBLIOTHEQUE_CLIENT_H

#include <memory>
#include <string>
#include <vector>

#include "mirdo.h"
#include "pilote_test_controle.h"

namespace mirdo::test {

struct AppelsMirdo {
    decltype(&OuvrirSession) ouvrirSession;
    decltype(&FermerSession) fermerSession;
    decltype(&DebutExclusivite) debutExclusivite;
    decltype(&FinExclusivite) finExclusivite;
    decltype(&EcritContexte) ecritContexte;
    decltype(&LitContexte) litContexte;
    decltype(&Echange) echange;
    decltype(&usDump) dump;
    decltype(&LireVersion) lireVersion;
    decltype(&InitMirdo) initMirdo;
};

class RepertoireClient {
public:
    RepertoireClient();
    ~RepertoireClient();
    const std::string &Chemin() const { return chemin_; }  // ends with its separator
    void Ecrire(const std::string &fichier, const std::string &contenu);
    std::string InstallerPilote(const std::string &nom);

private:
    std::string chemin_;
    std::vector<std::string> ecrits_;
    bool temporaire_ = false;
};

class BibliothequeClient {
public:
    BibliothequeClient();
    ~BibliothequeClient() { Decharger(); }
    bool Charger();
    void Decharger();
    bool Chargee() const { return bibliotheque_ && bibliotheque_->Chargee(); }
    void *Symbole(const char *nom) const
    {
        return bibliotheque_ ? bibliotheque_->Symbole(nom) : nullptr;
    }
    const AppelsMirdo &operator*() const { return appels_; }
    const AppelsMirdo *operator->() const { return &appels_; }

private:
    std::unique_ptr<Bibliotheque> bibliotheque_;
    AppelsMirdo appels_{};
};

// Sets (or, with null, unsets) MIRDO_WINDIR for the next load.
void FixerRepertoireWindows(const char *valeur);

// The lowest free slot of the process's table of what loads may leak: the
// thread-local slots on Windows, the file descriptors elsewhere (the system
// gives the lowest free one).
unsigned PremierEmplacementLibre();

}  // namespace mirdo::test

#endif
