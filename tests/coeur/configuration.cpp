// The configuration loader: every key, bound and status, the list orders,
// and what the tree keeps when a load stops.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "config/chargeur.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/rapport_examen.h"
#include "installation.h"
#include "mirdo.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/noeud.h"
#include "store/operations.h"

namespace mirdo::test {
namespace {

using Ini = std::map<std::string, std::map<std::string, std::string>>;

// One channel of one PAD of one LAD named PRINC with aliases AUX1 and AUX2.
Ini Base()
{
    // A valid description, from which each fault case changes one thing. It loads as the kinds
    // 345666: channel, PAD, LAD, then three names, the main one and its two aliases.
    return Ini{{"CONFIG", {{"NbCanaux", "1"}}},
               {"Canal1", {{"Tcanal", "1"}, {"Index", "1"}, {"Protocole", "1"}, {"NbPAD", "1"}}},
               {"Canal1.PAD1", {{"PAD", "0"}, {"NbLAD", "1"}}},
               {"Canal1.PAD1.LAD1",
                {{"LAD", "3"},
                 {"NomLAD", "PRINC"},
                 {"NbAlias", "2"},
                 {"NomAlias1", "AUX1"},
                 {"NomAlias2", "AUX2"}}}};
}

std::string Texte(const Ini &ini)
{
    // The maps write sections and keys in sorted order, not in the order the tests set them. An
    // empty value still writes its line, as in "Index=", while an erased key writes nothing, so
    // both situations can be tested.
    std::ostringstream flux;
    for (const auto &[section, cles] : ini) {
        flux << '[' << section << "]\r\n";
        for (const auto &[cle, valeur] : cles)
            flux << cle << '=' << valeur << "\r\n";
    }
    return flux.str();
}

// The kinds of the channel tree in preorder.
std::string Genres()
{
    std::string genres;
    uint16_t genre = 0;
    // Ranks start at 1 and the walk stops at the first rank that is refused, so an empty tree
    // gives an empty string.
    for (uint16_t rang = 1; NiemeNoeudCanaux(rang, &genre) == CR_OK; ++rang)
        genres += static_cast<char>('0' + genre);
    return genres;
}

// The fault the loader reports, the rest of the report left aside.
class RapportFaute final : public RapportExamen {
public:
    void Illisible(const char *) override {}
    void Chargement(uint16_t) override {}
    void Faute(const FauteExamen &f) override
    {
        // Counting the reports, and not just keeping the last, lets a test tell a fault reported
        // twice from one reported once.
        ++nombre;
        statut = f.statut;
        cle = f.cle;
    }
    void Enregistrement(uint16_t, const uint8_t *, uint32_t) override {}
    void Canal(const CanalExamen &) override {}
    void Pilote(const PiloteExamen &) override {}
    void Jugement(const JugementExamen &) override {}
    void Avertissement(const AvertissementExamen &) override {}

