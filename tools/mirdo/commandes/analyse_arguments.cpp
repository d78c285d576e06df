/*
 * Sorts the words of a command line into valued options, flags and plain arguments in one pass
 * from left to right, checking names against the lists the caller supplies. The first error ends
 * the pass and its message is returned; an empty optional means success. The output structure is
 * filled along the way and not cleared first, so it keeps what was read before an error.
 */
#include "mirdo/commandes/analyse_arguments.h"

#include <algorithm>

namespace mirdo::outils {
namespace {

bool Contient(const std::vector<std::string> &liste, const std::string &nom)
{
    return std::find(liste.begin(), liste.end(), nom) != liste.end();
}

// A single "-" is a plain argument, as it is for most tools.
bool EstOption(const std::string &argument)
{
    return argument.size() > 1 && argument[0] == '-';
}

}  // namespace

std::string LigneCommande::Valeur(const std::string &option, const std::string &defaut) const
{
    const auto trouve = valeurs.find(option);
    return trouve == valeurs.end() ? defaut : trouve->second;
}

std::optional<std::string> AnalyserArguments(const std::string &commande,
                                             const Arguments &arguments, const FormeLigne &forme,
                                             LigneCommande &ligne)
{
    const std::string prefixe = commande + ": ";
    bool finOptions = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        if (finOptions || !EstOption(a)) {
            ligne.arguments.push_back(a);
            continue;
        }
        // "--" ends the options: a file or a reader name may start with '-'.
        if (a == "--") {
            finOptions = true;
            continue;
        }
        const size_t egal = a.find('=');
        const std::string nom = a.substr(0, egal);
        // A flag written with '=', such as "--dot=1", does not match here and is refused below as
        // unknown, unless the same name is also listed as taking a value.
        if (Contient(forme.drapeaux, nom) && egal == std::string::npos) {
            if (!ligne.drapeaux.insert(nom).second)
                return prefixe + "option " + nom + " given twice";
            continue;
        }
        if (!Contient(forme.optionsAValeur, nom))
            return prefixe + "unknown option '" + a + "'";
        if (egal == std::string::npos && i + 1 == arguments.size())
            return prefixe + "option " + nom + " needs a value";
        // The split is at the first '=', so "--app=a=b" gives "a=b". Without '=', the next word is
        // consumed as the value even when it starts with '-'; the check above guarantees that
        // there is one.
        const std::string valeur = egal != std::string::npos ? a.substr(egal + 1) : arguments[++i];
        if (valeur.empty())
            return prefixe + "option " + nom + " needs a value";
        // emplace does not overwrite an existing entry, so its failure reveals the repeat.
        if (!ligne.valeurs.emplace(nom, valeur).second)
            return prefixe + "option " + nom + " given twice";
    }
    return std::nullopt;
}

}  // namespace mirdo::outils
