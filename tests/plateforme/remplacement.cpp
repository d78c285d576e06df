// The trace file's replacement keeps what writing the old file in place
// ("wb") kept: its mode, owner and group (its attributes on Windows); a file
// the process could not open for writing is not replaced; where the
// directory takes no new name but the file can be written, it is written in
// place. New files get the mode "wb" gives them.
//
// Run as root (as CI runs), the cases of another user drop to nobody in a
// child process: root writes anything.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using mirdo::IdentiteFichier;
using mirdo::PlateformeSysteme;

std::string Lire(const fs::path &chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void Ecrire(const fs::path &chemin, const std::string &contenu)
{
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << contenu;
}

bool Remplacer(const fs::path &chemin, const std::string &contenu)
{
    IdentiteFichier identite{};
    return PlateformeSysteme().RemplacerFichier(chemin.string().c_str(), contenu.data(),
                                                contenu.size(), identite);
}

// Nothing but `attendus` in the directory: no new file left behind.
std::size_t Entrees(const fs::path &repertoire)
{
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(repertoire), fs::directory_iterator()));
}

// A directory of the test's own, open to every user (nobody works in it).
class Remplacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        repertoire_ = fs::temp_directory_path() /
                      ("mirdo-remplacement-" + std::to_string(++numero_) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(repertoire_);
        fs::create_directories(repertoire_);
        fs::permissions(repertoire_, fs::perms::all);
    }
    void TearDown() override
    {
        std::error_code ignoree;
        fs::permissions(repertoire_, fs::perms::all, ignoree);
        fs::remove_all(repertoire_, ignoree);
    }
    fs::path Chemin(const char *nom) const { return repertoire_ / nom; }

    fs::path repertoire_;
    static inline int numero_ = 0;
};

TEST_F(Remplacement, UnFichierNeufPrendLeContenuEntier)
{
    ASSERT_TRUE(Remplacer(Chemin("mirdo.trc"), "contenu"));
    EXPECT_EQ(Lire(Chemin("mirdo.trc")), "contenu");
    EXPECT_EQ(Entrees(repertoire_), 1u);
}

#ifndef _WIN32

struct stat Etat(const fs::path &chemin)
{
    struct stat etat {};
    EXPECT_EQ(lstat(chemin.c_str(), &etat), 0) << chemin;
    return etat;
}

// Runs `action` in a child process, as nobody when this process is root;
// answers its exit status (0: every check held).
int DansUnEnfant(bool commeNobody, const std::function<bool()> &action)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (commeNobody && geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            if (nobody == nullptr || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                setuid(nobody->pw_uid) != 0)
                _exit(2);
        }
        _exit(action() ? 0 : 1);
    }
    int statut = -1;
    waitpid(pid, &statut, 0);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

// A mode that is not the one the process would give: each stays.
TEST_F(Remplacement, LeModeDuFichierRemplaceReste)
{
    for (const mode_t mode : {0600, 0640, 0604, 0755, 02770}) {
        const fs::path chemin = Chemin("mirdo.trc");
        Ecrire(chemin, "ancien");
        ASSERT_EQ(chmod(chemin.c_str(), mode), 0);
        ASSERT_TRUE(Remplacer(chemin, "nouveau")) << std::oct << mode;
        EXPECT_EQ(Lire(chemin), "nouveau");
        EXPECT_EQ(Etat(chemin).st_mode & 07777, mode) << std::oct << mode;
    }
    EXPECT_EQ(Entrees(repertoire_), 1u);
}

