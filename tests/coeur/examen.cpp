// The core's examination of a configuration file: what it reports, in its
// order, and that it leaves the state record as it found it (paths, tree,
// drivers, work memory), the driver only identified.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/chargeur.h"
#include "cycle/examen.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "installation.h"
#include "mirdo_statuts.h"
#include "store/noeud.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace mirdo::test {
namespace {

// Each piece in order, as one letter (F fault, C load, E record, N channel,
// P driver, J judgment of a channel's characteristics, A warning), with what
// the tests look at.
class RapportEssai final : public RapportExamen {
public:
    void Illisible(const char *r) override { suite += 'I', illisible = r; }
    void Chargement(uint16_t s) override { suite += 'C', statut = s; }
    void Faute(const FauteExamen &f) override { suite += 'F', texte = f.texte; }
    void Enregistrement(uint16_t, const uint8_t *, uint32_t) override { suite += 'E'; }
    void Canal(const CanalExamen &c) override { suite += 'N', section = c.section; }
    void Pilote(const PiloteExamen &p) override
    {
        suite += 'P';
        manquants.assign(p.manquants, p.manquants + p.nbManquants);
        identifie = p.identifie;
    }
    void Jugement(const JugementExamen &j) override
    {
        suite += 'J';
        juge = j.juge;
    }
    void Avertissement(const AvertissementExamen &a) override
    {
        suite += 'A';
        avertissements.push_back(std::to_string(a.ligne) + " " + a.cle);
    }

    std::string suite, illisible, texte, section;
    uint16_t statut = 0xFFFF;
    std::vector<std::string> manquants, avertissements;
    bool identifie = false;
    bool juge = true;
};

class Examen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(inst.Charger());
        std::memcpy(config, etat.cheminConfig, sizeof config);
    }
    void TearDown() override
    {
        // The state record as the examination found it.
        EXPECT_STREQ(etat.cheminConfig, config);
        EXPECT_STREQ(etat.repertoireWindows, inst.Repertoire().c_str());
        EXPECT_EQ(etat.racineCanaux, nullptr);
        EXPECT_EQ(etat.nbProtocoles, 0);
        EXPECT_EQ(etat.nbVersions, 0);
        for (const EntreeProtocole &e : etat.TableProtocoles)
            EXPECT_EQ(e.hBibliotheque, nullptr);
        EXPECT_EQ(inst.plateforme().AllocationsVivantes(), 0);
    }
    // A file of its own beside the installed one, naming pilote_test.
    std::string Fichier(const std::string &extra = "")
    {
        inst.EcrireFichier("examine.ini", ConfigSimple({"PRINC|AUX1"}, extra));
        return inst.Chemin("examine.ini");
    }
    Installation inst;
    char config[TAILLE_CHEMIN];
};

TEST_F(Examen, RapporteDansLOrdreEtRendLEtat)
{
    PiloteTestControle &pilote = inst.PiloteTest();
    RapportEssai r;
    EXPECT_EQ(ExaminerConfiguration(Fichier("[Canal2]\nTcanal=1\n").c_str(), r), CR_OK);
    // Load, channel, PAD, LAD, two names, the channel, the driver, its
    // judgment of the channel, the warning. The test driver has no
    // ProCheckCharacteristics: the channel is not judged.
    EXPECT_EQ(r.suite, "CEEEEENPJA");
    EXPECT_FALSE(r.juge);
    EXPECT_EQ(r.section, "Canal1");
    EXPECT_TRUE(r.identifie);
    EXPECT_TRUE(r.manquants.empty());
    EXPECT_EQ(r.avertissements, std::vector<std::string>{"19 "}) << r.suite;
    // The driver is identified, never initialised.
    std::vector<std::string> points;
    for (const AppelPilote &a : pilote.Journal())
        points.push_back(a.pointEntree);
    EXPECT_EQ(points, std::vector<std::string>{"ProIdentify"});
}

