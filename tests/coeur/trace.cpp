// The periodic trace file: when it is written, what it holds, where it goes,
// and when it is deleted. The timer is fired by hand, except in the tests of
// the real timer at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diag/trace.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/texte.h"
#include "mirdo.h"
#include "mirdo/rendu/decodage_trace.h"
#include "services_essai.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace mirdo::test {
namespace {

class Trace : public ServicesEssai {
protected:
    void Demarrer(const std::string &extra)
    {
        inst.EcrireConfig(ConfigSimple({"LECT1"}, extra));
        ASSERT_TRUE(inst.Charger());
        // Initialised by the first call, so that the file keeps its name mirdo.trc.
        char version[4];
        uint16_t nombre = 0;
        uint8_t table[8];
        ASSERT_EQ(LireVersion(version, &nombre, table), CR_TAILLE);
        ASSERT_EQ(etat.statutInit.load(), CR_OK);
    }
    std::string AvecRepertoire(const std::string &freq) const
    {
        return "[TRACE]\nFreqEnreg=" + freq + "\n[DIR]\nDirExe=" + inst.Repertoire() + "\n";
    }
    bool Trace_(const char *fichier = "mirdo.trc") const { return inst.Existe(fichier); }
    void Effacer() const { std::remove(inst.Chemin("mirdo.trc").c_str()); }
};

TEST_F(Trace, SansFreqEnregNiFichierNiTimer)
{
    Demarrer("[DIR]\nDirExe=" + inst.Repertoire() + "\n");
    EXPECT_FALSE(Trace_());
    EXPECT_EQ(inst.plateforme().TimersDemarres(), 0u);
    inst.EcrireFichier("mirdo.trc", "laisse");
    EXPECT_EQ(inst.Decharger(), 1);
    EXPECT_TRUE(Trace_());
}

TEST_F(Trace, Fichier199PuisFichier325)
{
    Demarrer(AvecRepertoire("1"));
    std::vector<uint8_t> octets = inst.LireFichier("mirdo.trc");
    ASSERT_EQ(octets.size(), 199u);
    EXPECT_EQ(octets[0], 0x2D);
    EXPECT_EQ(octets[91], 0x25);
    EXPECT_EQ(octets[136], 0x40);
    EXPECT_EQ(octets[187], 0x26);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(&octets[190])), "LECT1");
    ASSERT_EQ(Ouvrir("APPLI", "LECT1"), CR_OK);
    ASSERT_TRUE(inst.plateforme().Tic());
    octets = inst.LireFichier("mirdo.trc");
    ASSERT_EQ(octets.size(), 325u);
    EXPECT_EQ(octets[0], 0x24);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(&octets[1])), "APPLI");
    EXPECT_EQ(octets[61], 0x23);
    EXPECT_EQ(octets[126], 0x2D);
}

TEST_F(Trace, ReecritATousLesNiemesTics)
{
    Demarrer(AvecRepertoire("5"));
    ASSERT_TRUE(Trace_());
    for (int tic = 1; tic <= 15; ++tic) {
        Effacer();
        ASSERT_TRUE(inst.plateforme().Tic());
        EXPECT_EQ(Trace_(), tic % 5 == 0) << tic;
    }
}

TEST_F(Trace, TicSurLeFilQuiTientLaMarqueRemisAuSuivant)
{
    Demarrer(AvecRepertoire("1"));
    Effacer();
    AttendreLibre();  // a driver pumping messages inside a guarded section
    ASSERT_TRUE(inst.plateforme().Tic());
    SortirAPI();
    EXPECT_FALSE(Trace_());
    ASSERT_TRUE(inst.plateforme().Tic());
    EXPECT_TRUE(Trace_());
}

TEST_F(Trace, NomDInitMirdoEtDirExeColle)
{
    std::string config = ConfigSimple(
        {"LECT1"}, "[TRACE]\nFreqEnreg=3\n[DIR]\nDirExe=" + inst.Repertoire() + "sous\n");
    config.replace(config.find("Index=1\n"), 8, "Index=5\n");
    inst.EcrireConfig(config);
    ASSERT_TRUE(inst.Charger());
    ASSERT_EQ(InitMirdo(1, 5), CR_OK);
    EXPECT_TRUE(Trace_("sousmirdo105.trc"));
    EXPECT_EQ(inst.Decharger(), 0);
    EXPECT_FALSE(Trace_("sousmirdo105.trc"));  // deleted after a clean shutdown
}

TEST_F(Trace, RepertoireAbsentRienDAutreNeChange)
{
    Demarrer("[TRACE]\nFreqEnreg=1\n[DIR]\nDirExe=" + inst.Repertoire() + "absent" +
             inst.plateforme().Separateur() + "\n");
    EXPECT_EQ(etat.statutInit.load(), CR_OK);
    ASSERT_TRUE(inst.plateforme().Tic());
    EXPECT_EQ(Ouvrir("APPLI", "LECT1"), CR_OK);
    EXPECT_EQ(EcrireTrace(), CR_ECHEC);
}

