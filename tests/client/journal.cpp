// The call journal of the real library, named by MIRDO_JOURNAL when it is
// loaded: many threads on several readers (and, on Linux, a second process)
// share one file; every call of the ten has its line, whole; after a driver
// failure the line carries the driver's status name and reason, from the
// shipped simulated driver, from a driver written from the guide alone,
// and none from a driver without the optional entry points.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bibliotheque_client.h"
#include "mirdo_statuts.h"
#include "pilote_test_controle.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace mirdo::test {
namespace {

constexpr int NB_FILS = 6;
constexpr int NB_TOURS = 25;

void FixerJournal(const char *chemin)
{
#ifdef _WIN32
    SetEnvironmentVariableA("MIRDO_JOURNAL", chemin);
#else
    if (chemin == nullptr)
        unsetenv("MIRDO_JOURNAL");
    else
        setenv("MIRDO_JOURNAL", chemin, 1);
#endif
}

// Channel 1 on the simulated driver, a LAD per thread (L1 to L6) and one
// for the child process (L7), refusing messages that start with F; channel 2
// on the guide's driver (TIERS); channel 3 on the test driver, which gives
// no reasons (TEST); channel 4 on the simulated driver with a text it
// refuses (FAUX).
std::string Configuration(const std::string &simule, const std::string &tiers,
                          const std::string &essai)
{
    std::string ini =
        "[CONFIG]\nNbCanaux=4\n"
        "[Canal1]\nTcanal=1\nIndex=1\nProtocole=1\nNbPAD=1\n"
        "Caracteristiques=MODE=ECHO REF=0x46\n[Canal1.PAD1]\nPAD=0\nNbLAD=7\n";
    for (int i = 1; i <= 7; ++i)
        ini += "[Canal1.PAD1.LAD" + std::to_string(i) + "]\nLAD=" + std::to_string(i) +
               "\nNomLAD=L" + std::to_string(i) + "\n";
    const char *autres[][3] = {{"2", "2", "TIERS"}, {"3", "3", "TEST"}, {"4", "1", "FAUX"}};
    for (const auto &a : autres)
        ini += std::string("[Canal") + a[0] + "]\nTcanal=" + a[0] + "\nIndex=" + a[0] +
               "\nProtocole=" + a[1] +
               "\nNbPAD=1\nCaracteristiques=" + (a[0][0] == '4' ? "MODE=FAST" : "OUI") +
               "\n[Canal" + a[0] + ".PAD1]\nPAD=0\nNbLAD=1\n[Canal" + a[0] +
               ".PAD1.LAD1]\nLAD=1\nNomLAD=" + a[2] + "\n";
    return ini + "[Protocole1]\nNomLib=" + simule + "\n[Protocole2]\nNomLib=" + tiers +
           "\n[Protocole3]\nNomLib=" + essai + "\n";
}

// Every call of the ten but InitMirdo (a second run latches CR_ECHEC for
// good), `tours` times over, on the reader Ln, as application An.
void Travailler(const AppelsMirdo &lib, int n, int tours)
{
    const std::string application = "A" + std::to_string(n), lecteur = "L" + std::to_string(n);
    for (int t = 0; t < tours; ++t) {
        uint16_t session = 0, exclusivite = 0;
        uint8_t lad = 0;
        lib.ouvrirSession(application.c_str(), lecteur.c_str(), &session, &lad);
        const std::string liste = std::to_string(session) + ":3";
        char appli[17], nom[9];
        lib.debutExclusivite(liste.c_str(), appli, nom, &exclusivite);
        char message[] = "bonjour", reponse[16];
        uint32_t lgMessage = 7, lgReponse = sizeof reponse;
        lib.echange(session, 0, message, &lgMessage, reponse, &lgReponse);
        char contexte[4] = "abc";
        uint16_t taille = 3;
        lib.ecritContexte(1, session, contexte, &taille);
        taille = sizeof contexte;
        lib.litContexte(1, session, contexte, &taille);
        uint8_t zone[128];
        uint16_t rang = 1, tailleZone = sizeof zone;
        lib.dump(1, session, &rang, &tailleZone, zone);
        char version[4];
        uint16_t nombre = 4;
        uint8_t table[4 * 8];
        lib.lireVersion(version, &nombre, table);
        lib.finExclusivite(exclusivite);
        uint16_t ex = 0;
        lib.fermerSession(session, &ex);
    }
}

std::vector<std::string> Lignes(const std::string &chemin)
{
    std::ifstream fichier(chemin, std::ios::binary);
    std::vector<std::string> lignes;
    for (std::string ligne; std::getline(fichier, ligne);)
        lignes.push_back(ligne);
    return lignes;
}

// One session and exclusivity on `lecteur`, one message, everything given
// back; answers the exchange's status.
uint16_t EchangerSur(const AppelsMirdo &lib, const char *lecteur, const char *texte)
{
    uint16_t session = 0, exclusivite = 0, ex = 0;
    uint8_t lad = 0;
    if (lib.ouvrirSession("MAIN", lecteur, &session, &lad) != CR_OK)
        return 0xFFFF;
    const std::string liste = std::to_string(session) + ":3";
    char appli[17], nom[9], message[16], reponse[16];
    lib.debutExclusivite(liste.c_str(), appli, nom, &exclusivite);
    std::snprintf(message, sizeof message, "%s", texte);
    uint32_t lgMessage = static_cast<uint32_t>(std::strlen(texte)), lgReponse = sizeof reponse;
    const uint16_t statut = lib.echange(session, 0, message, &lgMessage, reponse, &lgReponse);
    lib.finExclusivite(exclusivite);
    lib.fermerSession(session, &ex);
    return statut;
}

bool Contient(const std::vector<std::string> &lignes, const std::string &fragment)
{
    for (const std::string &l : lignes)
        if (l.find(fragment) != std::string::npos)
            return true;
    return false;
}

class Journal : public ::testing::Test {
protected:
    void SetUp() override
    {
        chemin = rep.Chemin() + "appels.log";
        std::filesystem::remove(chemin);
        const std::string simule = rep.InstallerPilote("pilote_simule");
        const std::string tiers = rep.InstallerPilote("pilote_tiers");
        essai = rep.InstallerPilote("pilote_test");
        rep.Ecrire("mirdo.ini", Configuration(simule, tiers, essai));
    }
    void TearDown() override
    {
        FixerJournal(nullptr);
        std::error_code ignore;
        std::filesystem::remove(chemin, ignore);
    }
    RepertoireClient rep;
    std::string chemin;
    std::string essai;  // the test driver's file
};

TEST_F(Journal, ChaqueAppelASaLigneEntiereDeTousLesFilsEtProcessus)
{
    FixerJournal(chemin.c_str());
    BibliothequeClient lib;
    ASSERT_TRUE(lib.Charger());
    ASSERT_EQ(lib->initMirdo(0, 0), CR_OK);
#ifndef _WIN32
    // A second process appends to the same file while the threads do.
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        Travailler(*lib, 7, NB_TOURS);
        _exit(0);
    }
#endif
    std::vector<std::thread> fils;
    for (int n = 1; n <= NB_FILS; ++n)
        fils.emplace_back([&lib, n] { Travailler(*lib, n, NB_TOURS); });
    for (std::thread &f : fils)
        f.join();
#ifndef _WIN32
    int statut = 0;
    ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
#endif
    lib.Decharger();

