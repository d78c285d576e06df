// The store and its search engine, driven from inside: trees built with the
// creators, walked by the search operations, cut by the removal walk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/chargeur.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "installation.h"
#include "magasin_essai.h"
#include "mirdo_statuts.h"
#include "services/services.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/noeud.h"
#include "store/operations.h"
#include "store/recherche.h"

namespace mirdo::test {
namespace {

// Each helper goes through the store's own creators or accessors, so the tests work on trees built
// the same way as real ones. An ASSERT that fails in a helper leaves that helper alone: the test
// is marked failed but goes on with an incomplete tree, so the first failure reported is the one
// to look at.
class Moteur : public MagasinEssai {
protected:
    // Builds a channel record that is zero outside its type and index. The copy has no bound, so
    // the index and its terminator must fit in the record's field.
    static void Canal(uint8_t type, const char *index)
    {
        uint8_t enr[EnrCanal::TAILLE] = {};
        enr[EnrCanal::TYPE_CANAL] = type;
        std::strcpy(reinterpret_cast<char *>(enr + EnrCanal::INDEX_CANAL), index);
        ASSERT_EQ(CreerCanal(enr), CR_OK);
    }
    // The channel must exist already; the PAD and the LAD above the name are made on the way when
    // missing. One Canal and one Nom therefore give four nodes: channel, PAD, LAD, name.
    static void Nom(uint8_t type, const char *index, uint8_t pad, uint8_t lad, const char *nom,
                    uint16_t alias = 0)
    {
        ASSERT_EQ(CreerNom(type, index, pad, lad, nom, alias), CR_OK);
    }
    static void Session(const char *appli, const char *lecteur, uint16_t num)
    {
        ASSERT_EQ(CreerSession(appli, lecteur, num), CR_OK);
    }
    // Finds the session, which also places the cursor on its application, then writes one number
    // in each node. Sessions of one application share its node, so the last call decides the
    // application's number. The checks are EXPECT because ASSERT needs a function returning void;
    // the status returned is that of the session write.
    static uint16_t Exclusivite(uint16_t numSession, uint16_t application, uint16_t session)
    {
        EXPECT_EQ(ChercherSession(numSession), CR_OK);
        EcrireNumExclusiviteApplication(application);
        return EcrireNumExclusiviteSession(session);
    }
    // Eight characters and a terminator fit. The buffer starts at zero, so the result is an empty
    // string when no name is under the cursor.
    static std::string NomSousCurseur()
    {
        char nom[9] = {};
        LireNom(nom);
        return nom;
    }
};

// A failed search must leave its output alone, which is why genre starts at 77 and is checked
// after both walks. The same failure status answers a tree selector of 3 and null nodes.
TEST_F(Moteur, ArbresVidesRienNeSeTrouve)
{
    uint16_t genre = 77;
    EXPECT_EQ(NiemeNoeudSessions(1, &genre), CR_ECHEC);
    EXPECT_EQ(NiemeNoeudCanaux(1, &genre), CR_ECHEC);
    EXPECT_EQ(genre, 77);
    EXPECT_EQ(ChercherSession(1), CR_ECHEC);
    EXPECT_EQ(ChercherLecteur("LECT1"), CR_ECHEC);
    EXPECT_EQ(NiemeCanal(1), CR_ECHEC);
    EXPECT_EQ(ChercherExclusiviteCanaux(0), CR_ECHEC);
    EXPECT_EQ(InitialiserCurseurs(3), CR_ECHEC);
    EXPECT_EQ(ChercherNoeud(nullptr), CR_ECHEC);
    EXPECT_EQ(SupprimerNoeuds(nullptr, nullptr), CR_ECHEC);
}

// Ranks start at 1 and follow preorder, a parent before its children. The channel tree has four
// nodes here, so ranks 0 and 5 fail and leave genre at 99; in the session tree rank 1 is the
// application and rank 2 its session.
TEST_F(Moteur, PositionsEnPreordreDonnentLeGenre)
{
    Canal(1, "1");
    Nom(1, "1", 0, 3, "LECT1");
    Session("APPLI", "LECT1", 1);
    const uint16_t attendus[] = {GENRE_CANAL, GENRE_PAD, GENRE_LAD, GENRE_NOM};
    for (uint16_t rang = 1; rang <= 4; ++rang) {
        uint16_t genre = 0;
        ASSERT_EQ(NiemeNoeudCanaux(rang, &genre), CR_OK) << rang;
        EXPECT_EQ(genre, attendus[rang - 1]);
    }
    uint16_t genre = 99;
    EXPECT_EQ(NiemeNoeudCanaux(5, &genre), CR_ECHEC);
    EXPECT_EQ(NiemeNoeudCanaux(0, &genre), CR_ECHEC);
    EXPECT_EQ(NiemeNoeudSessions(0, &genre), CR_ECHEC);
    EXPECT_EQ(genre, 99);
    EXPECT_EQ(NiemeNoeudSessions(2, &genre), CR_OK);
    EXPECT_EQ(genre, GENRE_SESSION);
}

// Channels have children here so that counting nodes instead of channels would show: in preorder
// channel 1 is the 12th node (4 for channel 3 with its branch, 7 for channel 2 with its two), yet
// it is the 3rd channel.
TEST_F(Moteur, NiemeCanalCompteLesCanauxSeulement)
{
    Canal(1, "1");
    Canal(2, "2");
    Nom(2, "2", 0, 1, "A");
    Nom(2, "2", 1, 1, "B");
    Canal(3, "3");
    Nom(3, "3", 0, 1, "C");
    // The list holds the most recent first: channels 3, 2, 1.
    uint8_t type = 0;
    ASSERT_EQ(NiemeCanal(2), CR_OK);
    LireTypeCanal(&type);
    EXPECT_EQ(type, 2);
    ASSERT_EQ(NiemeCanal(3), CR_OK);
    LireTypeCanal(&type);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(NiemeCanal(4), CR_ECHEC);
}

// Two applications and three sessions make the 5 visits of a failed search. A search by session
// number has to pass over application nodes without taking them for a match, and a hit places the
// application cursor as well, so the name can be read straight after.
TEST_F(Moteur, ChercherSessionAbsenteVisiteToutSansSArreterAUneApplication)
{
    Session("A", "L1", 1);
    Session("A", "L2", 2);
    Session("B", "L1", 3);
    EXPECT_EQ(ChercherSession(4), CR_ECHEC);
    EXPECT_EQ(etat.nbVisites, 5);
    ASSERT_EQ(ChercherSession(2), CR_OK);
    uint16_t num = 0;
    LireNumSession(&num);
    EXPECT_EQ(num, 2);
    char appli[17];
    LireNomApplication(appli);
    EXPECT_STREQ(appli, "A");
}

// The same number sits on the application and on two of its sessions, to tell apart the search
// that accepts either level from the one that looks at sessions alone.
TEST_F(Moteur, ExclusiviteApplicationAvantSesSessions)
{
    Session("A", "L1", 1);
    Session("A", "L2", 2);
    Session("A", "L3", 3);
    // This call comes first because it also writes 0 in the shared application node; the next two
    // put 7 there. Placed last, it would wipe the application's number and the first search would
    // stop on a session.
    Exclusivite(3, 0, 0);
    Exclusivite(2, 7, 7);
    Exclusivite(1, 7, 7);
    ASSERT_EQ(ChercherExclusivite(7), CR_OK);
    EXPECT_EQ(etat.CurDernierSessions->genre, GENRE_APPLICATION);
    ASSERT_EQ(ChercherSessionExclusivite(7), CR_OK);
    uint16_t num = 0;
    LireNumSession(&num);
    EXPECT_EQ(num, 2);  // the first session of the list (most recent first) carrying 7
    EXPECT_EQ(ChercherSessionExclusivite(8), CR_ECHEC);
}

// Siblings are inserted at the head, so LAD 2, created last, is met before LAD 1 and wins. Names
// are compared with their case.
TEST_F(Moteur, LecteurEnDoubleTrouveLePremierEnPreordre)
{
    Canal(1, "1");
    Nom(1, "1", 0, 1, "DOUBLE");
    Nom(1, "1", 0, 2, "DOUBLE");
    ASSERT_EQ(ChercherLecteur("DOUBLE"), CR_OK);
    uint8_t lad = 0;
    LireNumLAD(&lad);
    EXPECT_EQ(lad, 2);
    EXPECT_EQ(ChercherLecteur("double"), CR_ECHEC);
}

TEST_F(Moteur, ChercherCanalExigeTypeEtIndexExacts)
{
    Canal(1, "A1");
    EXPECT_EQ(ChercherCanal(1, "A1"), CR_OK);
    EXPECT_EQ(ChercherCanal(1, "a1"), CR_ECHEC);
    EXPECT_EQ(ChercherCanal(2, "A1"), CR_ECHEC);
    // 257 is 0x0101: cut to its low byte it would be 1 and match the channel.
    EXPECT_EQ(ChercherCanal(257, "A1"), CR_ECHEC);  // the whole 16-bit value counts
}

// The PAD list reads 5 then 4, so finding PAD 4 means moving on to a sibling. The search places
// the channel cursor too. The last check asks for a LAD absent from an existing PAD: a partial
// match on the path is a failure.
TEST_F(Moteur, ChercherPADTrouveUnPADQuiNEstPasLePremier)
{
    Canal(1, "1");
    Nom(1, "1", 4, 1, "X");
    Nom(1, "1", 5, 1, "Y");
    ASSERT_EQ(ChercherPAD(1, "1", 4), CR_OK);
    uint8_t pad = 0, type = 0;
    LireNumPAD(&pad);
    LireTypeCanal(&type);
    EXPECT_EQ(pad, 4);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(ChercherLAD(1, "1", 5, 2), CR_ECHEC);
}

// An alias is looked for among the names of the LAD under the cursor, so the reader search has to
// come first.
TEST_F(Moteur, ChercherAliasSansLADNeBougeRien)
{
    Canal(1, "1");
    Nom(1, "1", 0, 1, "P", 0);
    Nom(1, "1", 0, 1, "A1", 1);
    ASSERT_EQ(ChercherLecteur("P"), CR_OK);
    ASSERT_EQ(ChercherAlias(1), CR_OK);
    EXPECT_EQ(NomSousCurseur(), "A1");
    // Alias 0 does exist (it is "P"), so the failure that follows comes from the missing LAD
    // cursor and not from the number.
    etat.CurLAD = nullptr;
    Noeud *avant = etat.CurNom;
    EXPECT_EQ(ChercherAlias(0), CR_ECHEC);
    EXPECT_EQ(etat.CurNom, avant);
}

// The search takes the PADs of the current channel in list order, here 2 then 1, and for each
// looks at the PAD's own number before those of its LADs. A number of 0 means no exclusivity. At
// first PAD 2 has none, so the 7 on PAD 1's LAD is found; once PAD 2 holds 5, it comes first. With
// both back to 0 the search fails and num keeps its 42.
TEST_F(Moteur, ChercherPADExclusifPremierPADPuisSesLADs)
{
    Canal(1, "1");
    Nom(1, "1", 1, 1, "L11");
    Nom(1, "1", 2, 1, "L21");
    ASSERT_EQ(ChercherLAD(1, "1", 1, 1), CR_OK);
    EcrireNumExclusiviteLAD(7);
    ASSERT_EQ(ChercherCanal(1, "1"), CR_OK);
    uint16_t num = 0;
    ASSERT_EQ(ChercherPADExclusif(&num), CR_OK);
    EXPECT_EQ(num, 7);
    // The first PAD of the list (PAD 2) holding 5 wins over a later PAD's LAD.
    ASSERT_EQ(ChercherPAD(1, "1", 2), CR_OK);
    EcrireNumExclusivitePAD(5);
    ASSERT_EQ(ChercherCanal(1, "1"), CR_OK);
    ASSERT_EQ(ChercherPADExclusif(&num), CR_OK);
    EXPECT_EQ(num, 5);
    ASSERT_EQ(ChercherPAD(1, "1", 2), CR_OK);
    EcrireNumExclusivitePAD(0);
    ASSERT_EQ(ChercherLAD(1, "1", 1, 1), CR_OK);
    EcrireNumExclusiviteLAD(0);
    ASSERT_EQ(ChercherCanal(1, "1"), CR_OK);
    num = 42;
    EXPECT_EQ(ChercherPADExclusif(&num), CR_ECHEC);
    EXPECT_EQ(num, 42);
    ASSERT_EQ(ChercherPAD(1, "1", 1), CR_OK);
    EXPECT_EQ(ChercherLADExclusif(&num), CR_ECHEC);
}

// Removes in turn a first child, a later sibling, a missing number, an application's last session,
// the root application and the last application, since each one relinks the tree differently.
TEST_F(Moteur, SupprimerSessionsEtApplications)
{
    Session("A", "L1", 1);
    Session("A", "L2", 2);
    Session("A", "L3", 3);  // children of A: 3, 2, 1
    Session("B", "L1", 4);  // level 1: B, A
    // The order matters: the criterion is set, the cursors are reset for that tree, then the walk
    // cuts what matches. The root is read again from etat at each call because a removal can
    // change it, as when B goes and A becomes the root.
    auto supprimer = [](uint16_t critere, uint16_t valeur, const char *texte) {
        PreparerRecherche(ARBRE_SESSIONS, critere, valeur, texte, 1, 0);
        InitialiserCurseurs(ARBRE_SESSIONS);
        return SupprimerNoeuds(etat.racineSessions, etat.racineSessions);
    };
    ASSERT_EQ(supprimer(CRIT_NUM_SESSION, 3, nullptr), CR_OK);  // first child of A
    // The session cursor must not keep pointing at the node that was just removed.
    EXPECT_EQ(etat.CurSession, nullptr);
    ASSERT_EQ(ChercherApplication("A"), CR_OK);
    // The list was 3, 2, 1; with 3 gone, the parent's first-child link has to lead to 2.
    EXPECT_EQ(Lire16(etat.CurApplication->premierFils->enregistrement, EnrSession::NUM_SESSION), 2);
    ASSERT_EQ(supprimer(CRIT_NUM_SESSION, 1, nullptr), CR_OK);  // a later sibling
    EXPECT_EQ(supprimer(CRIT_NUM_SESSION, 9, nullptr), CR_ECHEC);
    ASSERT_EQ(supprimer(CRIT_NUM_SESSION, 4, nullptr), CR_OK);
    EXPECT_EQ(ChercherApplication("B"), CR_OK);  // stays without sessions
    // Counted just before the removal, so the difference is B alone: it has no session left, and a
    // node with its record costs one allocation.
    const int64_t vivantes = inst.plateforme().AllocationsVivantes();
    ASSERT_EQ(supprimer(CRIT_NOM_APPLICATION, 0, "B"), CR_OK);  // the first application
    EXPECT_EQ(inst.plateforme().AllocationsVivantes(), vivantes - 1);
    ASSERT_NE(etat.racineSessions, nullptr);
    EXPECT_STREQ(reinterpret_cast<char *>(etat.racineSessions->enregistrement), "A");
    // A still has session 2, which goes with it: the tree ends up empty and the root must be null,
    // not a stale pointer.
    ASSERT_EQ(supprimer(CRIT_NOM_APPLICATION, 0, "A"), CR_OK);
    EXPECT_EQ(etat.racineSessions, nullptr);
}

// Every output starts with a recognisable value, checked after all the calls, so an accessor that
// wrote before testing its cursor would show. The write of zero bytes fails as well: an empty
// length does not excuse a missing cursor.
TEST_F(Moteur, AccesseursSansCurseurRepondent0001SansEcrire)
{
    etat.CurApplication = etat.CurSession = etat.CurCanal = nullptr;
    etat.CurPAD = etat.CurLAD = etat.CurNom = nullptr;
    uint16_t mot = 0xBEEF;
    uint8_t octet = 0xAB;
    uint32_t bloc = 0xCAFE;
    char texte[40] = "intact";
    uint8_t enr[90] = {0x5A};
    const uint16_t statuts[] = {LireEnrApplication(enr),
                                LireNomApplication(texte),
                                LireNumExclusiviteApplication(&mot),
                                EcrireNumExclusiviteApplication(1),
                                LireEnrSession(enr),
                                LireNumSession(&mot),
                                LireNomLecteurSession(texte),
                                LireContexteSession(&bloc),
                                EcrireContexteSession(&bloc),
                                LireTailleContexteSession(&mot),
                                LireNumExclusiviteSession(&mot),
                                LireEnrCanal(enr),
                                LireTypeCanal(&octet),
                                LireIndexCanal(texte),
                                LireNumIndexCanal(&octet),
                                LireProtocoleCanal(&mot),
                                LireHorsServiceCanal(&mot),
                                LireNbSessionsCanal(&mot),
                                LireCaracteristiquesCanal(enr, 1),
                                EcrireCaracteristiquesCanal(enr, 0),
                                LireEnrPAD(enr),
                                LireNumPAD(&octet),
                                LireNumExclusivitePAD(&mot),
                                LireEnrLAD(enr),
                                LireNumLAD(&octet),
                                LireContexteLAD(&bloc),
                                LireTailleContexteLAD(&mot),
                                LireEtatEchangeLAD(&mot),
                                EcrireEtatEchangeLAD(1),
                                LireEnrNom(enr),
                                LireNumAlias(&mot),
                                LireNom(texte)};
    for (uint16_t s : statuts)
        EXPECT_EQ(s, CR_ECHEC);
    EXPECT_EQ(mot, 0xBEEF);
    EXPECT_EQ(octet, 0xAB);
    EXPECT_EQ(bloc, 0xCAFEu);
    EXPECT_STREQ(texte, "intact");
    EXPECT_EQ(enr[0], 0x5A);
}

// A channel holds 30 characteristic bytes, so 31 is refused. The length stored does not bound a
// read: after the write of length 0 the field says 0, yet 30 bytes still come back.
TEST_F(Moteur, CaracteristiquesEtNumeroDIndex)
{
    Canal(1, "300");
    ASSERT_EQ(ChercherCanal(1, "300"), CR_OK);
    uint8_t octets[31];
    EXPECT_EQ(LireCaracteristiquesCanal(octets, 31), CR_ECHEC);
    const uint8_t trente[30] = {'a', 'b', 'c', 0, 'z'};
    ASSERT_EQ(EcrireCaracteristiquesCanal(trente, 30), CR_OK);
    ASSERT_EQ(EcrireCaracteristiquesCanal(nullptr, 0), CR_OK);
    uint8_t lus[30] = {};
    ASSERT_EQ(LireCaracteristiquesCanal(lus, 30), CR_OK);
    EXPECT_EQ(std::memcmp(lus, trente, 30), 0);  // n = 0 leaves the bytes
    EXPECT_EQ(Lire16(etat.CurCanal->enregistrement, EnrCanal::LG_CARACTERISTIQUES), 0);
    struct {
        const char *index;
        // The index text is read as a decimal number and cut to one byte: 300 - 256 = 44. Leading
        // spaces are skipped, reading stops at the first character that is not a digit, and text
        // without digits gives 0.
        uint8_t attendu;
    } cas[] = {{"12", 12}, {"300", 44}, {"abc", 0}, {" 7x", 7}};
    for (auto &c : cas) {
        // Type 9 keeps these channels apart from the first one, which already uses index "300"
        // with type 1.
        Canal(9, c.index);
        ASSERT_EQ(ChercherCanal(9, c.index), CR_OK);
        uint8_t numIndex = 0xFF;
        LireNumIndexCanal(&numIndex);
        EXPECT_EQ(numIndex, c.attendu) << c.index;
    }
}

// Freeing an empty channel tree fails while freeing an empty session tree succeeds; callers that
// test the status depend on this difference. Freeing a tree also frees the context blocks whose
// handles its records hold, hence 2 live blocks, then 0. Session 2 has no block, so a zero handle
// has to be accepted.
TEST_F(Moteur, LiberationEtBlocsDeContexte)
{
    EXPECT_EQ(LibererNoeud(nullptr), CR_ECHEC);
    EXPECT_EQ(LibererArbreCanaux(), CR_ECHEC);
    EXPECT_EQ(LibererArbreSessions(), CR_OK);
    Session("A", "L1", 1);
    Session("A", "L2", 2);
    ASSERT_EQ(ChercherSession(1), CR_OK);
    uint32_t bloc = inst.plateforme().BlocAllouer(BLOC_MOBILE | BLOC_ZERO, 8);
    EcrireContexteSession(&bloc);
    Canal(1, "1");
    Nom(1, "1", 0, 1, "L1");
    ASSERT_EQ(ChercherLecteur("L1"), CR_OK);
    uint32_t blocLAD = inst.plateforme().BlocAllouer(BLOC_MOBILE | BLOC_ZERO, 8);
    EcrireContexteLAD(&blocLAD);
    EXPECT_EQ(inst.plateforme().BlocsVivants(), 2);
    EXPECT_EQ(LibererArbreSessions(), CR_OK);
    EXPECT_EQ(LibererArbreCanaux(), CR_OK);
    EXPECT_EQ(inst.plateforme().BlocsVivants(), 0);
}

// The two searches first fill the six level cursors, so the nulls seen at the end come from the
// restore. The last-node cursors of both trees are not part of what it puts back and keep their
// values. Saving and restoring go in pairs, because the mark is free in between.
TEST_F(Moteur, RestaurerSixCurseursVidesGardeLesDerniers)
{
    Session("A", "L1", 1);
    Canal(1, "1");
    Nom(1, "1", 0, 1, "L1");
    ChercherLecteur("L1");
    ChercherSession(1);
    Noeud *dernierCanaux = etat.CurDernierCanaux, *dernierSessions = etat.CurDernierSessions;
    JeuCurseurs vide{};
    SauverCurseurs(vide);  // releases the mark; the copy is thrown away
    vide = JeuCurseurs{};
    RestaurerCurseurs(vide);  // takes it back
    Noeud *const niveaux[] = {etat.CurApplication, etat.CurSession, etat.CurCanal,
                              etat.CurPAD,         etat.CurLAD,     etat.CurNom};
    for (Noeud *n : niveaux)
        EXPECT_EQ(n, nullptr);
    EXPECT_EQ(etat.CurDernierCanaux, dernierCanaux);
    EXPECT_EQ(etat.CurDernierSessions, dernierSessions);
}

// Numbers are stored low byte first: 0x1234 gives 0x34 then 0x12. The zero checks start after the
// text and its terminator: "NOM" at offset 2 takes 4 bytes, so from 6; "APPLI" takes 6 bytes from
// offset 0.
TEST_F(Moteur, EnregistrementsNeufsAZeroHorsChamps)
{
    Canal(7, "IDX");
    Nom(7, "IDX", 3, 4, "NOM");
    Session("APPLI", "NOM", 0x1234);
    uint8_t enr[90];
    ASSERT_EQ(ChercherLAD(7, "IDX", 3, 4), CR_OK);
    LireEnrLAD(enr);
    EXPECT_EQ(enr[0], 4);
    for (int i = 1; i < EnrLAD::TAILLE; ++i)
        EXPECT_EQ(enr[i], 0) << i;
    LireEnrPAD(enr);
    for (int i = 1; i < EnrPAD::TAILLE; ++i)
        EXPECT_EQ(enr[i], 0) << i;
    ASSERT_EQ(ChercherSession(0x1234), CR_OK);
    LireEnrSession(enr);
    EXPECT_EQ(enr[0], 0x34);
    EXPECT_EQ(enr[1], 0x12);
    EXPECT_STREQ(reinterpret_cast<char *>(enr + 2), "NOM");
    for (int i = 2 + 4; i < EnrSession::TAILLE; ++i)
        EXPECT_EQ(enr[i], 0) << i;
    LireEnrApplication(enr);
    for (int i = 6; i < EnrApplication::TAILLE; ++i)
        EXPECT_EQ(enr[i], 0) << i;
}

// 255 channels of 255 PADs is a long sibling list: the walks must not recurse
// on it. A failed search walks everything.
TEST_F(Moteur, LonguesListesSansDebordement)
{
    for (int c = 1; c <= 255; ++c)
        Canal(static_cast<uint8_t>(c), "1");
    // The PADs go under channel 1, the oldest and so the last of the list, which puts both long
    // lists on the path of the failed search.
    for (int p = 0; p < 255; ++p)
        ASSERT_EQ(CreerPAD(1, "1", static_cast<uint8_t>(p)), CR_OK);
    EXPECT_EQ(ChercherLecteur("ABSENT"), CR_ECHEC);
    // 255 channels and 255 PADs make 510 nodes, each visited once. The depth reads 1 after all of
    // them: it does not grow with the number of siblings.
    EXPECT_EQ(etat.nbVisites, 510);
    EXPECT_EQ(etat.profondeur, 1);
    ASSERT_EQ(NiemeCanal(255), CR_OK);
    uint8_t type = 0;
    LireTypeCanal(&type);
    EXPECT_EQ(type, 1);
}

}  // namespace
}  // namespace mirdo::test