    int nombre = 0;
    uint16_t statut = 0;
    std::string cle;
};

// Calls the loader directly, outside the init chain. Charger writes the file, reloads the library
// and returns the loader's status with the busy mark still held, so a test can walk the tree
// safely until TearDown frees it.
class Configuration : public ::testing::Test {
protected:
    uint16_t Charger(const Ini &ini, RapportExamen *rapport = nullptr)
    {
        // The file is written before the reload, so that the library starts with it in place.
        inst.EcrireConfig(Texte(ini));
        EXPECT_TRUE(Recharger());
        return ChargerConfiguration(rapport);
    }
    // A fresh load of the library, then the busy mark taken: the loader's
    // records are written as the init chain writes them, with other calls
    // kept out.
    bool Recharger()
    {
        const bool bon = inst.Charger();
        AttendreLibre();
        return bon;
    }
    void TearDown() override
    {
        // Most tests arrive here holding the mark through Recharger, but one that goes through the
        // exported calls does not. The mark is taken only when it is free, because the trees are
        // released under it and SortirAPI then gives it back.
        if (!MarqueTenue())
            AttendreLibre();
        LibererArbreCanaux();
        LibererArbreSessions();
        SortirAPI();
        // This is checked after each test, so a node that a stopped load leaves outside the tree
        // shows up as a leak.
        EXPECT_EQ(inst.plateforme().AllocationsVivantes(), 0);
    }
    Installation inst;
};

// One change to the valid description and what must follow from it: the status, the kinds of the
// nodes built before the load stopped, and the key blamed, empty when the load succeeds.
struct CasFaute {
    const char *nom;
    std::function<void(Ini &)> modifier;
    uint16_t statut;
    const char *genres;  // what the tree keeps
    const char *cle;     // the key the diagnostic names
};

class FauteConfiguration : public Configuration, public ::testing::WithParamInterface<CasFaute> {};

TEST_P(FauteConfiguration, StatutEtArbreGarde)
{
    // A fresh copy for each case, so one change never carries over to the next.
    Ini ini = Base();
    GetParam().modifier(ini);
    RapportFaute rapport;
    EXPECT_EQ(Charger(ini, &rapport), GetParam().statut);
    EXPECT_EQ(Genres(), GetParam().genres);
    // A failed load reports exactly one fault, carrying the status it returns; a good load reports
    // none and leaves the report at its initial zeros.
    EXPECT_EQ(rapport.nombre, GetParam().statut == CR_OK ? 0 : 1);
    EXPECT_EQ(rapport.statut, GetParam().statut == CR_OK ? 0 : GetParam().statut);
    EXPECT_EQ(rapport.cle, GetParam().cle);
}

// The kinds show where a load stops. NbLAD0 keeps 34, the channel and its PAD, because the count
// is refused before any LAD exists; AliasManquant keeps 34566, the main name and the first alias.
// Some bounds apply after a cut: Protocole 65536 passes, its low 16 bits being 0, while 65535 and
// 100 fail with different statuses. PAD and LAD are not cut: 255 passes for PAD and 256 is refused
// for both. A missing NbAlias simply means no alias.
const CasFaute casFautes[] = {
    {"Valide", [](Ini &) {}, CR_OK, "345666", ""},
    {"SansConfig", [](Ini &i) { i.erase("CONFIG"); }, CR_CONFIG_NBCANAUX, "", "NbCanaux"},
    {"NbCanaux1000", [](Ini &i) { i["CONFIG"]["NbCanaux"] = "1000"; }, CR_CONFIG_NBCANAUX, "",
     "NbCanaux"},
    {"NbCanaux0", [](Ini &i) { i["CONFIG"]["NbCanaux"] = "0"; }, CR_CONFIG_NOMBRE, "", "NbCanaux"},
    {"NbCanauxNegatif", [](Ini &i) { i["CONFIG"]["NbCanaux"] = "-1"; }, CR_CONFIG_NOMBRE, "",
     "NbCanaux"},
    {"NbCanaux256", [](Ini &i) { i["CONFIG"]["NbCanaux"] = "256"; }, CR_CONFIG_NOMBRE, "",
     "NbCanaux"},
    {"CanalManquant", [](Ini &i) { i["CONFIG"]["NbCanaux"] = "2"; }, CR_CONFIG_PROTOCOLE, "345666",
     "Protocole"},
    {"Protocole99", [](Ini &i) { i["Canal1"]["Protocole"] = "99"; }, CR_OK, "345666", ""},
    {"Protocole100", [](Ini &i) { i["Canal1"]["Protocole"] = "100"; }, CR_PROTOCOLE_INVALIDE, "",
     "Protocole"},
    {"Protocole65535", [](Ini &i) { i["Canal1"]["Protocole"] = "65535"; }, CR_CONFIG_PROTOCOLE, "",
     "Protocole"},
    {"Protocole65536", [](Ini &i) { i["Canal1"]["Protocole"] = "65536"; }, CR_OK, "345666", ""},
    {"Tcanal256", [](Ini &i) { i["Canal1"]["Tcanal"] = "256"; }, CR_CONFIG_CANAL, "", "Tcanal"},
    {"TcanalAbsent", [](Ini &i) { i["Canal1"].erase("Tcanal"); }, CR_CONFIG_CANAL, "", "Tcanal"},
    {"IndexVide", [](Ini &i) { i["Canal1"]["Index"] = ""; }, CR_CONFIG_CANAL, "", "Index"},
    {"NbPADAbsent", [](Ini &i) { i["Canal1"].erase("NbPAD"); }, CR_CONFIG_NOMBRE, "3", "NbPAD"},
    {"NbPAD256", [](Ini &i) { i["Canal1"]["NbPAD"] = "256"; }, CR_CONFIG_NOMBRE, "3", "NbPAD"},
    {"PAD255", [](Ini &i) { i["Canal1.PAD1"]["PAD"] = "255"; }, CR_OK, "345666", ""},
    {"PAD256", [](Ini &i) { i["Canal1.PAD1"]["PAD"] = "256"; }, CR_CONFIG_PAD, "3", "PAD"},
    {"PADAbsent", [](Ini &i) { i["Canal1.PAD1"].erase("PAD"); }, CR_CONFIG_PAD, "3", "PAD"},
    {"PADNegatif", [](Ini &i) { i["Canal1.PAD1"]["PAD"] = "-1"; }, CR_CONFIG_PAD, "3", "PAD"},
    {"NbLAD0", [](Ini &i) { i["Canal1.PAD1"]["NbLAD"] = "0"; }, CR_CONFIG_NOMBRE, "34", "NbLAD"},
    {"LAD0", [](Ini &i) { i["Canal1.PAD1.LAD1"]["LAD"] = "0"; }, CR_OK, "345666", ""},
    {"LAD256", [](Ini &i) { i["Canal1.PAD1.LAD1"]["LAD"] = "256"; }, CR_CONFIG_LAD, "34", "LAD"},
    {"LADAbsent", [](Ini &i) { i["Canal1.PAD1.LAD1"].erase("LAD"); }, CR_CONFIG_LAD, "34", "LAD"},
    {"NomLADHuit", [](Ini &i) { i["Canal1.PAD1.LAD1"]["NomLAD"] = "ABCDEFGH"; }, CR_OK, "345666",
     ""},
    {"NomLADNeuf", [](Ini &i) { i["Canal1.PAD1.LAD1"]["NomLAD"] = "ABCDEFGHI"; }, CR_CONFIG_NOM,
     "345", "NomLAD"},
    {"NomLADVide", [](Ini &i) { i["Canal1.PAD1.LAD1"]["NomLAD"] = ""; }, CR_CONFIG_NOM, "345",
     "NomLAD"},
    {"NomLADAbsent", [](Ini &i) { i["Canal1.PAD1.LAD1"].erase("NomLAD"); }, CR_CONFIG_NOM, "345",
     "NomLAD"},
    {"NbAliasAbsent", [](Ini &i) { i["Canal1.PAD1.LAD1"].erase("NbAlias"); }, CR_OK, "3456", ""},
    {"NbAlias256", [](Ini &i) { i["Canal1.PAD1.LAD1"]["NbAlias"] = "256"; }, CR_CONFIG_NOMBRE,
     "3456", "NbAlias"},
    {"AliasManquant", [](Ini &i) { i["Canal1.PAD1.LAD1"].erase("NomAlias2"); }, CR_CONFIG_NOM,
     "34566", "NomAlias2"},
    {"AliasTropLong",
     [](Ini &i) { i["Canal1.PAD1.LAD1"]["NomAlias1"] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; },
     CR_CONFIG_NOM, "3456", "NomAlias1"},
};

INSTANTIATE_TEST_SUITE_P(Configuration, FauteConfiguration, ::testing::ValuesIn(casFautes),
                         [](const ::testing::TestParamInfo<CasFaute> &cas) {
                             // The case names become part of the test names, so they must be
                             // unique and hold only letters and digits.
                             return cas.param.nom;
                         });

TEST_F(Configuration, ContenuEtOrdreDesListes)
{
    Ini ini = Base();
    ini["CONFIG"]["NbCanaux"] = "3";
    // Three values too large for their field: 45 characters to be cut to 39, a type of 257 whose
    // low byte is 1, and 70000, which keeps 70000 - 65536 = 4464.
    ini["Canal1"]["Index"] = std::string(45, 'x');
    ini["Canal1"]["Tcanal"] = "257";
    ini["Canal1"]["Tconnexion"] = "70000";
    for (const char *c : {"Canal2", "Canal3"}) {
        // The character at position 5 is the channel's digit, so Canal2 gets type 2 and reader B,
        // and Canal3 gets type 3 and reader C.
        ini[c] = {{"Tcanal", c[5] == '2' ? "2" : "3"},
                  {"Index", "9"},
                  {"Protocole", "4"},
                  {"NbPAD", "1"}};
        ini[std::string(c) + ".PAD1"] = {{"PAD", "1"}, {"NbLAD", "1"}};
        ini[std::string(c) + ".PAD1.LAD1"] = {{"LAD", "1"}, {"NomLAD", c[5] == '2' ? "B" : "C"}};
    }
    ASSERT_EQ(Charger(ini), CR_OK);
    uint8_t type = 0;
    // A new channel goes to the head of the list, so the last one in the file comes first.
    const uint8_t ordre[] = {3, 2, 1};
    // NiemeCanal also makes the channel current, and LireTypeCanal reads the current one. The loop
    // ends on rank 3, which is Canal1, and the record checks below rely on that.
    for (uint16_t i = 1; i <= 3; ++i) {
        ASSERT_EQ(NiemeCanal(i), CR_OK);
        LireTypeCanal(&type);
        EXPECT_EQ(type, ordre[i - 1]);
    }
    // Canal1: type 257 keeps its low byte, the index is cut to 39.
    const uint8_t *enr = etat.CurCanal->enregistrement;
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(enr + EnrCanal::INDEX_CANAL)),
              std::string(39, 'x'));
    EXPECT_EQ(Lire16(enr, EnrCanal::TYPE_CONNEXION), 70000 & 0xFFFF);
    EXPECT_EQ(Lire16(enr, EnrCanal::PROTOCOLE), 1);
    // The load must leave every byte from NUM_EXCLUSIVITE to the end of the record at zero.
    for (int i = EnrCanal::NUM_EXCLUSIVITE; i < EnrCanal::TAILLE; ++i)
        EXPECT_EQ(enr[i], 0) << i;
    ASSERT_EQ(ChercherLecteur("PRINC"), CR_OK);
    // Names are put at the head too: the main name, number 0, is added first and so ends last,
    // behind alias 1 and alias 2.
    const char *noms[] = {"AUX2", "AUX1", "PRINC"};
    const uint16_t alias[] = {2, 1, 0};
    Noeud *nom = etat.CurLAD->premierFils;
    for (int i = 0; i < 3; ++i, nom = nom->suivant) {
        ASSERT_NE(nom, nullptr);
        EXPECT_STREQ(reinterpret_cast<char *>(nom->enregistrement + EnrNom::NOM), noms[i]);
        EXPECT_EQ(Lire16(nom->enregistrement, EnrNom::NUM_ALIAS), alias[i]);
    }
    EXPECT_EQ(nom, nullptr);
    EXPECT_EQ(ChargerConfiguration(), CR_ECHEC);  // a second load changes nothing
    // The count is 6 nodes for Canal1 with its two aliases and 4 each for Canal2 and Canal3, which
    // have none: 14.
    EXPECT_EQ(Genres().size(), 14u);
}

