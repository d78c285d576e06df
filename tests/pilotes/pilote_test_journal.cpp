// The recording test driver: its journal, the statuses and answers the
// tests set, and the callback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "pilote_test_controle.h"

namespace {

using mirdo::test::AppelPilote;
using mirdo::test::EntreesPilote;
using mirdo::test::PiloteTestControle;
using Octets = std::vector<uint8_t>;

Octets EnOctets(const std::string &texte)
{
    return Octets(texte.begin(), texte.end());
}

class PiloteTestJournal : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(controle.Pret() && pilote.Completes()); }

    // One call of an entry point by name, with arguments of no interest.
    uint16_t Appeler(const std::string &point)
    {
        uint8_t zone[MIRDO_TAILLE_IDENTIFICATION];
        char caracteristiques[MIRDO_TAILLE_CARACTERISTIQUES] = {};
        uint8_t message[1] = {'M'};
        uint8_t reponse[4];
        uint32_t lgReponse = sizeof reponse;
        if (point == "ProInit")
            return pilote.ProInit(1, "mirdo.ini", 0);
        if (point == "ProTermin")
            return pilote.ProTermin();
        if (point == "ProGetStatus")
            return pilote.ProGetStatus();
        if (point == "ProIdentify")
            return pilote.ProIdentify(zone);
        if (point == "ProExchange")
            return pilote.ProExchange(1, 1, 1, 0, message, 1, reponse, &lgReponse);
        if (point == "ProSetExclusivity")
            return pilote.ProSetExclusivity(1, 1, 1);
        if (point == "ProReleaseExclusivity")
            return pilote.ProReleaseExclusivity(1, 1, 1);
        if (point == "ProConnect")
            return pilote.ProConnect(1, 1, caracteristiques);
        if (point == "ProDisconnect")
            return pilote.ProDisconnect(1, 1);
        ADD_FAILURE() << "no entry point " << point;
        return 0xFFFF;
    }

    PiloteTestControle controle;
    EntreesPilote pilote{controle.Fichier()};
};

const char *const NOMS[] = {
    "ProInit",      "ProTermin",         "ProGetStatus",          "ProIdentify",
    "ProExchange",  "ProSetExclusivity", "ProReleaseExclusivity", "ProConnect",
    "ProDisconnect"};

TEST_F(PiloteTestJournal, NoteNomsArgumentsEtDonneesDansLOrdre)
{
    // One byte past the 30 of the characteristics, which must not be kept.
    char caracteristiques[MIRDO_TAILLE_CARACTERISTIQUES + 1] = "MODE=CMD";
    caracteristiques[MIRDO_TAILLE_CARACTERISTIQUES] = 'X';
    uint8_t message[] = {'A', 0x00, 'C'};
    uint8_t reponse[16];
    uint32_t lgReponse = sizeof reponse;
    uint8_t zone[MIRDO_TAILLE_IDENTIFICATION];

    EXPECT_EQ(pilote.ProIdentify(zone), 0);
    EXPECT_EQ(pilote.ProInit(7, "/etc/mirdo/mirdo.ini", 0), 0);
    EXPECT_EQ(pilote.ProConnect(1, 2, caracteristiques), 0);
    EXPECT_EQ(pilote.ProSetExclusivity(1, 2, 3), 0);
    EXPECT_EQ(pilote.ProExchange(1, 2, 3, 0x55AA, message, 3, reponse, &lgReponse), 0);
    EXPECT_EQ(pilote.ProReleaseExclusivity(1, 2, 4), 0);
    EXPECT_EQ(pilote.ProDisconnect(1, 2), 0);
    EXPECT_EQ(pilote.ProGetStatus(), 0);
    EXPECT_EQ(pilote.ProTermin(), 0);

    Octets trente(caracteristiques, caracteristiques + MIRDO_TAILLE_CARACTERISTIQUES);
    std::vector<AppelPilote> attendu = {
        {"ProIdentify", {}, {}},
        {"ProInit", {7, 0}, EnOctets("/etc/mirdo/mirdo.ini")},
        {"ProConnect", {1, 2}, trente},
        {"ProSetExclusivity", {1, 2, 3}, {}},
        {"ProExchange", {1, 2, 3, 0x55AA, 3, 16}, Octets(message, message + 3)},
        {"ProReleaseExclusivity", {1, 2, 4}, {}},
        {"ProDisconnect", {1, 2}, {}},
        {"ProGetStatus", {}, {}},
        {"ProTermin", {}, {}},
    };
    EXPECT_EQ(controle.NombreAppels(), attendu.size());
    EXPECT_EQ(controle.Journal(), attendu);
    EXPECT_EQ(controle.Appel(static_cast<uint32_t>(attendu.size())), AppelPilote{});
}

