// The peer's cost of one exchange: pcsc-lite's SCardTransmit of 8 bytes
// through a pcscd started here, whose one reader is our driver that answers
// at once (lecteur_nul.cpp). Run in the same program as the library's
// exchanges (echange.cpp), so that the two are measured on the same machine
// in the same run. pcscd listens on its one fixed socket: when another
// pcscd runs, the benchmark says so and measures nothing.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <winscard.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class DemonPcsc {
public:
    DemonPcsc()
    {
        if (fs::exists("/run/pcscd/pcscd.comm")) {
            erreur = "another pcscd runs (/run/pcscd/pcscd.comm)";
            return;
        }
        repertoire_ = fs::temp_directory_path() / ("mirdo-pcsc-" + std::to_string(getpid()));
        fs::create_directories(repertoire_ / "lecteurs");
        std::ofstream(repertoire_ / "lecteurs" / "banc")
            << "FRIENDLYNAME \"Banc MIRDO\"\nDEVICENAME /dev/null\nLIBPATH " MIRDO_LECTEUR_NUL
               "\nCHANNELID 0\n";
        pid_ = fork();
        if (pid_ == 0) {
            const std::string lecteurs = (repertoire_ / "lecteurs").string();
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(MIRDO_PCSCD, "pcscd", "--foreground", "--config", lecteurs.c_str(), nullptr);
            _exit(127);
        }
        Connecter();
    }
    ~DemonPcsc()
    {
        if (carte_ != 0)
            SCardDisconnect(carte_, SCARD_LEAVE_CARD);
        if (contexte_ != 0)
            SCardReleaseContext(contexte_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignoree;
        if (!repertoire_.empty())
            fs::remove_all(repertoire_, ignoree);
    }
    DemonPcsc(const DemonPcsc &) = delete;
    DemonPcsc &operator=(const DemonPcsc &) = delete;

    bool Pret() const { return carte_ != 0; }
    LONG Transmettre(const BYTE *message, DWORD lgMessage, BYTE *reponse, DWORD *lgReponse) const
    {
        const SCARD_IO_REQUEST *pci = protocole_ == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
        return SCardTransmit(carte_, pci, message, lgMessage, nullptr, reponse, lgReponse);
    }

    std::string erreur;

private:
    // The daemon takes a moment to listen and to see the card: looked at
    // every 10 ms for 10 s.
    void Connecter()
    {
        LONG statut = SCARD_E_NO_SERVICE;
        for (int essai = 0; essai < 1000 && carte_ == 0; ++essai) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (contexte_ == 0 &&
                (statut = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr,
                                                &contexte_)) != SCARD_S_SUCCESS) {
                contexte_ = 0;
                continue;
            }
            statut = SCardConnect(contexte_, "Banc MIRDO 00 00", SCARD_SHARE_SHARED,
                                  SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &carte_, &protocole_);
            if (statut != SCARD_S_SUCCESS)
                carte_ = 0;
        }
        if (carte_ == 0)
            erreur = std::string("pcscd gave no card: ") + pcsc_stringify_error(statut);
    }

    fs::path repertoire_;
    pid_t pid_ = -1;
    SCARDCONTEXT contexte_ = 0;
    SCARDHANDLE carte_ = 0;
    DWORD protocole_ = 0;
};

void BM_PcscTransmit(benchmark::State &state)
{
    DemonPcsc demon;
    if (!demon.Pret()) {
        state.SkipWithError(demon.erreur.c_str());
        return;
    }
    BYTE message[8] = {'M', 'E', 'S', 'S', 'A', 'G', 'E', 0};
    BYTE reponse[16];
    for (auto _ : state) {
        DWORD lgReponse = sizeof reponse;
        if (demon.Transmettre(message, sizeof message, reponse, &lgReponse) != SCARD_S_SUCCESS) {
            state.SkipWithError("transmit failed");
            break;
        }
        benchmark::DoNotOptimize(reponse);
    }
}
BENCHMARK(BM_PcscTransmit);

}  // namespace