TEST_F(Trace, CheminTropLongJamaisCoupe)
{
    Demarrer(AvecRepertoire("1"));
    // The directory fits, the directory and the name together do not.
    const std::string rep = inst.Repertoire() + std::string(255 - inst.Repertoire().size(), 'x');
    ASSERT_TRUE(CopierTexte(etat.repertoireExe, TAILLE_CHEMIN, rep.c_str()));
    Effacer();
    EXPECT_EQ(EcrireTrace(), CR_ECHEC);
    EXPECT_FALSE(Trace_(std::string(255 - inst.Repertoire().size(), 'x').c_str()));
}

TEST_F(Trace, ArretSaleGardeLeFichier)
{
    // A channel whose driver never initialised makes the shutdown answer 1.
    pilote->FixerStatut("ProInit", 0, 0x55);
    inst.EcrireConfig(ConfigServices(AvecRepertoire("1")));
    ASSERT_TRUE(inst.Charger());
    EXPECT_EQ(InitMirdo(0, 0), CR_OK);  // refused for Canal3, which is not the last
    EXPECT_TRUE(Trace_("mirdo000.trc"));
    EXPECT_EQ(inst.Decharger(), 1);  // its driver never initialised
    EXPECT_TRUE(Trace_("mirdo000.trc"));
    pilote->FixerStatut("ProInit", 0, 0);
}

TEST_F(Trace, TimerRefuseVerrouille0001)
{
    inst.plateforme().timerRefuse = true;
    inst.EcrireConfig(ConfigSimple({"LECT1"}, AvecRepertoire("2")));
    ASSERT_TRUE(inst.Charger());
    EXPECT_EQ(Ouvrir("APPLI", "LECT1"), CR_ECHEC);
    EXPECT_EQ(Ouvrir("APPLI", "LECT1"), CR_ECHEC);
    EXPECT_TRUE(Trace_());  // written once before the timer was asked for
    EXPECT_EQ(inst.Decharger(), 1);
    EXPECT_TRUE(Trace_());
}

TEST_F(Trace, MemoirePourLeReglage)
{
    inst.EcrireConfig(ConfigSimple({"LECT1"}, AvecRepertoire("2")));
    ASSERT_TRUE(inst.Charger());
    ASSERT_EQ(InitMirdo(0, 0), CR_OK);
    inst.plateforme().EchouerAllocation(1);
    EXPECT_EQ(LireFrequenceTrace(), CR_RESSOURCES);
    inst.plateforme().EchouerAllocation(1);
    EXPECT_EQ(EcrireTrace(), CR_ECHEC);
    EXPECT_FALSE(etat.occupe.Tenue());
}

// The file the library writes is what the tool's decoder reads back.
TEST_F(Trace, LeDecodeurRelitLeFichierEcrit)
{
    inst.EcrireConfig(ConfigServices(AvecRepertoire("1")));
    ASSERT_TRUE(inst.Charger());
    uint16_t a = 0, x = 0;
    ASSERT_EQ(Ouvrir("APPLI", "AUX2", &a), CR_OK);
    ASSERT_EQ(Debut(std::to_string(a) + ":2", &x), CR_OK);
    ASSERT_TRUE(inst.plateforme().Tic());
    const std::vector<uint8_t> octets = inst.LireFichier("mirdo.trc");
    const outils::ResultatTrace r = outils::DecoderTrace(octets.data(), octets.size());
    ASSERT_FALSE(r.erreur.has_value());
    ASSERT_EQ(r.arbres.applications.size(), 1u);
    EXPECT_EQ(r.arbres.applications[0].nomApplication, "APPLI");
    ASSERT_EQ(r.arbres.applications[0].sessions.size(), 1u);
    EXPECT_EQ(r.arbres.applications[0].sessions[0].nomLecteur, "AUX2");
    ASSERT_EQ(r.arbres.canaux.size(), 3u);
    EXPECT_EQ(r.arbres.canaux[2].indexCanal, "1");  // Canal1 comes last
    EXPECT_EQ(r.arbres.canaux[2].caracteristiques, "CARAC1");
    ASSERT_EQ(r.arbres.canaux[2].pads.size(), 2u);
    const outils::LAD &lad = r.arbres.canaux[2].pads[1].lads[1];  // PAD 0, LAD 1
    ASSERT_EQ(lad.noms.size(), 3u);
    EXPECT_EQ(lad.noms[0].nom, "AUX2");
    EXPECT_EQ(lad.noms[2].nom, "LECT1");
}

// The real timer: on Windows its ticks arrive only while the thread that ran
// the init chain dispatches its messages; on POSIX the layer's own thread
// brings them.
TEST_F(Trace, TimerReelReecritLeFichier)
{
    inst.plateforme().timerReel = true;
    Demarrer(AvecRepertoire("1"));
    Effacer();
#ifdef _WIN32
    EXPECT_FALSE(inst.plateforme().AttendreTicsReels(1, 1500));  // no pump, no tick
    for (int i = 0; i < 100 && inst.plateforme().TicsReels() < 2; ++i) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
#endif
    ASSERT_TRUE(inst.plateforme().AttendreTicsReels(2, 10000));
    EXPECT_TRUE(Trace_());
    EXPECT_EQ(inst.Decharger(), 0);
    EXPECT_FALSE(Trace_());
}

}  // namespace
}  // namespace mirdo::test
