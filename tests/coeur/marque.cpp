// The busy mark as an instance: one section at a time under stress, waiters
// served in their queue's order, a sleeper that finds its turn without a
// wake-up, the waits that give up, and what a waiter costs while a section
// holds the mark for a long time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/etat.h"
#include "frame/marque.h"
#include "installation.h"
#include "temps_fil.h"

namespace mirdo::test {
namespace {

using Horloge = std::chrono::steady_clock;

// Until `n` threads sleep in the mark's queue: what the tests wait for
// before they act on the waiters.
void AttendreFile(const MarqueOccupe &m, uint32_t n)
{
    while (m.AttentesEnFile() != n)
        std::this_thread::yield();
}

// A waiter's cost: processor time over the time it waited.
struct Cout {
    double processeur = 0;
    double mur = 0;
    double Rapport() const { return mur > 0 ? processeur / mur : 1; }
};

template <typename Prise>
Cout Mesurer(Prise prendre)
{
    const double avant = TempsProcesseurFil();
    const Horloge::time_point debut = Horloge::now();
    prendre();
    Cout c;
    c.mur = std::chrono::duration<double>(Horloge::now() - debut).count();
    c.processeur = TempsProcesseurFil() - avant;
    return c;
}

// How long the holder keeps the mark in the cost tests: the scenario's
// length (a driver busy on its line), never a synchronisation.
constexpr auto LONGUE_TENUE = std::chrono::milliseconds(400);
// A waiter that spun for the whole hold would show about 1.
constexpr double RAPPORT_MAX = 0.1;

TEST(Marque, UneSeuleSectionALaFoisSousCharge)
{
    MarqueOccupe m;
    constexpr int FILS = 8, TOURS = 4000;
    std::atomic<int> dedans{0}, chevauchements{0};
    long compteur = 0;  // plain: the mark alone orders its writes
    std::vector<std::thread> fils;
    for (int f = 0; f < FILS; ++f)
        fils.emplace_back([&, f] {
            for (int i = 0; i < TOURS; ++i) {
                switch ((f + i) % 3) {
                case 0: m.Prendre(); break;
                case 1: ASSERT_TRUE(m.PrendreAuPlus(600000)); break;
                default: ASSERT_TRUE(m.PrendreSaufArret()); break;
                }
                if (dedans.fetch_add(1) != 0)
                    ++chevauchements;
                EXPECT_TRUE(m.TenueParCeFil());
                ++compteur;
                dedans.fetch_sub(1);
                m.Rendre();
            }
        });
    for (std::thread &t : fils)
        t.join();
    EXPECT_EQ(chevauchements.load(), 0);
    EXPECT_EQ(compteur, static_cast<long>(FILS) * TOURS);
    EXPECT_TRUE(m.Neuve());
}

// Four waiters queued one after the other while the mark is held, and a
// caller that keeps taking it as fast as it can: the waiters get it in
// their queue's order (a woken waiter that loses keeps its place, and one
// kept too long is handed the mark), and none is starved.
TEST(Marque, LesAttentesPassentDansLOrdreDeLaFile)
{
    Installation inst;
    MarqueOccupe m;
    m.Prendre();
    std::mutex verrou;
    std::vector<int> ordre;
    std::vector<std::thread> attentes;
    for (int w = 1; w <= 4; ++w) {
        attentes.emplace_back([&, w] {
            m.Prendre();
            {
                std::lock_guard<std::mutex> v(verrou);
                ordre.push_back(w);
            }
            m.Rendre();
        });
        AttendreFile(m, static_cast<uint32_t>(w));
    }
    std::atomic<bool> fin{false};
    std::thread coureur([&] {
        while (!fin.load()) {
            m.Prendre();
            m.Rendre();
        }
    });
    AttendreFile(m, 5);
    m.Rendre();
    for (std::thread &t : attentes)
        t.join();
    fin.store(true);
    coureur.join();
    EXPECT_EQ(ordre, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(m.Neuve());
}

// With every wake-up lost, a released mark still reaches its sleeper: it
// looks again by itself, and never sleeps longer than the 50 ms the entry
// guard allows between looks.
TEST(Marque, SansReveilLAttenteRegardeToutesLes50ms)
{
    Installation inst;
    inst.plateforme().reveilsPerdus = true;
    MarqueOccupe m;
    m.Prendre();
    std::thread attente([&] {
        m.Prendre();
        m.Rendre();
    });
    AttendreFile(m, 1);
    while (inst.plateforme().SommeilsMarque() == 0)  // queued is not yet asleep
        std::this_thread::yield();
    m.Rendre();
    attente.join();
    EXPECT_LE(inst.plateforme().PlusLongSommeilMs(), ATTENTE_MARQUE_MS);
    EXPECT_TRUE(m.Neuve());
}

// The waits of the unload: one bounded by a delay, one that gives up at the
// shutdown signal (now and for every later wait), while a plain wait goes
// on and gets the mark when it is released.
TEST(Marque, LesAttentesDeLArretAbandonnent)
{
    Installation inst;
    MarqueOccupe m;
    m.Prendre();
    bool bornee = true;
    std::thread auPlus([&] { bornee = m.PrendreAuPlus(120); });
    auPlus.join();
    EXPECT_FALSE(bornee);
    EXPECT_LE(inst.plateforme().PlusLongSommeilMs(), ATTENTE_MARQUE_MS);

    bool saufArret = true, simple = false;
    std::thread attenteArret([&] { saufArret = m.PrendreSaufArret(); });
    AttendreFile(m, 1);
    std::thread attenteSimple([&] {
        m.Prendre();
        simple = true;
        m.Rendre();
    });
    AttendreFile(m, 2);
    m.SignalerArret();
    attenteArret.join();
    EXPECT_FALSE(saufArret);
    EXPECT_FALSE(m.PrendreSaufArret());
    EXPECT_EQ(m.AttentesEnFile(), 1u);
    EXPECT_TRUE(m.Tenue());
    m.Rendre();
    attenteSimple.join();
    EXPECT_TRUE(simple);
    EXPECT_TRUE(m.ArretSignale());
}

// A section that holds the mark for a long time (a driver doing I/O in
// ProConnect): its waiters sleep instead of spinning.
TEST(Marque, UneLongueTenueNeCoutePresqueRienAuxAttentes)
{
    MarqueOccupe m;
    m.Prendre();
    Cout couts[2];
    std::vector<std::thread> attentes;
    for (Cout &c : couts)
        attentes.emplace_back([&m, &c] {
            c = Mesurer([&m] { m.Prendre(); });
            m.Rendre();
        });
    AttendreFile(m, 2);
    std::this_thread::sleep_for(LONGUE_TENUE);
    m.Rendre();
    for (std::thread &t : attentes)
        t.join();
    for (const Cout &c : couts) {
        EXPECT_GE(c.mur, 0.9 * std::chrono::duration<double>(LONGUE_TENUE).count());
        EXPECT_LT(c.Rapport(), RAPPORT_MAX) << c.processeur << " s of " << c.mur << " s";
    }
}

// After the unload the library keeps its mark for good: a late caller (a
// thread still running when the library goes away) waits at almost no cost.
TEST(Marque, UnAppelTardifApresLeDechargementNeTournePas)
{
    Installation inst;
    inst.EcrireConfig(ConfigSimple({"LECT1"}));
    ASSERT_TRUE(inst.Charger());
    inst.Decharger();
    ASSERT_TRUE(MarqueTenue());
    bool prise = true;
    Cout c;
    std::thread tardif([&] { c = Mesurer([&] { prise = AttendreLibreAuPlus(400); }); });
    tardif.join();
    EXPECT_FALSE(prise);
    EXPECT_LT(c.Rapport(), RAPPORT_MAX) << c.processeur << " s of " << c.mur << " s";
}

}  // namespace
}  // namespace mirdo::test
