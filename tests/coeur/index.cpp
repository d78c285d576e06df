// The name index against the walk it stands for: on generated trees, every
// name searched (present, duplicated, absent, too long) gives the same answer
// and leaves the same cursors, counters and registers either way. And the
// walk by rank resumed from its last positions against the walk from the
// start, in the order a dump asks for ranks. The sessions index likewise,
// through creations and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "config/chargeur.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "installation.h"
#include "magasin_essai.h"
#include "mirdo_statuts.h"
#include "services/services.h"
#include "store/annexes.h"
#include "store/enregistrements.h"
#include "store/index.h"
#include "store/index_sessions.h"
#include "store/noeud.h"
#include "store/operations.h"
#include "store/recherche.h"

namespace mirdo::test {
namespace {

// Everything a search leaves behind in the channel tree's part of the state.
struct Traces {
    uint16_t statut;
    Noeud *canal, *pad, *lad, *nom, *dernier;
    uint16_t visites, visitesNiveau1, profondeur, arbre, critere, valeur;
    std::string texte;

    bool operator==(const Traces &a) const
    {
        return statut == a.statut && canal == a.canal && pad == a.pad && lad == a.lad &&
               nom == a.nom && dernier == a.dernier && visites == a.visites &&
               visitesNiveau1 == a.visitesNiveau1 && profondeur == a.profondeur &&
               arbre == a.arbre && critere == a.critere && valeur == a.valeur && texte == a.texte;
    }
};

Traces Relever(uint16_t statut)
{
    return {statut,
            etat.CurCanal,
            etat.CurPAD,
            etat.CurLAD,
            etat.CurNom,
            etat.CurDernierCanaux,
            etat.nbVisites,
            etat.nbVisitesNiveau1,
            etat.profondeur,
            etat.arbreRecherche,
            etat.critereRecherche,
            etat.valeurRecherche,
            etat.texteRecherche};
}

// The same starting state before each of the two searches.
void Placer(uint16_t niveau1)
{
    etat.nbVisitesNiveau1 = niveau1;
    etat.CurCanal = etat.CurPAD = etat.CurLAD = etat.CurNom = etat.CurDernierCanaux = nullptr;
}

Traces ParLaMarche(const std::string &nom, uint16_t niveau1)
{
    Placer(niveau1);
    PreparerRecherche(ARBRE_CANAUX, CRIT_NOM_LECTEUR, 0, nom.c_str(), 1, 0);
    InitialiserCurseurs(ARBRE_CANAUX);
    return Relever(ChercherNoeud(etat.racineCanaux));
}

Traces ParLIndex(const std::string &nom, uint16_t niveau1, bool *indexe)
{
    Placer(niveau1);
    PreparerRecherche(ARBRE_CANAUX, CRIT_NOM_LECTEUR, 0, nom.c_str(), 1, 0);
    InitialiserCurseurs(ARBRE_CANAUX);
    uint16_t statut = CR_ECHEC;
    *indexe = ChercherLecteurIndexe(&statut);
    return Relever(statut);
}

// Everything a search leaves behind in the sessions tree's part of the state.
struct TracesSessions {
    uint16_t statut;
    Noeud *application, *session, *dernier;
    uint16_t visites, visitesNiveau1, profondeur, arbre, critere, valeur;
    std::string texte;

