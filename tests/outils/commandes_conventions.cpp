// What every subcommand shares as a command-line tool: --version, "--", a
// report that cannot be written, the installed files found from the tool's
// own folder, the configuration directory of the client commands and the
// message when there is none; and trace on a file that stops decoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <streambuf>

#include "commandes_essai.h"
#include "fabrique_trace.h"
#include "mirdo/commandes/analyse_arguments.h"
#include "mirdo/commandes/bibliotheque_mirdo.h"
#include "mirdo/rendu/decodage_trace.h"
#include "mirdo/commandes/emplacements.h"
#include "mirdo/rendu/rendu_texte.h"
#include "pilote_test_controle.h"

namespace mirdo::essais {
namespace {

namespace fs = std::filesystem;
using outils::SORTIE_ECHEC;
using outils::SORTIE_SUCCES;
using outils::SORTIE_USAGE;

TEST(CommandeConventions, LaVersionDeLOutil)
{
    for (const char *option : {"--version", "-V"}) {
        const Execution e = Executer({option});
        EXPECT_EQ(e.statut, SORTIE_SUCCES) << option;
        EXPECT_EQ(e.sortie, "mirdo 3.5.0\n") << option;
        EXPECT_EQ(e.erreurs, "");
    }
    EXPECT_TRUE(Contient(Executer({"help"}).sortie, "mirdo --version")) << "listed in the help";
}

TEST(CommandeConventions, DoubleTiretFinitLesOptions)
{
    outils::LigneCommande ligne;
    const auto faute =
        outils::AnalyserArguments("exchange", {"--app", "A", "--", "-LECT", "--scope", "56"},
                                  {{"--app", "--scope"}, {}}, ligne);
    ASSERT_FALSE(faute) << *faute;
    EXPECT_EQ(ligne.Valeur("--app"), "A");
    EXPECT_EQ(ligne.Valeur("--scope", "non"), "non");
    EXPECT_EQ(ligne.arguments, (std::vector<std::string>{"-LECT", "--scope", "56"}));

    EXPECT_EQ(Executer({"--", "--version"}).statut, SORTIE_USAGE) << "a command after --";
    EXPECT_EQ(Executer({"--", "help"}).statut, SORTIE_SUCCES);
    // A file named like an option is a file after "--".
    const Execution trace = Executer({"trace", "--", "--json"});
    EXPECT_EQ(trace.statut, SORTIE_ECHEC) << trace.erreurs;
    EXPECT_TRUE(Contient(trace.erreurs, "mirdo: --json: cannot be read: ")) << trace.erreurs;
}

// A stream whose every write fails, as a full disk makes them fail.
class TamponPlein : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
};

TEST(CommandeConventions, UnRapportQuiNePeutSEcrireEstUnEchec)
{
    const FabriqueTrace trace = Exemple199();
    RepertoireEssai rep;
    const std::vector<uint8_t> octets = trace.Octets();
    const std::string fichier = rep.Ecrire("t.trc", std::string(octets.begin(), octets.end()));
    const outils::Arguments cas[] = {
        {"help"},
        {"--version"},
        {"help", "trace"},
        {"trace", fichier},
        {"trace", fichier, "--json"},
    };
    for (const outils::Arguments &arguments : cas) {
        TamponPlein plein;
        std::ostream sortie(&plein);
        std::ostringstream erreurs;
        outils::Console console{sortie, erreurs};
        EXPECT_EQ(outils::ExecuterMirdo(arguments, console), SORTIE_ECHEC) << arguments[0];
        EXPECT_EQ(erreurs.str(), "mirdo: the output could not be written\n") << arguments[0];
        // The same command on a stream that takes everything succeeds.
        EXPECT_EQ(Executer(arguments).statut, SORTIE_SUCCES) << arguments[0];
    }
}

// A file cut short, or followed by bytes that are no entry: the whole entries
// before the fault are shown, then where and why it stops.
TEST(CommandeConventions, UneTraceQuiSArreteMontreCeQuiEstEntier)
{
    const std::vector<uint8_t> entier = Exemple199().Octets();
    const std::string attendu =
        outils::RendreTexte(outils::DecoderTrace(entier.data(), entier.size()).arbres);
    ASSERT_TRUE(Contient(attendu, "Applications\n  ")) << attendu;
    const struct {
        const char *nom;
        std::vector<uint8_t> suite;
        const char *pourquoi;
    } cas[] = {
        {"Coupee",
         {'$', 'A', 'B'},
         "the application entry at offset 199 (0xc7) is cut short: its "
         "record needs 60 bytes after the marker, 2 remain"},
        {"MarqueurInconnu", {'Z'}, "unknown marker 0x5a at offset 199 (0xc7)"},
    };
    RepertoireEssai rep;
    for (const auto &c : cas) {
        std::vector<uint8_t> octets = entier;
        octets.insert(octets.end(), c.suite.begin(), c.suite.end());
        const std::string fichier =
            rep.Ecrire(std::string(c.nom) + ".trc", std::string(octets.begin(), octets.end()));
        const Execution e = Executer({"trace", fichier});
        EXPECT_EQ(e.statut, SORTIE_ECHEC) << c.nom;
        EXPECT_EQ(e.sortie, attendu) << c.nom;
        EXPECT_TRUE(Contient(e.erreurs, ": not a valid trace file: " + std::string(c.pourquoi)))
            << c.nom << ": " << e.erreurs;
        EXPECT_TRUE(Contient(
            e.erreurs,
            ": shown: the " +
                std::to_string(outils::DecoderTrace(entier.data(), entier.size()).entrees) +
                " whole entries before offset 199 (of " + std::to_string(octets.size()) +
                " bytes)\n"))
            << c.nom << ": " << e.erreurs;
    }
}

// The installed layout seen from a tool in bin/: the file where the
// installation puts it, else beside the tool.
TEST(CommandeConventions, LesFichiersSeCherchentDepuisLOutil)
{
    RepertoireEssai rep;
    fs::create_directories(rep.Chemin("a/bin"));
    fs::create_directories(rep.Chemin("a/lib"));
    fs::create_directories(rep.Chemin("b/bin"));
    fs::create_directories(rep.Chemin("c/bin"));
    fs::create_directories(rep.Chemin("c/lib"));
    rep.Ecrire("a/lib/f", "");
    rep.Ecrire("b/bin/f", "");
    rep.Ecrire("c/lib/f", "");
    rep.Ecrire("c/bin/f", "");
    const auto chemin = [&](const std::string &relatif) {
        return fs::path(rep.Chemin(relatif)).lexically_normal().make_preferred().string();
    };
    const struct {
        const char *outil;
        const char *relatif;
        bool aussiACote;
        std::string trouve;
        std::vector<std::string> essayes;
    } cas[] = {
        {"a/bin/", "../lib", true, chemin("a/lib/f"), {chemin("a/lib/f"), chemin("a/bin/f")}},
        {"b/bin/", "../lib", true, chemin("b/bin/f"), {chemin("b/lib/f"), chemin("b/bin/f")}},
        {"c/bin/", "../lib", true, chemin("c/lib/f"), {chemin("c/lib/f"), chemin("c/bin/f")}},
        {"d/bin/", "../lib", true, "", {chemin("d/lib/f"), chemin("d/bin/f")}},
        {"b/bin/", "", true, chemin("b/bin/f"), {chemin("b/bin/f")}},
        {"b/bin/", "../lib", false, "", {chemin("b/lib/f")}},
    };
    for (const auto &c : cas) {
        const outils::Recherche r =
            outils::ChercherPresDeLOutil(rep.Chemin(c.outil), c.relatif, "f", c.aussiACote);
        EXPECT_EQ(r.chemin, c.trouve) << c.outil << " " << c.relatif;
        EXPECT_EQ(r.essayes, c.essayes) << c.outil << " " << c.relatif;
    }
    EXPECT_EQ(outils::ListeEssais({"", {"x"}}), "x");
    EXPECT_EQ(outils::ListeEssais({"", {"x", "y"}}), "x or y");
    EXPECT_EQ(outils::ListeEssais({"", {"x", "y", "z"}}), "x, y or z");
}

#ifdef _WIN32

TEST(CommandeConventions, LeRepertoireNeSeChoisitPasSousWindows)
{
    for (const outils::Arguments &arguments :
         {outils::Arguments{"version", "--config-dir", "C:\\x"},
          outils::Arguments{"exchange", "PRINC", "56", "--config-dir=C:\\x"}}) {
        const Execution e = Executer(arguments);
        EXPECT_EQ(e.statut, SORTIE_USAGE) << e.erreurs;
        EXPECT_TRUE(Contient(e.erreurs,
                             "--config-dir: on Windows the library reads mirdo.ini "
                             "from the Windows directory"))
            << e.erreurs;
    }
}

#else

// --config-dir points the library at a directory for one run and puts the
// previous choice back; a directory without mirdo.ini is named in the message.
TEST(CommandeConventions, LeRepertoireDeLaConfigurationPourUneExecution)
{
    RepertoireEssai rep, vide;
    rep.Ecrire("mirdo.ini", Texte(ConfigSimple(rep.CopierPilote("pilote_simule"))));
    const VariableRepertoire variable(vide.Chemin());
    const Execution version = Executer({"version", "--config-dir", rep.Chemin()});
    EXPECT_EQ(version.statut, SORTIE_SUCCES) << version.erreurs;
    EXPECT_TRUE(Contient(version.sortie, "configuration   " + rep.Chemin() + "mirdo.ini\n"))
        << version.sortie;
    const Execution echange = Executer({"exchange", "PRINC", "56", "--config-dir=" + rep.Chemin()});
    EXPECT_EQ(echange.statut, SORTIE_SUCCES) << echange.erreurs;
    EXPECT_EQ(outils::RepertoireWindowsCourant(), vide.Chemin()) << "MIRDO_WINDIR put back";

    const struct {
        outils::Arguments arguments;
        const char *commande;
    } absents[] = {
        {{"version"}, "version"},
        {{"exchange", "PRINC", "56"}, "exchange"},
        {{"version", "--config-dir", vide.Chemin("sous")}, "version"},
    };
    for (const auto &a : absents) {
        const Execution e = Executer(a.arguments);
        EXPECT_EQ(e.statut, SORTIE_ECHEC) << a.commande;
        const std::string dossier = a.arguments.size() == 3 && a.arguments[1] == "--config-dir"
                                        ? vide.Chemin("sous/")
                                        : vide.Chemin();
        EXPECT_TRUE(Contient(e.erreurs, std::string("mirdo: ") + a.commande +
                                            ": no configuration: " + dossier +
                                            "mirdo.ini does not exist\n"))
            << e.erreurs;
    }
}

// A directory the library cannot use is reported as the library judges it:
// empty, or too long for the path of mirdo.ini (a 251-character directory
// gives 261 characters), never as a file that "does not exist".
TEST(CommandeConventions, UnRepertoireInutilisableDitPourquoi)
{
    const std::string long251 = "/" + std::string(250, 'r');
    const struct {
        std::string repertoire;
        const char *raison;
    } cas[] = {
        {"", "the directory of mirdo.ini is not set (MIRDO_WINDIR is empty)\n"},
        {long251, "would be 261 characters long, above the library's 259\n"},
    };
    for (const auto &c : cas) {
        const VariableRepertoire variable(c.repertoire);
        const Execution e = Executer({"version"});
        EXPECT_EQ(e.statut, SORTIE_ECHEC) << c.repertoire.size();
        EXPECT_TRUE(Contient(e.sortie, "configuration   none: ")) << e.sortie;
        EXPECT_FALSE(Contient(e.sortie, "configuration   mirdo.ini")) << e.sortie;
        EXPECT_TRUE(Contient(e.erreurs, std::string("no configuration: ")) &&
                    Contient(e.erreurs, c.raison))
            << e.erreurs;
        EXPECT_FALSE(Contient(e.erreurs, "does not exist")) << e.erreurs;
    }
}

#endif

TEST(CommandeConventions, LAideDesCommandesClientesNommeMIRDO_WINDIR)
{
    for (const char *nom : {"exchange", "version"}) {
        const std::string aide = Executer({"help", nom}).sortie;
        EXPECT_TRUE(Contient(aide, "MIRDO_WINDIR")) << aide;
        EXPECT_TRUE(Contient(aide, "--config-dir DIR")) << aide;
    }
}

}  // namespace
}  // namespace mirdo::essais