TEST_F(PiloteTestJournal, CoupeLesDonneesLonguesEtGardeLaLongueur)
{
    Octets message(PILOTE_TEST_TAILLE_DONNEES + 88, 0x5A);
    uint32_t lgReponse = 0;
    pilote.ProExchange(1, 1, 1, 0, message.data(), static_cast<uint32_t>(message.size()), nullptr,
                       &lgReponse);
    AppelPilote appel = controle.Appel(0);
    EXPECT_EQ(appel.arguments.at(4), message.size());
    EXPECT_EQ(appel.donnees, Octets(PILOTE_TEST_TAILLE_DONNEES, 0x5A));
}

TEST_F(PiloteTestJournal, GardeLesPremiersAppelsEtCompteLesAutres)
{
    for (uint32_t i = 0; i <= PILOTE_TEST_JOURNAL_MAX; ++i)
        pilote.ProGetStatus();
    EXPECT_EQ(controle.NombreAppels(), PILOTE_TEST_JOURNAL_MAX + 1);
    EXPECT_EQ(controle.Appel(PILOTE_TEST_JOURNAL_MAX - 1).pointEntree, "ProGetStatus");
    EXPECT_EQ(controle.Appel(PILOTE_TEST_JOURNAL_MAX), AppelPilote{});
}

TEST_F(PiloteTestJournal, RepondLesStatutsFixesParAppelOuPourTous)
{
    struct Cas {
        const char *point;
        std::vector<std::pair<uint32_t, uint16_t>> reglages;  // (call, status), 0: every call
        std::vector<uint16_t> attendus;                       // answer of calls 1, 2, ...
    };
    const Cas cas[] = {
        {"ProSetExclusivity", {{2, 0x0004}}, {0, 0x0004, 0}},
        {"ProConnect", {{0, 0x800C}}, {0x800C, 0x800C}},
        {"ProExchange", {{0, 5}}, {5, 5}},
        {"ProIdentify", {{0, 1}}, {1}},
        {"ProInit", {{1, 0x8009}}, {0x8009, 0}},
        {"ProDisconnect", {{0, 7}, {2, 9}}, {7, 9, 7}},
        {"ProTermin", {{3, 4}, {1, 3}}, {3, 0, 4}},
        {"ProGetStatus", {{0, 2}, {0, 0}}, {0}},
        {"ProReleaseExclusivity", {{1, 0x9001}}, {0x9001, 0}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.point);
        controle.Reinitialiser();
        for (const auto &r : c.reglages)
            ASSERT_TRUE(controle.FixerStatut(c.point, r.first, r.second));
        std::vector<uint16_t> obtenus;
        for (size_t i = 0; i < c.attendus.size(); ++i)
            obtenus.push_back(Appeler(c.point));
        EXPECT_EQ(obtenus, c.attendus);
        for (const char *autre : NOMS) {
            if (c.point != std::string(autre)) {
                EXPECT_EQ(Appeler(autre), 0) << autre;
            }
        }
    }
}

TEST_F(PiloteTestJournal, RefuseUnNomInconnu)
{
    EXPECT_FALSE(controle.FixerStatut("ProInconnu", 1));
    EXPECT_FALSE(controle.FixerStatut("proinit", 1));
    EXPECT_FALSE(controle.FixerStatut("", 1));
}

TEST_F(PiloteTestJournal, ReinitialiserRemetStatutsEtComptesAZero)
{
    ASSERT_TRUE(controle.FixerStatut("ProInit", 3));
    ASSERT_TRUE(controle.FixerStatut("ProConnect", 1, 6));
    EXPECT_EQ(Appeler("ProInit"), 3);
    controle.Reinitialiser();
    EXPECT_EQ(controle.NombreAppels(), 0u);
    EXPECT_EQ(Appeler("ProInit"), 0);
    EXPECT_EQ(Appeler("ProConnect"), 0);
    // One ProInit before the reset, one since: the next is call 2 again.
    ASSERT_TRUE(controle.FixerStatut("ProInit", 2, 8));
    EXPECT_EQ(Appeler("ProInit"), 8);
}

