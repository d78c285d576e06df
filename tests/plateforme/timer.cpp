// The one-second trace timer: natively a thread of the layer's own calls the
// callback; on Windows the ticks come as the starting thread dispatches its
// messages.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/platform.h"

namespace {

using mirdo::PlateformeSysteme;

std::mutex verrou;
std::condition_variable tic;
int ticks = 0;

void Compter()
{
    {
        std::lock_guard<std::mutex> garde(verrou);
        ++ticks;
    }
    tic.notify_all();
}

// Waits for two ticks, at most 30 seconds: a generous bound, not a measure.
bool AttendreDeuxTicks()
{
#ifdef _WIN32
    const auto Ticks = [] {
        std::lock_guard<std::mutex> garde(verrou);
        return ticks;
    };
    // The bound is a timer too, without callback: its WM_TIMER comes back
    // from GetMessage with its own id.
    const UINT_PTR limite = SetTimer(nullptr, 0, 30000, nullptr);
    MSG message;
    while (Ticks() < 2 && GetMessage(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.wParam == limite)
            break;
        DispatchMessage(&message);
    }
    KillTimer(nullptr, limite);
    return Ticks() >= 2;
#else
    std::unique_lock<std::mutex> attente(verrou);
    return tic.wait_for(attente, std::chrono::seconds(30), [] { return ticks >= 2; });
#endif
}

TEST(PlateformeTimer, AppelleLeRappelJusquALArret)
{
    mirdo::Plateforme &p = PlateformeSysteme();
    {
        std::lock_guard<std::mutex> garde(verrou);
        ticks = 0;
    }
    const uint32_t id = p.DemarrerTimer(Compter);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(AttendreDeuxTicks());
    EXPECT_TRUE(p.ArreterTimer(id));
    EXPECT_FALSE(p.ArreterTimer(id));
}

TEST(PlateformeTimer, DeuxTimersDistincts)
{
    mirdo::Plateforme &p = PlateformeSysteme();
    const uint32_t premier = p.DemarrerTimer(Compter);
    const uint32_t second = p.DemarrerTimer(Compter);
    EXPECT_NE(premier, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(premier, second);
    EXPECT_TRUE(p.ArreterTimer(second));
    EXPECT_TRUE(p.ArreterTimer(premier));
}

TEST(PlateformeTimer, IdentifiantInconnu)
{
    EXPECT_FALSE(PlateformeSysteme().ArreterTimer(0));
}

}  // namespace

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[maybe_unused]] void Rien() {}

// The child of a fork has none of the parent's timer threads: it forgets
// them, so that stopping them or releasing the layer neither waits for ever
// nor touches the parent's. The parent's timer runs on.
TEST(PlateformeTimer, UnEnfantDeForkOublieLesTimersDuParent)
{
    {
        std::lock_guard<std::mutex> garde(verrou);
        ticks = 0;
    }
    const uint32_t id = PlateformeSysteme().DemarrerTimer(Compter);
    ASSERT_NE(id, 0u);
    // Forked once the timer's thread has ticked, so that its start-up (the
    // runtime's locks it takes while a thread starts) is over: a child can
    // only use what no other thread held at the fork.
    {
        std::unique_lock<std::mutex> garde(verrou);
        ASSERT_TRUE(tic.wait_for(garde, std::chrono::seconds(30), [] { return ticks >= 1; }));
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const bool arrete = PlateformeSysteme().ArreterTimer(id);
        mirdo::LibererRessourcesSysteme();
#if defined(__SANITIZE_THREAD__)
        // ThreadSanitizer cannot follow a thread started in the child of a
        // multi-threaded process: the child's own timer is left untried.
        const bool autreArrete = true;
#else
        const uint32_t autre = PlateformeSysteme().DemarrerTimer(Rien);
        const bool autreArrete = autre != 0 && PlateformeSysteme().ArreterTimer(autre);
#endif
        _exit(!arrete && autreArrete ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int statut = 0;
    ASSERT_EQ(waitpid(pid, &statut, 0), pid);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    EXPECT_TRUE(PlateformeSysteme().ArreterTimer(id));
}

}  // namespace
#endif