    // Whole lines only: a line mixed with another fails the pattern.
    const std::regex forme(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z pid=(\d+) tid=(\d+) (\w+)( .*)? -> 0x[0-9A-F]{4} \w+( .*)? in \d+\.\d{3} ms)");
    const std::regex application(R"x(nomApplication="A(\d)")x");
    std::map<std::string, std::map<std::string, int>> parFil;  // pid/tid -> call -> count
    std::map<std::string, std::string> filDe;                  // "An" -> pid/tid
    const std::vector<std::string> lignes = Lignes(chemin);
    for (const std::string &l : lignes) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, forme)) << l;
        EXPECT_NE(l.find(" -> 0x0000 CR_OK"), std::string::npos) << l;
        const std::string fil = m[1].str() + "/" + m[2].str();
        ++parFil[fil][m[3].str()];
        std::smatch a;
        if (std::regex_search(l, a, application))
            filDe["A" + a[1].str()] = fil;
    }
    const int attendus = 1 + (NB_FILS + (filDe.count("A7") ? 1 : 0)) * 9 * NB_TOURS;
    EXPECT_EQ(static_cast<int>(lignes.size()), attendus);
#ifndef _WIN32
    EXPECT_EQ(filDe.count("A7"), 1u) << "the child process's lines";
#endif
    for (const auto &[nom, fil] : filDe) {
        SCOPED_TRACE(nom);
        const std::map<std::string, int> &appels = parFil[fil];
        for (const char *appel :
             {"OuvrirSession", "DebutExclusivite", "Echange", "EcritContexte", "LitContexte",
              "usDump", "LireVersion", "FinExclusivite", "FermerSession"})
            EXPECT_EQ(appels.at(appel), NB_TOURS) << appel;
    }
    EXPECT_EQ(filDe.size(), static_cast<size_t>(NB_FILS) + (filDe.count("A7") ? 1 : 0));
    EXPECT_TRUE(Contient(lignes, " InitMirdo typeCanal=0 indexCanal=0 -> 0x0000 CR_OK in "));
    EXPECT_TRUE(Contient(lignes,
                         " lgMessage=7 message=626F6E6A6F7572 lgReponse=16 -> 0x0000 CR_OK "
                         "lgReponse=7 reponse=626F6E6A6F7572 in "));
    EXPECT_TRUE(Contient(lignes,
                         " OuvrirSession nomApplication=\"A3\" nomLecteur=\"L3\" -> 0x0000 "
                         "CR_OK numSession="));
}