TEST_F(Examen, LesPointsManquantsSontNommesParLaListe)
{
    RapportEssai r;
    inst.InstallerPilote("pilote_incomplet");
    const std::string chemin = inst.Chemin("examine.ini");
    std::string texte = ConfigSimple({"PRINC|AUX1"});
    texte.replace(texte.find(FichierPilote("pilote_test")), FichierPilote("pilote_test").size(),
                  FichierPilote("pilote_incomplet"));
    inst.EcrireFichier("examine.ini", texte);
    EXPECT_EQ(ExaminerConfiguration(chemin.c_str(), r), CR_OK);
    EXPECT_EQ(r.manquants, std::vector<std::string>{"ProGetStatus"});
}

TEST_F(Examen, UneFauteAvantLeChargementDesPilotes)
{
    RapportEssai r;
    inst.EcrireFichier("examine.ini", "[CONFIG]\nNbCanaux=1000\n");
    EXPECT_EQ(ExaminerConfiguration(inst.Chemin("examine.ini").c_str(), r), CR_CONFIG_NBCANAUX);
    EXPECT_EQ(r.suite, "FC");
    EXPECT_EQ(r.texte, "1000");
}

// What the init chain would refuse as absent is reported so, with a reason,
// and never waited on: a FIFO would hold an fopen for ever (a hang fails by
// the test's time limit).
TEST_F(Examen, UnFichierIllisible)
{
    std::filesystem::create_directory(inst.Chemin("repertoire.ini"));
    std::vector<std::string> noms = {"absent.ini", "repertoire.ini"};
#ifndef _WIN32
    ASSERT_EQ(mkfifo(inst.Chemin("fifo.ini").c_str(), 0600), 0);
    noms.push_back("fifo.ini");
#endif
    for (const std::string &nom : noms) {
        SCOPED_TRACE(nom);
        RapportEssai r;
        EXPECT_EQ(ExaminerConfiguration(inst.Chemin(nom).c_str(), r), CR_CONFIG_ABSENTE);
        EXPECT_EQ(r.suite, "IC");
        EXPECT_FALSE(r.illisible.empty());
    }
}

// Each memory request of the examination refused in turn: the report always
// has its warning, or says that the warnings were not looked for; a file is
// never called clean unexamined. Nothing stays allocated.
TEST_F(Examen, SansMemoireLesAvertissementsLeDisent)
{
    const std::string chemin = Fichier("[Canal2]\nTcanal=1\n");
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        RapportEssai r;
        inst.plateforme().EchouerAllocation(n);
        const uint64_t avant = inst.plateforme().Allocations();
        ExaminerConfiguration(chemin.c_str(), r);
        const bool toutes = inst.plateforme().Allocations() - avant < n;
        inst.plateforme().EchouerAllocation(0);
        ASSERT_EQ(inst.plateforme().AllocationsVivantes(), 0);
        ASSERT_EQ(r.avertissements.size(), 1u) << r.suite;
        if (toutes) {
            EXPECT_EQ(r.avertissements[0], "19 ");
            break;
        }
        EXPECT_TRUE(r.avertissements[0] == "19 " || r.avertissements[0] == "0 ")
            << r.avertissements[0];
    }
}

// A tree already loaded belongs to the running library: nothing is touched.
TEST_F(Examen, UnArbreDejaChargeEstLaisse)
{
    inst.EcrireConfig(ConfigSimple({"PRINC"}));
    AttendreLibre();  // the tree is built and freed as a guarded call would
    ASSERT_EQ(ChargerConfiguration(), CR_OK);
    SortirAPI();
    Noeud *const racine = etat.racineCanaux;
    RapportEssai r;
    EXPECT_EQ(ExaminerConfiguration(Fichier().c_str(), r), CR_ECHEC);
    EXPECT_EQ(r.suite, "C");
    EXPECT_EQ(etat.racineCanaux, racine);
    AttendreLibre();
    LibererArbreCanaux();
    SortirAPI();
}

}  // namespace
}  // namespace mirdo::test