TEST_F(Configuration, DoublonsGardesChacunSonNoeud)
{
    Ini ini = Base();
    ini["CONFIG"]["NbCanaux"] = "2";
    // The second channel repeats the type, index, PAD and LAD of the first. Nothing is merged or
    // refused: the tree holds 3456 for Canal2, then 345666 for Canal1.
    ini["Canal2"] = ini["Canal1"];
    ini["Canal2.PAD1"] = ini["Canal1.PAD1"];
    ini["Canal2.PAD1.LAD1"] = {{"LAD", "3"}, {"NomLAD", "PRINC"}};
    ASSERT_EQ(Charger(ini), CR_OK);
    EXPECT_EQ(Genres(),
              "3456"
              "345666");
    // With two channels of type 1 and index 1, the search stops at the first in list order, which
    // is the last one loaded.
    ASSERT_EQ(ChercherCanal(1, "1"), CR_OK);
    EXPECT_EQ(etat.CurCanal, etat.racineCanaux);  // Canal2's node, first in the list
}

TEST_F(Configuration, CentCinquanteCinqCanauxAcceptes)
{
    Ini ini;
    // 255 is the highest count accepted; the fault cases show 256 refused. Every channel has its
    // own index and reader name.
    ini["CONFIG"]["NbCanaux"] = "255";
    for (int i = 1; i <= 255; ++i) {
        const std::string c = "Canal" + std::to_string(i);
        ini[c] = {
            {"Tcanal", "1"}, {"Index", std::to_string(i)}, {"Protocole", "1"}, {"NbPAD", "1"}};
        ini[c + ".PAD1"] = {{"PAD", "0"}, {"NbLAD", "1"}};
        ini[c + ".PAD1.LAD1"] = {{"LAD", "1"}, {"NomLAD", "L" + std::to_string(i)}};
    }
    ASSERT_EQ(Charger(ini), CR_OK);
    // Each channel brings four nodes, a channel, a PAD, a LAD and one name, so 1020 in all.
    EXPECT_EQ(Genres().size(), 255u * 4);
}

