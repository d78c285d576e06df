// What the tests of the mirdo subcommands share: running the tool as main
// does, a private directory of files, configuration texts, and the
// environment variable that points the real library at a directory.
#ifndef MIRDO_TESTS_COMMANDES_ESSAI_H
#define MIRDO_TESTS_COMMANDES_ESSAI_H

#include <map>
#include <string>

#include "mirdo/commandes/commandes.h"

namespace mirdo::essais {

struct Execution {
    int statut;
    std::string sortie;
    std::string erreurs;
};

Execution Executer(const outils::Arguments &arguments);

// A directory of the test's own, removed with its content afterwards.
class RepertoireEssai {
public:
    RepertoireEssai();
    ~RepertoireEssai();
    RepertoireEssai(const RepertoireEssai &) = delete;
    RepertoireEssai &operator=(const RepertoireEssai &) = delete;

    // Ends with its separator.
    const std::string &Chemin() const { return chemin_; }
    std::string Chemin(const std::string &fichier) const { return chemin_ + fichier; }
    std::string Ecrire(const std::string &fichier, const std::string &contenu) const;
    // Copies a driver built beside the tests under `nomCopie` (its own file
    // name by default); answers the copy's file name.
    std::string CopierPilote(const std::string &nom, const std::string &nomCopie = "") const;

private:
    std::string chemin_;
};

// An ini file as sections of keys, written in the order of the names.
using Ini = std::map<std::string, std::map<std::string, std::string>>;
std::string Texte(const Ini &ini);

// One channel (type 1, index 1, protocol 1, MODE=ECHO) with PAD 0 and LAD 3
// named PRINC, alias AUX1, driven by the simulated driver `nomLib`.
Ini ConfigSimple(const std::string &nomLib);

// While the object lives, MIRDO_WINDIR names `valeur` for the libraries
// loaded meanwhile (on Linux; nothing elsewhere).
class VariableRepertoire {
public:
    explicit VariableRepertoire(const std::string &valeur);
    ~VariableRepertoire();
    VariableRepertoire(const VariableRepertoire &) = delete;
    VariableRepertoire &operator=(const VariableRepertoire &) = delete;

private:
    bool avait_ = false;
    std::string ancien_;
};

bool Contient(const std::string &texte, const std::string &fragment);

}  // namespace mirdo::essais

#endif