TEST_F(Journal, ApresUnePanneDePiloteSaRaison)
{
    FixerJournal(chemin.c_str());
    BibliothequeClient lib;
    ASSERT_TRUE(lib.Charger());
    PiloteTestControle controle(rep.Chemin() + essai);
    ASSERT_TRUE(controle.Pret());
    controle.FixerStatut("ProExchange", 0, 0x9123);
    EXPECT_EQ(EchangerSur(*lib, "L1", "FIN"), 0x9001);
    EXPECT_EQ(EchangerSur(*lib, "TIERS", "F"), 0x9A02);
    EXPECT_EQ(EchangerSur(*lib, "TEST", "x"), 0x9123);
    EXPECT_EQ(EchangerSur(*lib, "FAUX", "x"), 0xFFFF);
    lib.Decharger();
    const std::vector<std::string> lignes = Lignes(chemin);
    const char *attendus[] = {
        // The shipped simulated driver.
        " message=46494E lgReponse=16 -> 0x9001 SIMULE_REFUS lgReponse=0 in ",
        " ms; ProExchange: the message starts with 0x46, the refused command (REF=)",
        // A driver written from the guide alone.
        " -> 0x9A02 TIERS_ECHEC lgReponse=0 in ",
        " ms; ProExchange: the reader refused the message F (46)",
        // A driver without the optional entry points.
        " -> 0x9123 PILOTE lgReponse=",
        " ms; ProExchange: (the driver gives no reason)",
        // The library's own status after a refused connection: the driver's answer and reason.
        "OuvrirSession nomApplication=\"MAIN\" nomLecteur=\"FAUX\" -> 0x800C CR_CONNEXION_REFUSEE "
        "in ",
        " ms; ProConnect answered 0x9003 SIMULE_CARACTERISTIQUES: characteristics \"MODE=FAST\": "
        "MODE is ECHO or CMD",
    };
    for (const char *a : attendus)
        EXPECT_TRUE(Contient(lignes, a)) << a;
    // A call that no driver failed in says nothing of one.
    for (const std::string &l : lignes)
        EXPECT_TRUE(l.find(" -> 0x0000 ") == std::string::npos ||
                    l.find("; Pro") == std::string::npos)
            << l;
}

// Each load opens the journal and, at its first journalised call, takes the
// thread's word (a thread-local slot on Windows); each unload gives both
// back: loads without end leave nothing behind.
TEST_F(Journal, DesChargementsSansFinNeGardentRien)
{
    FixerJournal(chemin.c_str());
    unsigned apresLePremier = 0;
    for (int cycle = 0; cycle < 300; ++cycle) {
        BibliothequeClient lib;
        ASSERT_TRUE(lib.Charger()) << cycle;
        ASSERT_EQ(EchangerSur(*lib, "L1", "F"), 0x9001) << cycle;
        lib.Decharger();
        if (cycle == 0)
            apresLePremier = PremierEmplacementLibre();
    }
    EXPECT_EQ(PremierEmplacementLibre(), apresLePremier);
    EXPECT_EQ(Lignes(chemin).size(), 300u * 5);
}

// Off unless named; a name that cannot be opened leaves the library as it is.
TEST_F(Journal, SansVariableRienEtUnFichierImpossibleNeChangeRien)
{
    FixerJournal(nullptr);
    {
        BibliothequeClient lib;
        ASSERT_TRUE(lib.Charger());
        EXPECT_EQ(lib->initMirdo(0, 0), CR_OK);
    }
    EXPECT_FALSE(std::filesystem::exists(chemin));
    const std::string impossible = rep.Chemin() + "absent" + std::string(1, '/') + "appels.log";
    FixerJournal(impossible.c_str());
    BibliothequeClient lib;
    ASSERT_TRUE(lib.Charger());
    EXPECT_EQ(lib->initMirdo(0, 0), CR_OK);
    EXPECT_EQ(EchangerSur(*lib, "L2", "abc"), CR_OK);
    EXPECT_FALSE(std::filesystem::exists(impossible));
}

}  // namespace
}  // namespace mirdo::test