// Raising the failing request from 1 until the load succeeds: each failure
// gives its status, keeps what was built, and leaks nothing.
TEST_F(Configuration, MemoireEpuiseeALaNiemeDemande)
{
    inst.EcrireConfig(Texte(Base()));
    // The loop has no bound of its own: it ends when n is beyond the number of requests a full
    // load makes, so that none fails.
    for (uint64_t n = 1;; ++n) {
        ASSERT_TRUE(Recharger());
        // Armed after the reload, so that only the loader's own requests are counted, and disarmed
        // with 0 right after it.
        inst.plateforme().EchouerAllocation(n);
        const uint16_t statut = ChargerConfiguration();
        inst.plateforme().EchouerAllocation(0);
        if (statut == CR_OK) {
            // The description builds six nodes, so a load that succeeds with the sixth request or
            // an earlier one failing has ignored a failure.
            EXPECT_GT(n, 6u);
            break;
        }
        // Only the very first request gives CR_RESSOURCES; a later one comes back as a bad count.
        EXPECT_EQ(statut, n == 1 ? CR_RESSOURCES : CR_CONFIG_NOMBRE) << n;
        // The partial tree is still attached after a failure, so it is released here before the
        // allocations are counted.
        LibererArbreCanaux();
        EXPECT_EQ(inst.plateforme().AllocationsVivantes(), 0) << n;
    }
}

