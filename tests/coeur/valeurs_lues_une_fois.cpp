// What a call reads of the caller's memory, it reads once: a size the caller
// changes while its call waits for the busy mark, or a name it changes while
// the call is in a driver, changes nothing of what the call does. The mark is
// held by an OuvrirSession whose ProConnect waits at the recording driver's
// gate; the call under test has probed its areas (the probe's hook says so)
// and waits for the mark while the test changes the caller's value.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mirdo.h"
#include "page_gardee.h"
#include "services_essai.h"

namespace mirdo::test {
namespace {

// An event given once and waited for, with a bound.
class Signal {
public:
    void Donner()
    {
        {
            std::lock_guard<std::mutex> garde(verrou_);
            donne_ = true;
        }
        changement_.notify_all();
    }
    bool Attendre()
    {
        std::unique_lock<std::mutex> garde(verrou_);
        return changement_.wait_for(garde, std::chrono::seconds(10), [this] { return donne_; });
    }
    void Rearmer()
    {
        std::lock_guard<std::mutex> garde(verrou_);
        donne_ = false;
    }

private:
    std::mutex verrou_;
    std::condition_variable changement_;
    bool donne_ = false;
};

// Threads joined at the end of a case even when an assertion returns early,
// with the driver's gates opened first so that none stays held.
class Fils {
public:
    explicit Fils(PiloteTestControle &pilote) : pilote_(pilote) {}
    ~Fils()
    {
        pilote_.OuvrirPorte("ProConnect");
        Joindre();
    }
    void Lancer(std::function<void()> corps) { fils_.emplace_back(std::move(corps)); }
    void Joindre()
    {
        for (std::thread &f : fils_) {
            if (f.joinable())
                f.join();
        }
    }

private:
    PiloteTestControle &pilote_;
    std::vector<std::thread> fils_;
};

// Read-only areas: constants, in the program's read-only data.
const char MESSAGE_LECTURE_SEULE[16] = "messages";
const char ZONE_LECTURE_SEULE[256] = "constante";

// The caller's memory of one case.
struct Appelant {
    char message[8] = "MESSAGE";
    char reponse[32] = {};
    uint32_t lgMessage = 0, lgReponse = 0;
    uint16_t taille = 0, rang = 1;
    char dix[11] = "0123456789";
    PageGardee page{4};
    char *quatreOctets = page.TexteEnFin("WXYZ");
    char *lectureSeule = const_cast<char *>(ZONE_LECTURE_SEULE);
    char *messageLectureSeule = const_cast<char *>(MESSAGE_LECTURE_SEULE);
};

class ValeursLuesUneFois : public ServicesEssai {
public:
    void SetUp() override
    {
        ServicesEssai::SetUp();
        Demarrer();
        ASSERT_EQ(Ouvrir("A", "LECT1", &a), CR_OK);
        ASSERT_EQ(Debut(std::to_string(a) + ":3"), CR_OK);
        inst.plateforme().apresSonde = [this] { sondee.Donner(); };
    }
    void TearDown() override
    {
        inst.plateforme().apresSonde = nullptr;
        ServicesEssai::TearDown();
    }

    // Runs `appel` on a thread while another holds the busy mark in
    // ProConnect; once `appel` has probed, `changer` runs, then the mark is
    // released. Answers the status of `appel`.
    uint16_t PendantLAttente(const std::function<uint16_t()> &appel,
                             const std::function<void()> &changer)
    {
        uint16_t statut = 0xFFFF, statutZ = 0xFFFF, z = 0;
        sondee.Rearmer();
        EXPECT_TRUE(pilote->FermerPorte("ProConnect"));
        {
            Fils fils(*pilote);
            // The first session of channel 2 connects it, with the mark held.
            fils.Lancer([&] { statutZ = Ouvrir("Z", "AUTRE", &z); });
            EXPECT_TRUE(pilote->AttendreAppels("ProConnect", 1));
            fils.Lancer([&] { statut = appel(); });
            EXPECT_TRUE(sondee.Attendre());
            changer();
            pilote->OuvrirPorte("ProConnect");
        }
        EXPECT_EQ(statutZ, CR_OK);
        return statut;
    }

