// A client that exits with sessions open: the library's shutdown runs before
// the exit handlers that would destroy the drivers' state, once, and the
// process exits normally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bibliotheque_client.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace mirdo::test {
namespace {

// Runs a program of the build's bin folder with one argument and answers
// its exit code (-1 when it could not be run or did not exit by itself).
int Lancer(const std::string &programme, const std::string &argument, const char *mode = nullptr)
{
#ifdef _WIN32
    (void)mode;
    std::string ligne = "\"" + programme + "\" \"" + argument + "\"";
    STARTUPINFOA demarrage{};
    demarrage.cb = sizeof demarrage;
    PROCESS_INFORMATION processus{};
    if (!CreateProcessA(programme.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &demarrage, &processus))
        return -1;
    WaitForSingleObject(processus.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(processus.hProcess, &code);
    CloseHandle(processus.hThread);
    CloseHandle(processus.hProcess);
    return static_cast<int>(code);
#else
    const pid_t pid = fork();
    if (pid == 0) {
        execl(programme.c_str(), programme.c_str(), argument.c_str(), mode,
              static_cast<char *>(nullptr));
        _exit(127);
    }
    int statut = 0;
    if (pid < 0 || waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut))
        return -1;
    return WEXITSTATUS(statut);
#endif
}

class ClientSortie : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string pilote = rep.InstallerPilote("pilote_simule");
        rep.Ecrire("mirdo.ini",
                   "[CONFIG]\nNbCanaux=1\n[Canal1]\nTcanal=1\nIndex=1\nProtocole=3\nNbPAD=1\n"
                   "[Canal1.PAD1]\nPAD=0\nNbLAD=1\n[Canal1.PAD1.LAD1]\nLAD=5\nNomLAD=LECT1\n"
                   "[Protocole3]\nNomLib=" +
                       pilote + "\n[TRACE]\nFreqEnreg=1\n[DIR]\nDirExe=" + rep.Chemin() + "\n");
    }
    void TearDown() override
    {
        std::error_code ignore;
        std::filesystem::remove(trace, ignore);
    }
    RepertoireClient rep;
    const std::string programme = RepertoireExecutable() + "/" + MIRDO_CLIENT_SORTIE;
    const std::string trace = rep.Chemin() + "mirdo.trc";
};

TEST_F(ClientSortie, RetourDeMainAvecDesSessionsOuvertes)
{
    // Three runs: the exit must be clean every time, not by luck of timing.
    for (int essai = 0; essai < 3; ++essai) {
        EXPECT_EQ(Lancer(programme, trace), 0);
#ifndef _WIN32
        // The shutdown ran whole: it deletes the trace only when every step
        // succeeded.
        EXPECT_FALSE(std::filesystem::exists(trace));
#endif
    }
}

#ifndef _WIN32
// A child forked with the sessions open and the trace timer running returns
// from main: it neither hangs on the parent's timer nor aborts, and leaves
// the parent's trace file; the parent then exits as cleanly.
TEST_F(ClientSortie, EnfantDeForkQuiRetourneDeMain)
{
    EXPECT_EQ(Lancer(programme, trace, "fork"), 0);
    EXPECT_FALSE(std::filesystem::exists(trace));
}
#endif

}  // namespace
}  // namespace mirdo::test