TEST_F(Remplacement, LeProprietaireEtLeGroupeRestentQuandLeProcessusLePeut)
{
    const passwd *nobody = getpwnam("nobody");
    if (geteuid() != 0 || nobody == nullptr)
        GTEST_SKIP() << "only root may give a file to another user";
    const fs::path chemin = Chemin("mirdo.trc");
    Ecrire(chemin, "ancien");
    ASSERT_EQ(chown(chemin.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chmod(chemin.c_str(), 0640), 0);
    ASSERT_TRUE(Remplacer(chemin, "nouveau"));
    const struct stat etat = Etat(chemin);
    EXPECT_EQ(etat.st_uid, nobody->pw_uid);
    EXPECT_EQ(etat.st_gid, nobody->pw_gid);
    EXPECT_EQ(etat.st_mode & 07777, 0640u);
    EXPECT_EQ(Lire(chemin), "nouveau");
}

// A read-only file of another user (as nobody: root's 0644 file), or the
// process's own 0444 file when it is not root; a FIFO, which would not open
// for writing without a reader: each stays as it was, though the directory
// would take a new name.
TEST_F(Remplacement, UnFichierQuiNeSOuvrePasEnEcritureNestPasRemplace)
{
    const fs::path chemin = Chemin("mirdo.trc");
    Ecrire(chemin, "ancien");
    ASSERT_EQ(chmod(chemin.c_str(), geteuid() == 0 ? 0644 : 0444), 0);
    EXPECT_EQ(DansUnEnfant(true, [&] { return !Remplacer(chemin, "nouveau"); }), 0);
    EXPECT_EQ(Lire(chemin), "ancien");
    fs::remove(chemin);
    ASSERT_EQ(mkfifo(chemin.c_str(), 0666), 0);
    EXPECT_FALSE(Remplacer(chemin, "nouveau"));
    EXPECT_TRUE(S_ISFIFO(Etat(chemin).st_mode));
    EXPECT_EQ(Entrees(repertoire_), 1u);
}

// The directory takes no new name (mode 0555), or refuses a renaming over
// another user's file (sticky, as /tmp; as nobody over root's file); the
// file is open to the process: written in place, the same file, as "wb"
// wrote it.
TEST_F(Remplacement, RepertoireFermeFichierOuvertEcritSurPlace)
{
    for (const mode_t repertoire : {0555, 01777}) {
        if (repertoire == 01777 && geteuid() != 0)
            continue;  // the process's own file: the renaming is allowed
        const fs::path chemin = Chemin("mirdo.trc");
        Ecrire(chemin, "un ancien contenu plus long");
        ASSERT_EQ(chmod(chemin.c_str(), 0666), 0);
        const ino_t numero = Etat(chemin).st_ino;
        ASSERT_EQ(chmod(repertoire_.c_str(), repertoire), 0);
        EXPECT_EQ(DansUnEnfant(true,
                               [&] {
                                   IdentiteFichier identite{};
                                   const std::string nouveau = "nouveau";
                                   return PlateformeSysteme().RemplacerFichier(
                                              chemin.c_str(), nouveau.data(), nouveau.size(),
                                              identite) &&
                                          identite.numero == Etat(chemin).st_ino;
                               }),
                  0)
            << std::oct << repertoire;
        EXPECT_EQ(Lire(chemin), "nouveau");
        EXPECT_EQ(Etat(chemin).st_ino, numero);
        EXPECT_EQ(Entrees(repertoire_), 1u);
        ASSERT_EQ(chmod(repertoire_.c_str(), 0777), 0);
        fs::remove(chemin);
    }
}

// A new file gets what "wb" gives: 0666 less the umask.
TEST_F(Remplacement, UnFichierNeufALeModeQueDonneWb)
{
    for (const mode_t masque : {0000, 0022, 0027, 0077}) {
        const fs::path chemin = Chemin("neuf.trc"), temoin = Chemin("temoin.trc");
        EXPECT_EQ(DansUnEnfant(false,
                               [&] {
                                   umask(masque);
                                   std::FILE *f = std::fopen(temoin.c_str(), "wb");
                                   return f != nullptr && std::fclose(f) == 0 &&
                                          Remplacer(chemin, "contenu");
                               }),
                  0);
        EXPECT_EQ(Etat(chemin).st_mode & 07777, Etat(temoin).st_mode & 07777) << std::oct << masque;
        fs::remove(chemin);
        fs::remove(temoin);
    }
}

// The new file takes the name; another name of the old file keeps the old
// content (docs/trace.md).
TEST_F(Remplacement, UnSecondLienGardeLAncienContenu)
{
    const fs::path chemin = Chemin("mirdo.trc"), lien = Chemin("copie.trc");
    Ecrire(chemin, "ancien");
    fs::create_hard_link(chemin, lien);
    ASSERT_TRUE(Remplacer(chemin, "nouveau"));
    EXPECT_EQ(Lire(chemin), "nouveau");
    EXPECT_EQ(Lire(lien), "ancien");
}

#else

DWORD Attributs(const fs::path &chemin)
{
    return GetFileAttributesA(chemin.string().c_str());
}

// "wb" cannot open a read-only file: it stays as it was.
TEST_F(Remplacement, UnFichierEnLectureSeuleNestPasRemplace)
{
    const fs::path chemin = Chemin("mirdo.trc");
    Ecrire(chemin, "ancien");
    ASSERT_TRUE(SetFileAttributesA(chemin.string().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(Remplacer(chemin, "nouveau"));
    EXPECT_EQ(Lire(chemin), "ancien");
    EXPECT_EQ(Entrees(repertoire_), 1u);
    SetFileAttributesA(chemin.string().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Remplacement, LesAttributsDuFichierRemplaceRestent)
{
    const fs::path chemin = Chemin("mirdo.trc");
    Ecrire(chemin, "ancien");
    const DWORD attributs = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesA(chemin.string().c_str(), attributs));
    ASSERT_TRUE(Remplacer(chemin, "nouveau"));
    EXPECT_EQ(Lire(chemin), "nouveau");
    EXPECT_EQ(Attributs(chemin) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE), attributs);
}

TEST_F(Remplacement, UnFichierNeufALesAttributsQueDonneWb)
{
    const fs::path chemin = Chemin("neuf.trc"), temoin = Chemin("temoin.trc");
    std::FILE *f = std::fopen(temoin.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_TRUE(Remplacer(chemin, "contenu"));
    EXPECT_EQ(Attributs(chemin), Attributs(temoin));
}

#endif

}  // namespace
