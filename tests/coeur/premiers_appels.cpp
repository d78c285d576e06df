// Sixteen threads make their first calls at once, one of them InitMirdo,
// with the real trace timer running: the channel filter and the trace file
// name are written under the init lock (the name under the busy mark too),
// so the native-tsan build reports no race and no call sees a torn state.
// Which of InitMirdo and a lazy start runs the chain first is the threads'
// race; each outcome is checked whole.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "frame/etat.h"
#include "installation.h"
#include "mirdo.h"

namespace mirdo::test {
namespace {

TEST(PremiersAppels, SeizeFilsDontUnInitMirdo)
{
    for (int tour = 0; tour < 5; ++tour) {
        Installation inst;
        inst.PiloteTest();
        inst.plateforme().timerReel = true;
        inst.EcrireConfig(ConfigSimple(
            {"LECT1", "LECT2"}, "[TRACE]\nFreqEnreg=1\n[DIR]\nDirExe=" + inst.Repertoire() + "\n"));
        ASSERT_TRUE(inst.Charger());
        constexpr int NB_FILS = 16;
        std::atomic<int> prets{0};
        std::atomic<bool> partez{false};
        std::vector<uint16_t> statuts(NB_FILS, 0xFFFF);
        std::vector<std::thread> fils;
        for (int i = 0; i < NB_FILS; ++i) {
            fils.emplace_back([&, i] {
                ++prets;
                while (!partez.load())
                    std::this_thread::yield();
                if (i == 0) {
                    statuts[i] = InitMirdo(1, 1);
                    return;
                }
                char version[4];
                uint16_t nombre = 4;
                uint8_t table[32];
                uint16_t num = 0;
                uint8_t lad = 0;
                statuts[i] = i % 2 == 0 ? LireVersion(version, &nombre, table)
                                        : OuvrirSession(("A" + std::to_string(i)).c_str(), "LECT1",
                                                        &num, &lad);
            });
        }
        while (prets.load() < NB_FILS)
            std::this_thread::yield();
        partez = true;
        for (std::thread &f : fils)
            f.join();
        // InitMirdo first: every call succeeds. A lazy start first: by the
        // rules, InitMirdo's second run of the chain answers 0x0001 and
        // latches it; the calls that ran before it succeeded. Either way the
        // filter and the name are InitMirdo's.
        if (statuts[0] == CR_OK) {
            for (int i = 1; i < NB_FILS; ++i)
                EXPECT_EQ(statuts[i], CR_OK) << tour << " " << i;
            EXPECT_EQ(etat.statutInit.load(), CR_OK);
        } else {
            EXPECT_EQ(statuts[0], CR_ECHEC) << tour;
            EXPECT_EQ(etat.statutInit.load(), CR_ECHEC);
            for (int i = 1; i < NB_FILS; ++i)
                EXPECT_TRUE(statuts[i] == CR_OK || statuts[i] == CR_ECHEC) << tour << " " << i;
        }
        EXPECT_STREQ(etat.nomFichierTrace, "mirdo101.trc");
        EXPECT_EQ(etat.indexCanalInstance, 1);
        inst.Decharger();
    }
}

}  // namespace
}  // namespace mirdo::test
