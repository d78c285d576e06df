// The mirdo tool: a table of subcommands and the dispatch between them. The
// tool's body lives in the library, writing to the streams it is given, so
// that the tests drive it exactly as main does.
#ifndef MIRDO_OUTILS_COMMANDES_H
#define MIRDO_OUTILS_COMMANDES_H

#include <ostream>
#include <string>
#include <vector>

namespace mirdo::outils {

// Exit statuses.
constexpr int SORTIE_SUCCES = 0;
// A file that cannot be read or decoded, a configuration with problems, a
// library that cannot be loaded or a call that did not answer as expected.
constexpr int SORTIE_ECHEC = 1;
constexpr int SORTIE_USAGE = 2;  // the command line itself is wrong
// check: the library accepts the file, but the checker has warnings about it.
constexpr int SORTIE_AVERTISSEMENTS = 3;

using Arguments = std::vector<std::string>;

struct Console {
    std::ostream &sortie;
    std::ostream &erreurs;
};

struct SousCommande {
    const char *nom;
    const char *syntaxe;  // after "mirdo "
    const char *resume;   // one line, for the list of commands
    const char *detail;   // for "mirdo help NAME"; may be empty
    // Gets the arguments after the subcommand's name; answers the exit status.
    int (*executer)(const Arguments &arguments, Console &console);
};

// The subcommands, in the order help lists them.
const std::vector<SousCommande> &SousCommandes();
// The subcommand of that name; null when there is none.
const SousCommande *ChercherSousCommande(const std::string &nom);

// The whole tool: `arguments` are those after the program's name.
int ExecuterMirdo(const Arguments &arguments, Console &console);

// For the subcommands: "mirdo: <message>" and the command's syntax on the
// error stream; answers SORTIE_USAGE.
int ErreurUsage(Console &console, const std::string &message, const SousCommande *commande);

// The subcommands' bodies, each in its own file (commande_<name>.cpp).
int CommandeAide(const Arguments &arguments, Console &console);
int CommandeTrace(const Arguments &arguments, Console &console);
int CommandeDemo(const Arguments &arguments, Console &console);
// The body of check is in the mirdo_verification library, which links the core.
int CommandeCheck(const Arguments &arguments, Console &console);
int CommandeExchange(const Arguments &arguments, Console &console);
int CommandeList(const Arguments &arguments, Console &console);
int CommandeVersion(const Arguments &arguments, Console &console);

}  // namespace mirdo::outils

#endif