    // The last exchange the driver received: its length and response size.
    std::vector<uint32_t> DernierEchange()
    {
        std::vector<AppelPilote> journal = pilote->Journal();
        for (auto i = journal.rbegin(); i != journal.rend(); ++i) {
            if (i->pointEntree == "ProExchange")
                return {i->arguments.at(4), i->arguments.at(5)};
        }
        return {};
    }

    std::string ContexteDeSession()
    {
        char zone[64] = {};
        uint16_t taille = sizeof zone;
        if (LitContexte(1, a, zone, &taille) != CR_OK)
            return "?";
        return std::string(zone, taille);
    }

    uint16_t a = 0;
    Signal sondee;
};

// One case: the caller's values before the call, the call, the caller's
// change while it waits, and what the unchanged values give.
struct Cas {
    const char *nom;
    void (*preparer)(Appelant &, uint16_t session);
    uint16_t (*appeler)(Appelant &, uint16_t session);
    void (*changer)(Appelant &);
    uint16_t statut;
    void (*verifier)(Appelant &, ValeursLuesUneFois &);
};

const Cas CAS[] = {
    {"EchangeReponseEnLectureSeule",  // the driver gets a response size of 0
     [](Appelant &c, uint16_t) { c.lgMessage = 7, c.lgReponse = 0; },
     [](Appelant &c, uint16_t s) {
         return Echange(s, 0, c.message, &c.lgMessage, c.lectureSeule, &c.lgReponse);
     },
     [](Appelant &c) { c.lgReponse = 16; }, CR_OK,
     [](Appelant &c, ValeursLuesUneFois &f) {
         EXPECT_EQ(f.DernierEchange(), (std::vector<uint32_t>{7, 0}));
         EXPECT_EQ(c.lgReponse, 0u);  // what the driver wrote
     }},
    {"EchangeMessageEnLectureSeule",  // the driver gets 0 bytes
     [](Appelant &c, uint16_t) { c.lgMessage = 0, c.lgReponse = sizeof c.reponse; },
     [](Appelant &c, uint16_t s) {
         return Echange(s, 0, c.messageLectureSeule, &c.lgMessage, c.reponse, &c.lgReponse);
     },
     [](Appelant &c) { c.lgMessage = 8; }, CR_OK,
     [](Appelant &c, ValeursLuesUneFois &f) {
         EXPECT_EQ(f.DernierEchange(), (std::vector<uint32_t>{0, sizeof c.reponse}));
         EXPECT_EQ(c.lgReponse, 0u);
     }},
    {"EcritContexteDixPuisZero",  // the 10 bytes are stored
     [](Appelant &c, uint16_t) { c.taille = 10; },
     [](Appelant &c, uint16_t s) { return EcritContexte(1, s, c.dix, &c.taille); },
     [](Appelant &c) { c.taille = 0; }, CR_OK,
     [](Appelant &, ValeursLuesUneFois &f) { EXPECT_EQ(f.ContexteDeSession(), "0123456789"); }},
    {"EcritContexteQuatreOctetsPuisQuatreMille",  // 4 bytes stored, none read past them
     [](Appelant &c, uint16_t) { c.taille = 4; },
     [](Appelant &c, uint16_t s) { return EcritContexte(1, s, c.quatreOctets, &c.taille); },
     [](Appelant &c) { c.taille = 4000; }, CR_OK,
     [](Appelant &, ValeursLuesUneFois &f) { EXPECT_EQ(f.ContexteDeSession(), "WXYZ"); }},
    {"LitContexteEnLectureSeule",  // too small for the 10 bytes stored: nothing copied
     [](Appelant &c, uint16_t s) {
         uint16_t n = 10;
         ASSERT_EQ(EcritContexte(1, s, c.dix, &n), CR_OK);
         c.taille = 0;
     },
     [](Appelant &c, uint16_t s) { return LitContexte(1, s, c.lectureSeule, &c.taille); },
     [](Appelant &c) { c.taille = 10; }, CR_TAILLE,
     [](Appelant &c, ValeursLuesUneFois &) { EXPECT_EQ(c.taille, 10); }},
    {"DumpEnLectureSeule",  // the first record (60 bytes) does not fit: nothing copied
     [](Appelant &c, uint16_t) { c.taille = 0, c.rang = 1; },
     [](Appelant &c, uint16_t s) { return usDump(1, s, &c.rang, &c.taille, c.lectureSeule); },
     [](Appelant &c) { c.taille = 200; }, CR_TAILLE,
     [](Appelant &c, ValeursLuesUneFois &) {
         EXPECT_EQ(c.taille, 60);
         EXPECT_EQ(c.rang, 2);
     }},
};

class TailleChangee : public ValeursLuesUneFois, public ::testing::WithParamInterface<Cas> {};

// A size the caller changes while its call waits for the busy mark: the call
// answers what the size it was made with gives.
TEST_P(TailleChangee, PendantLAttenteDeLaMarque)
{
    const Cas &c = GetParam();
    Appelant appelant;
    ASSERT_NE(appelant.quatreOctets, nullptr);
    c.preparer(appelant, a);
    EXPECT_EQ(PendantLAttente([&] { return c.appeler(appelant, a); }, [&] { c.changer(appelant); }),
              c.statut);
    c.verifier(appelant, *this);
    EXPECT_STREQ(ZONE_LECTURE_SEULE, "constante");
    EXPECT_STREQ(MESSAGE_LECTURE_SEULE, "messages");
}

INSTANTIATE_TEST_SUITE_P(SixCas, TailleChangee, ::testing::ValuesIn(CAS),
                         [](const ::testing::TestParamInfo<Cas> &cas) {
                             return std::string(cas.param.nom);
                         });

// A position the caller changes while usDump waits: the record at the
// position the call was made with.
TEST_F(ValeursLuesUneFois, UnePositionChangeePendantLAttente)
{
    uint8_t zone[128] = {};
    uint16_t rang = 2, taille = sizeof zone;
    EXPECT_EQ(
        PendantLAttente([&] { return usDump(1, a, &rang, &taille, zone); }, [&] { rang = 0; }),
        CR_OK);
    // Position 2: the session of Z, opened meanwhile (the newest application
    // comes first), on AUTRE.
    EXPECT_EQ(taille, 64);
    EXPECT_EQ(rang, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(zone + 2)), "AUTRE");
}

// A name the caller changes while OuvrirSession is in ProConnect: the
// session is opened under the name the checks measured, and the store's
// record holds no more than it.
TEST_F(ValeursLuesUneFois, UnNomChangePendantLaConnexion)
{
    char nom[64] = "NOM";
    ASSERT_TRUE(pilote->FermerPorte("ProConnect"));
    uint16_t statut = 0xFFFF, z = 0;
    {
        Fils fils(*pilote);
        fils.Lancer([&] {
            uint8_t lad = 0;
            statut = OuvrirSession(nom, "AUTRE", &z, &lad);
        });
        ASSERT_TRUE(pilote->AttendreAppels("ProConnect", 1));
        std::memset(nom, 'X', 40);
        pilote->OuvrirPorte("ProConnect");
    }
    ASSERT_EQ(statut, CR_OK);
    std::strcpy(nom, "NOM");
    uint8_t lad = 0;
    uint16_t autre = 0;
    EXPECT_EQ(OuvrirSession(nom, "AUTRE", &autre, &lad), CR_SESSION_DEJA_OUVERTE);
    // Position 1 of the sessions tree: the newest application, "NOM".
    uint8_t zone[64] = {};
    uint16_t rang = 1, taille = sizeof zone;
    ASSERT_EQ(usDump(1, a, &rang, &taille, zone), CR_OK);
    ASSERT_EQ(taille, 60);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(zone)), "NOM");
    EXPECT_EQ(std::string(reinterpret_cast<char *>(zone), 17),
              std::string("NOM") + std::string(14, '\0'));
}

}  // namespace
}  // namespace mirdo::test
