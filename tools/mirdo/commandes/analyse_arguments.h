// The command line of a subcommand: options with a value ("--app NAME" or
// "--app=NAME"), flags ("--dot") and the plain arguments, in any order; after
// "--", every word is a plain argument.
#ifndef MIRDO_OUTILS_ANALYSE_ARGUMENTS_H
#define MIRDO_OUTILS_ANALYSE_ARGUMENTS_H

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mirdo/commandes/commandes.h"

namespace mirdo::outils {

struct LigneCommande {
    std::map<std::string, std::string> valeurs;  // by option name, "--app"
    std::set<std::string> drapeaux;
    std::vector<std::string> arguments;

    // The option's value, or `defaut` when it was not given.
    std::string Valeur(const std::string &option, const std::string &defaut = "") const;
    bool Drapeau(const std::string &option) const { return drapeaux.count(option) != 0; }
};

struct FormeLigne {
    std::vector<std::string> optionsAValeur;
    std::vector<std::string> drapeaux;
};

// The command line, or why it is wrong (an unknown option, a missing or
// empty value, an option given twice). `commande` names the subcommand in
// the message.
std::optional<std::string> AnalyserArguments(const std::string &commande,
                                             const Arguments &arguments, const FormeLigne &forme,
                                             LigneCommande &ligne);

}  // namespace mirdo::outils

#endif
