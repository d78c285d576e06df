// mirdo check [PATH] [--dot | --json]: a configuration file examined before
// it is installed, by the core's own examination (the body is in the
// mirdo_verification library, which links the core).
#include <string>

#include "mirdo/commandes/analyse_arguments.h"
#include "mirdo/commandes/commandes.h"
#include "mirdo/verification/examen_configuration.h"
#include "mirdo/verification/rendu_dot.h"
#include "mirdo/verification/rendu_examen.h"

namespace mirdo::outils {
namespace {

// Turns a command line into one examination and two results: a report on the output and an exit
// status. The path comes from the single argument or, without one, from ConfigurationInstallee(),
// and ExaminerConfiguration does all the reading. VerdictExamen judges the Examen once, and the
// switch here maps that verdict to the status, so the format asked for never changes it. Refuse
// leaves the switch for the final return, which also catches a value outside the enumeration.
int Sortie(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Propre: return SORTIE_SUCCES;
    case Verdict::Avertissements: return SORTIE_AVERTISSEMENTS;
    case Verdict::Refuse: break;
    }
    return SORTIE_ECHEC;
}

}  // namespace

int CommandeCheck(const Arguments &arguments, Console &console)
{
    const SousCommande *commande = ChercherSousCommande("check");
    LigneCommande ligne;
    if (auto faute = AnalyserArguments("check", arguments, {{}, {"--dot", "--json"}}, ligne))
        return ErreurUsage(console, *faute, commande);
    if (ligne.arguments.size() > 1)
        return ErreurUsage(console, "check: one file only", commande);
    if (ligne.Drapeau("--dot") && ligne.Drapeau("--json"))
        return ErreurUsage(console, "check: --dot or --json, not both", commande);
    const std::string chemin =
        ligne.arguments.empty() ? ConfigurationInstallee() : ligne.arguments[0];
    if (chemin.empty()) {
        console.erreurs
            << "mirdo: check: the Windows directory cannot be obtained; name the file\n";
        return SORTIE_ECHEC;
    }
    const Examen examen = ExaminerConfiguration(chemin);
    const Verdict verdict = VerdictExamen(examen);
    if (ligne.Drapeau("--dot")) {
        // The graph goes to the output even for a refused file, and the counts go to the error
        // stream, so the output can be piped straight into Graphviz.
        console.sortie << RendreDot(examen);
        const size_t problemes = Problemes(examen).size();
        if (verdict != Verdict::Propre)
            console.erreurs << "mirdo: check: " << examen.chemin << ": " << problemes
                            << " problem(s), " << examen.avertissements.size()
                            << " warning(s); run without --dot to see them\n";
    } else {
        console.sortie << (ligne.Drapeau("--json") ? RendreExamenJson(examen)
                                                   : RendreExamen(examen));
    }
    return Sortie(verdict);
}

}  // namespace mirdo::outils