TEST_F(Configuration, StatutVerrouilleParLaChaineEtRelectureSiArbreVide)
{
    Ini ini = Base();
    ini["CONFIG"]["NbCanaux"] = "0";
    inst.EcrireConfig(Texte(ini));
    ASSERT_TRUE(inst.Charger());  // the calls below take the mark themselves
    uint16_t num = 0;
    uint8_t lad = 0;
    EXPECT_EQ(OuvrirSession("A", "PRINC", &num, &lad), CR_CONFIG_NOMBRE);
    // The second call must get the same status as the first: a failed start is kept, not tried
    // again by the next session call.
    EXPECT_EQ(OuvrirSession("A", "PRINC", &num, &lad), CR_CONFIG_NOMBRE);
    // Nothing was built: a later InitMirdo reads the file again.
    inst.InstallerPilote("pilote_test", "pilote.bin");
    // The new description is valid and names a driver for protocol 1, which Base alone does not,
    // so that the channel can really start.
    ini = Base();
    ini["Protocole1"]["NomLib"] = "pilote.bin";
    inst.EcrireConfig(Texte(ini));
    EXPECT_EQ(InitMirdo(0, 0), CR_OK);
    EXPECT_EQ(OuvrirSession("A", "PRINC", &num, &lad), CR_OK);
    // The LAD number handed back is the one Base gives to PRINC, which proves that the second file
    // was the one read.
    EXPECT_EQ(lad, 3);
}

}  // namespace
}  // namespace mirdo::test
