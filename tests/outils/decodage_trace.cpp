// Trace files that decode: the trees come back as they were written.
#include <gtest/gtest.h>

#include "fabrique_trace.h"
#include "mirdo/rendu/decodage_trace.h"
#include "store/enregistrements.h"

using namespace mirdo;
using namespace mirdo::outils;
using mirdo::essais::FabriqueTrace;

namespace {

Arbres DecoderSansFaute(const FabriqueTrace &f)
{
    const std::vector<uint8_t> octets = f.Octets();
    ResultatTrace r = DecoderTrace(octets.data(), octets.size());
    EXPECT_FALSE(r.erreur.has_value()) << r.erreur->message;
    return r.arbres;
}

TEST(TraceDecodage, UnFichierVideEstUnMagasinVide)
{
    const uint8_t rien = 0;
    const ResultatTrace r = DecoderTrace(&rien, 0);
    EXPECT_FALSE(r.erreur.has_value());
    EXPECT_TRUE(r.arbres.applications.empty());
    EXPECT_TRUE(r.arbres.canaux.empty());
}

TEST(TraceDecodage, UnCanalAvecSonPADSonLADEtSonNomTient199Octets)
{
    const FabriqueTrace f = essais::Exemple199();
    ASSERT_EQ(f.Octets().size(), 199u);
    const Arbres a = DecoderSansFaute(f);
    EXPECT_TRUE(a.applications.empty());
    ASSERT_EQ(a.canaux.size(), 1u);
    const Canal &c = a.canaux[0];
    EXPECT_EQ(c.typeCanal, 1);
    EXPECT_EQ(c.indexCanal, "1");
    EXPECT_EQ(c.typeConnexion, 1);
    EXPECT_EQ(c.protocole, 7);
    EXPECT_EQ(c.horsService, 0);
    EXPECT_EQ(c.nbSessions, 1);
    EXPECT_EQ(c.caracteristiques, "MODE=ECHO");
    ASSERT_EQ(c.pads.size(), 1u);
    ASSERT_EQ(c.pads[0].lads.size(), 1u);
    EXPECT_EQ(c.pads[0].lads[0].numLAD, 3);
    ASSERT_EQ(c.pads[0].lads[0].noms.size(), 1u);
    EXPECT_EQ(c.pads[0].lads[0].noms[0].numAlias, 0);
    EXPECT_EQ(c.pads[0].lads[0].noms[0].nom, "LECT1");
}

TEST(TraceDecodage, LesSessionsEnTeteFont325Octets)
{
    const FabriqueTrace f = essais::Exemple325();
    ASSERT_EQ(f.Octets().size(), 325u);
    const Arbres a = DecoderSansFaute(f);
    ASSERT_EQ(a.applications.size(), 1u);
    EXPECT_EQ(a.applications[0].nomApplication, "APPLI");
    ASSERT_EQ(a.applications[0].sessions.size(), 1u);
    EXPECT_EQ(a.applications[0].sessions[0].numSession, 1);
    EXPECT_EQ(a.applications[0].sessions[0].nomLecteur, "LECT1");
    ASSERT_EQ(a.canaux.size(), 1u);
    EXPECT_EQ(a.canaux[0].pads[0].lads[0].noms[0].nom, "LECT1");
}

TEST(TraceDecodage, ChaqueSessionVaALaDerniereApplication)
{
    FabriqueTrace f;
    f.Application("A").Session(1, "L1").Session(2, "L2").Application("B").Application("C");
    f.Session(3, "L3");
    const Arbres a = DecoderSansFaute(f);
    ASSERT_EQ(a.applications.size(), 3u);
    ASSERT_EQ(a.applications[0].sessions.size(), 2u);
    EXPECT_EQ(a.applications[0].sessions[1].numSession, 2);
    EXPECT_TRUE(a.applications[1].sessions.empty());
    ASSERT_EQ(a.applications[2].sessions.size(), 1u);
    EXPECT_EQ(a.applications[2].sessions[0].nomLecteur, "L3");
}

TEST(TraceDecodage, PlusieursCanauxGardentChacunLeurSousArbre)
{
    FabriqueTrace f;
    f.Canal(1, "1", 1, 7, "").PAD(0).LAD(1).LAD(2).PAD(1).LAD(5);
    f.Canal(2, "12", 2, 9, "X", 1).Canal(3, "3", 1, 7, "").PAD(4).LAD(6).Nom(0, "N6");
    const Arbres a = DecoderSansFaute(f);
    ASSERT_EQ(a.canaux.size(), 3u);
    ASSERT_EQ(a.canaux[0].pads.size(), 2u);
    EXPECT_EQ(a.canaux[0].pads[0].lads.size(), 2u);
    ASSERT_EQ(a.canaux[0].pads[1].lads.size(), 1u);
    EXPECT_EQ(a.canaux[0].pads[1].lads[0].numLAD, 5);
    EXPECT_TRUE(a.canaux[1].pads.empty());
    EXPECT_EQ(a.canaux[1].horsService, 1);
    ASSERT_EQ(a.canaux[2].pads.size(), 1u);
    EXPECT_EQ(a.canaux[2].pads[0].numPAD, 4);
    EXPECT_EQ(a.canaux[2].pads[0].lads[0].noms[0].nom, "N6");
}

TEST(TraceDecodage, LesNomsGardentLOrdreDuFichier)
{
    FabriqueTrace f;
    f.Canal(1, "1", 1, 7, "").PAD(0).LAD(3).Nom(0, "PROPRE").Nom(2, "DEUX").Nom(1, "UN");
    f.LAD(4).Nom(0, "AUTRE");
    const Arbres a = DecoderSansFaute(f);
    const std::vector<Nom> &noms = a.canaux[0].pads[0].lads[0].noms;
    ASSERT_EQ(noms.size(), 3u);
    EXPECT_EQ(noms[0].nom, "PROPRE");
    EXPECT_EQ(noms[1].numAlias, 2);
    EXPECT_EQ(noms[1].nom, "DEUX");
    EXPECT_EQ(noms[2].numAlias, 1);
    EXPECT_EQ(noms[2].nom, "UN");
    ASSERT_EQ(a.canaux[0].pads[0].lads[1].noms.size(), 1u);
}

TEST(TraceDecodage, LesOctetsApresLeTerminateurNeComptentPas)
{
    FabriqueTrace f;
    f.Canal(1, "1", 1, 7, "").PAD(0).LAD(3).Nom(0, "AB");
    f.Dernier()[EnrNom::NOM + 3] = 'Z';
    f.Dernier()[EnrNom::NOM + EnrNom::TAILLE_NOM - 1] = 0xFF;
    EXPECT_EQ(DecoderSansFaute(f).canaux[0].pads[0].lads[0].noms[0].nom, "AB");
}

TEST(TraceDecodage, LesCaracteristiquesSontLesLgPremiersOctets)
{
    const std::string pleines(30, 'C');
    const std::string binaires("\x01\x00\xff\"", 4);
    FabriqueTrace f;
    f.Canal(1, "1", 1, 7, pleines).Canal(2, "2", 1, 7, binaires).Canal(3, "3", 1, 7, "");
    f.Dernier()[EnrCanal::CARACTERISTIQUES] = 'Q';  // beyond lgCaracteristiques 0
    const Arbres a = DecoderSansFaute(f);
    EXPECT_EQ(a.canaux[0].caracteristiques, pleines);
    EXPECT_EQ(a.canaux[1].caracteristiques, binaires);
    EXPECT_EQ(a.canaux[2].caracteristiques, "");
}

TEST(TraceDecodage, LesNombresSontLusEnPetitBoutiste)
{
    FabriqueTrace f;
    f.Application("A", 0x1234).Session(0xBEEF, "L", 0x0102, 0xA1B2C3D4, 0x0506);
    f.Canal(0xFE, "9", 0x0A0B, 0x0C0D, "", 0x0002, 0x0E0F, 0x1011);
    f.PAD(0xFD, 0x2122).LAD(0xFC, 0x3132, 0x41424344, 0x5152, 2).Nom(0x6162, "N");
    const Arbres a = DecoderSansFaute(f);
    const Session &s = a.applications[0].sessions[0];
    EXPECT_EQ(a.applications[0].numExclusivite, 0x1234);
    EXPECT_EQ(s.numSession, 0xBEEF);
    EXPECT_EQ(s.numExclusivite, 0x0102);
    EXPECT_EQ(s.hContexte, 0xA1B2C3D4u);
    EXPECT_EQ(s.tailleContexte, 0x0506);
    const Canal &c = a.canaux[0];
    EXPECT_EQ(c.typeCanal, 0xFE);
    EXPECT_EQ(c.typeConnexion, 0x0A0B);
    EXPECT_EQ(c.protocole, 0x0C0D);
    EXPECT_EQ(c.horsService, 0x0002);
    EXPECT_EQ(c.nbSessions, 0x0E0F);
    EXPECT_EQ(c.numExclusivite, 0x1011);
    EXPECT_EQ(c.pads[0].numPAD, 0xFD);
    EXPECT_EQ(c.pads[0].numExclusivite, 0x2122);
    const LAD &d = c.pads[0].lads[0];
    EXPECT_EQ(d.numLAD, 0xFC);
    EXPECT_EQ(d.numExclusivite, 0x3132);
    EXPECT_EQ(d.hContexte, 0x41424344u);
    EXPECT_EQ(d.tailleContexte, 0x5152);
    EXPECT_EQ(d.etatEchange, ECHANGE_EN_COURS);
    EXPECT_EQ(d.noms[0].numAlias, 0x6162);
}

}  // namespace
