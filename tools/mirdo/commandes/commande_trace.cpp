// mirdo trace FILE [--json]: the trace file as a readable tree.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mirdo/commandes/analyse_arguments.h"
#include "mirdo/commandes/commandes.h"
#include "mirdo/rendu/decodage_trace.h"
#include "mirdo/rendu/lecture_fichier.h"
#include "mirdo/rendu/rendu_json.h"
#include "mirdo/rendu/rendu_texte.h"

namespace mirdo::outils {
namespace {

struct OptionsTrace {
    std::string chemin;
    bool json = false;
};

// The options, or why the command line is wrong.
std::optional<std::string> LireOptions(const Arguments &arguments, OptionsTrace &options)
{
    LigneCommande ligne;
    if (auto faute = AnalyserArguments("trace", arguments, {{}, {"--json"}}, ligne))
        return faute;
    if (ligne.arguments.size() != 1)
        return ligne.arguments.empty() ? "trace: no file given" : "trace: one file only";
    options.chemin = ligne.arguments[0];
    options.json = ligne.Drapeau("--json");
    return std::nullopt;
}

}  // namespace

int CommandeTrace(const Arguments &arguments, Console &console)
{
    OptionsTrace options;
    if (auto faute = LireOptions(arguments, options))
        return ErreurUsage(console, *faute, ChercherSousCommande("trace"));
    std::vector<uint8_t> octets;
    std::string raison;
    if (!LireFichier(options.chemin, octets, raison)) {
        console.erreurs << "mirdo: " << options.chemin << ": cannot be read: " << raison << '\n';
        return SORTIE_ECHEC;
    }
    // What decoded is shown even when the rest does not: a file cut short by
    // a crash still tells most of the store.
    const ResultatTrace trace = DecoderTrace(octets.data(), octets.size());
    console.sortie << (options.json ? RendreJson(trace.arbres) : RendreTexte(trace.arbres));
    if (!trace.erreur)
        return SORTIE_SUCCES;
    console.erreurs << "mirdo: " << options.chemin
                    << ": not a valid trace file: " << trace.erreur->message << '\n'
                    << "mirdo: " << options.chemin << ": shown: the " << trace.entrees
                    << " whole entries before offset " << trace.decodes << " (of " << octets.size()
                    << " bytes)\n";
    return SORTIE_ECHEC;
}

}  // namespace mirdo::outils