TEST_F(PiloteTestJournal, EcritLaReponseFixeeOuLEcho)
{
    struct Cas {
        const char *nom;
        bool echo;
        Octets fixee;
        uint32_t annoncee;
        std::string message;
        uint32_t taille;
        Octets attendue;
        uint32_t lgAttendue;
    };
    const uint32_t REELLE = PILOTE_TEST_LONGUEUR_REELLE;
    const Cas cas[] = {
        {"echo", true, {}, REELLE, "HELLO", 16, EnOctets("HELLO"), 5},
        {"echo cut", true, {}, REELLE, "HELLO", 3, EnOctets("HEL"), 3},
        {"echo of nothing", true, {}, REELLE, "", 16, {}, 0},
        {"bytes set", false, {1, 2, 3}, REELLE, "HELLO", 16, {1, 2, 3}, 3},
        {"bytes set cut", false, {1, 2, 3}, REELLE, "HELLO", 2, {1, 2}, 2},
        {"no bytes", false, {}, REELLE, "HELLO", 16, {}, 0},
        {"length misreported", true, {}, 40, "HELLO", 16, EnOctets("HELLO"), 40},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        controle.Reinitialiser();
        if (!c.echo)
            controle.FixerReponse(c.fixee);
        controle.AnnoncerLongueur(c.annoncee);
        Octets message = EnOctets(c.message);
        Octets reponse(32, 0xEE);
        uint32_t lgReponse = c.taille;
        EXPECT_EQ(
            pilote.ProExchange(1, 1, 1, 0, message.data(), static_cast<uint32_t>(message.size()),
                               reponse.data(), &lgReponse),
            0);
        EXPECT_EQ(lgReponse, c.lgAttendue);
        Octets ecrits(reponse.begin(), reponse.begin() + c.attendue.size());
        EXPECT_EQ(ecrits, c.attendue);
        EXPECT_EQ(reponse[c.attendue.size()], 0xEE) << "written past the answer";
    }
}

TEST_F(PiloteTestJournal, ReponseEchoRetablitLEcho)
{
    controle.FixerReponse({9, 9});
    controle.ReponseEcho();
    uint8_t message[] = {'O', 'K'};
    uint8_t reponse[8] = {};
    uint32_t lgReponse = sizeof reponse;
    pilote.ProExchange(1, 1, 1, 0, message, 2, reponse, &lgReponse);
    EXPECT_EQ(Octets(reponse, reponse + lgReponse), EnOctets("OK"));
}

TEST_F(PiloteTestJournal, LeRappelVoitLAppelDejaNoteEtPeutRappelerLePilote)
{
    std::vector<std::pair<std::string, uint32_t>> vus;
    controle.InstallerRappel([&](const std::string &point) {
        // Calling the driver back here shows that no lock of its own is held.
        vus.emplace_back(point, controle.NombreAppels());
        if (point == "ProTermin")
            pilote.ProGetStatus();
    });
    Appeler("ProInit");
    Appeler("ProTermin");
    std::vector<std::pair<std::string, uint32_t>> attendus = {
        {"ProInit", 1}, {"ProTermin", 2}, {"ProGetStatus", 3}};
    EXPECT_EQ(vus, attendus);
    EXPECT_EQ(controle.PointsAppeles(),
              (std::vector<std::string>{"ProInit", "ProTermin", "ProGetStatus"}));
}

void CompterAppel(const char *pointEntree, void *contexte)
{
    static_cast<std::vector<std::string> *>(contexte)->push_back(pointEntree);
}

TEST_F(PiloteTestJournal, LeRappelBrutRecoitSonContexteJusquALaReinitialisation)
{
    std::vector<std::string> vus;
    controle.InstallerRappel(&CompterAppel, &vus);
    Appeler("ProConnect");
    Appeler("ProExchange");
    controle.Reinitialiser();
    Appeler("ProDisconnect");
    EXPECT_EQ(vus, (std::vector<std::string>{"ProConnect", "ProExchange"}));
}

}  // namespace