    bool operator==(const TracesSessions &a) const
    {
        return statut == a.statut && application == a.application && session == a.session &&
               dernier == a.dernier && visites == a.visites && visitesNiveau1 == a.visitesNiveau1 &&
               profondeur == a.profondeur && arbre == a.arbre && critere == a.critere &&
               valeur == a.valeur && texte == a.texte;
    }
};

// A search of the sessions tree by number (a null name) or by application
// name, by the index (`indexe` says whether it answered) or by the walk.
TracesSessions ChercherDansSessions(uint16_t num, const char *nom, uint16_t niveau1, bool *indexe)
{
    etat.nbVisitesNiveau1 = niveau1;
    etat.CurApplication = etat.CurSession = etat.CurDernierSessions = nullptr;
    PreparerRecherche(ARBRE_SESSIONS, nom == nullptr ? CRIT_NUM_SESSION : CRIT_NOM_APPLICATION, num,
                      nom == nullptr ? "" : nom, 1, 0);
    InitialiserCurseurs(ARBRE_SESSIONS);
    uint16_t statut = CR_ECHEC;
    if (indexe == nullptr)
        statut = ChercherNoeud(etat.racineSessions);
    else
        *indexe =
            nom == nullptr ? ChercherSessionIndexee(&statut) : ChercherApplicationIndexee(&statut);
    return {statut,
            etat.CurApplication,
            etat.CurSession,
            etat.CurDernierSessions,
            etat.nbVisites,
            etat.nbVisitesNiveau1,
            etat.profondeur,
            etat.arbreRecherche,
            etat.critereRecherche,
            etat.valeurRecherche,
            etat.texteRecherche};
}

class Index : public MagasinEssai {
protected:
    // A tree of random shape: channels, PADs without LADs, LADs without
    // names, names drawn from a small pool (so duplicates abound).
    void Generer(std::mt19937 &alea, std::vector<std::string> &pool)
    {
        pool.clear();
        for (int i = 0; i < 24; ++i)
            pool.push_back("N" + std::to_string(i));
        pool.push_back("LONGNOM8");
        const int canaux = 1 + static_cast<int>(alea() % 12);
        for (int c = 1; c <= canaux; ++c) {
            const uint8_t type = static_cast<uint8_t>(1 + c % 3);
            const std::string index = std::to_string(c);
            uint8_t enr[EnrCanal::TAILLE] = {};
            enr[EnrCanal::TYPE_CANAL] = type;
            std::strcpy(reinterpret_cast<char *>(enr + EnrCanal::INDEX_CANAL), index.c_str());
            ASSERT_EQ(CreerCanal(enr), CR_OK);
            const int pads = static_cast<int>(alea() % 5);
            for (int p = 0; p < pads; ++p) {
                ASSERT_EQ(CreerPAD(type, index.c_str(), static_cast<uint8_t>(p)), CR_OK);
                const int lads = static_cast<int>(alea() % 5);
                for (int l = 0; l < lads; ++l) {
                    ASSERT_EQ(CreerLAD(type, index.c_str(), static_cast<uint8_t>(p),
                                       static_cast<uint8_t>(l)),
                              CR_OK);
                    const int noms = static_cast<int>(alea() % 4);
                    for (int n = 0; n < noms; ++n)
                        ASSERT_EQ(
                            CreerNom(type, index.c_str(), static_cast<uint8_t>(p),
                                     static_cast<uint8_t>(l), pool[alea() % pool.size()].c_str(),
                                     static_cast<uint16_t>(n)),
                            CR_OK);
                }
            }
        }
    }
};

TEST_F(Index, MemesReponsesEtMemesCurseursQueLaMarche)
{
    std::mt19937 alea(20261224);
    std::vector<std::string> pool;
    int trouves = 0;
    for (int essai = 0; essai < 200; ++essai) {
        LibererArbreCanaux();
        Generer(alea, pool);
        ASSERT_EQ(IndexerCanaux(), CR_OK);
        std::vector<std::string> demandes = pool;
        demandes.insert(demandes.end(), {"ABSENT", "", "N", "LONGNOM89", std::string(300, 'N')});
        for (const std::string &nom : demandes) {
            const uint16_t niveau1 = static_cast<uint16_t>(alea());
            bool indexe = false;
            const Traces index = ParLIndex(nom, niveau1, &indexe);
            ASSERT_TRUE(indexe);
            const Traces marche = ParLaMarche(nom, niveau1);
            ASSERT_TRUE(index == marche) << "essai " << essai << ", nom \"" << nom << "\"";
            trouves += marche.statut == CR_OK;
        }
    }
    EXPECT_GT(trouves, 1000);  // the pool's names are mostly present
}

// A tree changed after the index was built: the index answers no more, the
// search walks and still finds the new name.
TEST_F(Index, ArbreChangeLIndexNeRepondPlus)
{
    std::mt19937 alea(7);
    std::vector<std::string> pool;
    Generer(alea, pool);
    ASSERT_EQ(IndexerCanaux(), CR_OK);
    bool indexe = false;
    ParLIndex("N1", 0, &indexe);
    EXPECT_TRUE(indexe);
    const uint8_t type =
        static_cast<uint8_t>(etat.racineCanaux->enregistrement[EnrCanal::TYPE_CANAL]);
    const char *index =
        reinterpret_cast<const char *>(etat.racineCanaux->enregistrement + EnrCanal::INDEX_CANAL);
    ASSERT_EQ(CreerNom(type, index, 200, 1, "NOUVEAU", 0), CR_OK);
    ParLIndex("NOUVEAU", 0, &indexe);
    EXPECT_FALSE(indexe);
    EXPECT_EQ(ChercherLecteur("NOUVEAU"), CR_OK);
    ASSERT_EQ(IndexerCanaux(), CR_OK);
    EXPECT_TRUE(ParLIndex("NOUVEAU", 0, &indexe) == ParLaMarche("NOUVEAU", 0));
    EXPECT_TRUE(indexe);
}

TEST_F(Index, RangRepriseIdentiqueAuParcoursDepuisLeDebut)
{
    std::mt19937 alea(99);
    std::vector<std::string> pool;
    for (int essai = 0; essai < 50; ++essai) {
        LibererArbreCanaux();
        Generer(alea, pool);
        uint16_t total = 0;
        for (uint16_t genre = 0;
             NiemeNoeudCanaux(static_cast<uint16_t>(total + 1), &genre) == CR_OK;)
            ++total;
        ASSERT_GT(total, 0);
        // A dump's order: the next rank, then the rank itself; now and then a
        // jump back to the start, as a new dump does.
        int retours = 2;
        for (uint16_t rang = 1; rang <= total; ++rang) {
            for (const uint16_t r : {static_cast<uint16_t>(rang + 1), rang}) {
                const uint16_t niveau1 = static_cast<uint16_t>(alea());
                uint16_t genreRepris = 0, genreFrais = 0;
                Placer(niveau1);
                const Traces reprise = Relever(NiemeNoeudCanaux(r, &genreRepris));
                const AnnexesMagasin gardees = annexes;
                for (PositionRang &p : annexes.positionsRang)
                    p = PositionRang{};
                Placer(niveau1);
                const Traces frais = Relever(NiemeNoeudCanaux(r, &genreFrais));
                std::copy(std::begin(gardees.positionsRang), std::end(gardees.positionsRang),
                          std::begin(annexes.positionsRang));
                ASSERT_TRUE(reprise == frais) << "essai " << essai << ", rang " << r;
                ASSERT_EQ(genreRepris, genreFrais);
            }
            if (retours > 0 && alea() % 17 == 0) {
                --retours;
                rang = 0;
            }
        }
    }
}

TEST_F(Index, MemoireRefuseeRienNeResteAlloue)
{
    std::mt19937 alea(11);
    std::vector<std::string> pool;
    Generer(alea, pool);
    const int64_t avant = inst.plateforme().AllocationsVivantes();
    inst.plateforme().EchouerAllocation(1);
    EXPECT_EQ(IndexerCanaux(), CR_RESSOURCES);
    inst.plateforme().EchouerAllocation(0);
    EXPECT_EQ(inst.plateforme().AllocationsVivantes(), avant);
    bool indexe = true;
    ParLIndex("N1", 0, &indexe);
    EXPECT_FALSE(indexe);
}

const char *const APPLICATIONS[] = {"A", "B", "APPLI", "SEIZE_CARACTERES", "Z"};

// Sessions opened and closed at random: numbers from a small range (so that
// some repeat), applications from a small pool.
void Remanier(std::mt19937 &alea)
{
    const int operations = static_cast<int>(alea() % 40);
    for (int i = 0; i < operations; ++i) {
        const uint16_t num = static_cast<uint16_t>(1 + alea() % 30);
        if (alea() % 3 == 0) {
            SupprimerSession(num);
            continue;
        }
        const char *application = APPLICATIONS[alea() % 5];
        ASSERT_EQ(CreerSession(application, "LECT", num), CR_OK);
    }
}

TEST_F(Index, SessionsMemesReponsesEtMemesCurseursQueLaMarche)
{
    std::mt19937 alea(20261224);
    const std::vector<const char *> noms = {"A", "B",      "APPLI", "SEIZE_CARACTERES",
                                            "Z", "ABSENT", "",      "SEIZE_CARACTERES1"};
    int trouves = 0;
    for (int essai = 0; essai < 200; ++essai) {
        if (alea() % 8 == 0)
            LibererArbreSessions();
        Remanier(alea);
        for (uint16_t num = 0; num <= 32; ++num) {
            const uint16_t niveau1 = static_cast<uint16_t>(alea());
            bool indexe = false;
            const TracesSessions index = ChercherDansSessions(num, nullptr, niveau1, &indexe);
            ASSERT_TRUE(indexe || etat.racineSessions == nullptr);
            if (!indexe)
                continue;
            ASSERT_TRUE(index == ChercherDansSessions(num, nullptr, niveau1, nullptr))
                << "essai " << essai << ", session " << num;
            trouves += index.statut == CR_OK;
        }
        for (const char *nom : noms) {
            bool indexe = false;
            const TracesSessions index = ChercherDansSessions(0, nom, 7, &indexe);
            ASSERT_TRUE(indexe || etat.racineSessions == nullptr);
            if (indexe) {
                ASSERT_TRUE(index == ChercherDansSessions(0, nom, 7, nullptr))
                    << "essai " << essai << ", application \"" << nom << "\"";
            }
        }
    }
    EXPECT_GT(trouves, 1000);
}

// The index's block refused at a creation: CR_RESSOURCES, nothing kept, and
// the index of the tree as it was answers as before.
TEST_F(Index, SessionsBlocRefuseRienNeChange)
{
    ASSERT_EQ(CreerSession("A", "LECT", 1), CR_OK);
    ASSERT_EQ(CreerSession("B", "LECT", 2), CR_OK);
    const int64_t avant = inst.plateforme().AllocationsVivantes();
    const Noeud *const racine = etat.racineSessions;
    inst.plateforme().EchouerAllocation(3);  // the two nodes had, the block not
    EXPECT_EQ(CreerSession("C", "LECT", 3), CR_RESSOURCES);
    inst.plateforme().EchouerAllocation(2);  // an existing application: node, then block
    EXPECT_EQ(CreerSession("A", "LECT", 3), CR_RESSOURCES);
    inst.plateforme().EchouerAllocation(0);
    EXPECT_EQ(inst.plateforme().AllocationsVivantes(), avant);
    EXPECT_EQ(etat.racineSessions, racine);
    for (uint16_t num = 1; num <= 3; ++num) {
        bool indexe = false;
        const TracesSessions index = ChercherDansSessions(num, nullptr, 0, &indexe);
        EXPECT_TRUE(indexe);
        EXPECT_TRUE(index == ChercherDansSessions(num, nullptr, 0, nullptr));
        EXPECT_EQ(index.statut, num <= 2 ? CR_OK : CR_ECHEC);
    }
}

// A node made outside the creation: the index answers no more, the walk does.
TEST_F(Index, SessionsArbreChangeAilleursLIndexNeRepondPlus)
{
    ASSERT_EQ(CreerSession("A", "LECT", 1), CR_OK);
    bool indexe = false;
    ChercherDansSessions(1, nullptr, 0, &indexe);
    EXPECT_TRUE(indexe);
    Noeud *session = CreerNoeud(GENRE_SESSION);
    ASSERT_NE(session, nullptr);
    Ecrire16(session->enregistrement, EnrSession::NUM_SESSION, 9);
    etat.racineSessions->premierFils->suivant = session;
    ChercherDansSessions(9, nullptr, 0, &indexe);
    EXPECT_FALSE(indexe);
    EXPECT_EQ(ChercherSession(9), CR_OK);
    EXPECT_EQ(etat.CurSession, session);
}

}  // namespace
}  // namespace mirdo::test
