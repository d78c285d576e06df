// The mirdo tool driven through its command line: exit statuses, what goes to
// the output and what to the error stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "arbre_exemple.h"
#include "fabrique_trace.h"
#include "mirdo/commandes/commandes.h"
#include "mirdo/rendu/rendu_json.h"
#include "mirdo/rendu/rendu_texte.h"

#ifdef _WIN32
#include <process.h>
#define MIRDO_PID _getpid
#else
#include <unistd.h>
#define MIRDO_PID getpid
#endif

using namespace mirdo::outils;

namespace {

struct Execution {
    int statut;
    std::string sortie;
    std::string erreurs;
};

Execution Executer(const Arguments &arguments)
{
    std::ostringstream sortie, erreurs;
    Console console{sortie, erreurs};
    const int statut = ExecuterMirdo(arguments, console);
    return {statut, sortie.str(), erreurs.str()};
}

// A file of the test's own in the temporary directory, removed afterwards;
// the process number keeps builds that test at the same time apart.
class FichierTemporaire {
public:
    FichierTemporaire(const std::string &nom, const std::vector<uint8_t> &octets)
        : chemin_(::testing::TempDir() + std::to_string(MIRDO_PID()) + "-" + nom)
    {
        std::ofstream f(chemin_, std::ios::binary);
        f.write(reinterpret_cast<const char *>(octets.data()),
                static_cast<std::streamsize>(octets.size()));
    }
    ~FichierTemporaire() { std::remove(chemin_.c_str()); }
    const std::string &Chemin() const { return chemin_; }

private:
    std::string chemin_;
};

TEST(TraceCommandes, LesErreursDUsageSortentEn2)
{
    const Arguments cas[] = {
        {},
        {"inconnue"},
        {"trace"},
        {"trace", "a", "b"},
        {"trace", "--xml", "a"},
        {"trace", "--json"},
        {"help", "inconnue"},
        {"help", "trace", "trace"},
    };
    for (const Arguments &arguments : cas) {
        const Execution e = Executer(arguments);
        EXPECT_EQ(e.statut, SORTIE_USAGE) << e.erreurs;
        EXPECT_EQ(e.sortie, "");
        EXPECT_EQ(e.erreurs.rfind("mirdo: ", 0), 0u) << e.erreurs;
        EXPECT_NE(e.erreurs.find("usage: mirdo "), std::string::npos) << e.erreurs;
    }
}

TEST(TraceCommandes, LAideListeLesCommandes)
{
    for (const Arguments &arguments : {Arguments{"help"}, Arguments{"--help"}, Arguments{"-h"}}) {
        const Execution e = Executer(arguments);
        EXPECT_EQ(e.statut, SORTIE_SUCCES);
        EXPECT_EQ(e.erreurs, "");
        EXPECT_NE(e.sortie.find("mirdo trace FILE [--json]"), std::string::npos) << e.sortie;
        EXPECT_NE(e.sortie.find("mirdo help [COMMAND]"), std::string::npos) << e.sortie;
    }
    const Execution trace = Executer({"help", "trace"});
    EXPECT_EQ(trace.statut, SORTIE_SUCCES);
    EXPECT_EQ(trace.sortie.rfind("usage: mirdo trace FILE [--json]\n", 0), 0u) << trace.sortie;
}

TEST(TraceCommandes, UnFichierIntrouvableSortEn1)
{
    const Execution e = Executer({"trace", ::testing::TempDir() + "absent-mirdo.trace"});
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    EXPECT_EQ(e.sortie, "");
    EXPECT_NE(e.erreurs.find("absent-mirdo.trace: cannot be read: "), std::string::npos)
        << e.erreurs;
}

TEST(TraceCommandes, UnFichierValideEnTexteEtEnJson)
{
    mirdo::essais::FabriqueTrace f = mirdo::essais::Exemple325();
    f.Nom(1, "AUX1");
    const FichierTemporaire fichier("mirdo-exemple.trace", f.Octets());
    const Arbres attendu = mirdo::essais::ArbreExemple();

    const Execution texte = Executer({"trace", fichier.Chemin()});
    EXPECT_EQ(texte.statut, SORTIE_SUCCES) << texte.erreurs;
    EXPECT_EQ(texte.sortie, RendreTexte(attendu));
    EXPECT_EQ(texte.erreurs, "");

    for (const Arguments &arguments : {Arguments{"trace", fichier.Chemin(), "--json"},
                                       Arguments{"trace", "--json", fichier.Chemin()}}) {
        const Execution json = Executer(arguments);
        EXPECT_EQ(json.statut, SORTIE_SUCCES) << json.erreurs;
        EXPECT_EQ(json.sortie, RendreJson(attendu));
    }
}

TEST(TraceCommandes, UnFichierVideEstUnMagasinVide)
{
    const FichierTemporaire fichier("mirdo-vide.trace", {});
    const Execution e = Executer({"trace", fichier.Chemin()});
    EXPECT_EQ(e.statut, SORTIE_SUCCES) << e.erreurs;
    EXPECT_EQ(e.sortie, "Applications\n  none\nChannels\n  none\n");
}

TEST(TraceCommandes, UnFichierQuiNeSeDecodePasSortEn1)
{
    std::vector<uint8_t> octets = mirdo::essais::Exemple199().Octets();
    octets.push_back('Z');
    const FichierTemporaire fichier("mirdo-abime.trace", octets);
    const Execution e = Executer({"trace", fichier.Chemin()});
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    // What decoded before the fault is shown (commandes_conventions_test.cpp).
    EXPECT_NE(e.sortie, "");
    EXPECT_NE(e.erreurs.find(": not a valid trace file: unknown marker 0x5a at offset 199 (0xc7)"),
              std::string::npos)
        << e.erreurs;
}

}  // namespace
