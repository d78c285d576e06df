// The profile reader keeps parsed files: a rewritten file must be seen by
// the next read, and many keys and threads must read right from the cache.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fichiers_essai.h"
#include "platform/platform.h"

namespace {

using mirdo::PlateformeSysteme;
namespace fs = std::filesystem;

std::string Lire(const std::string &fichier, const char *section, const char *cle)
{
    char tampon[64];
    PlateformeSysteme().LireProfilTexte(section, cle, "absente", tampon, sizeof tampon,
                                        fichier.c_str());
    return tampon;
}

TEST(ProfilCache, VoitUnFichierReecritPlusTard)
{
    const std::string fichier = mirdo::essai::FichierNeuf("[S]\nk=aaa\n");
    ASSERT_EQ(Lire(fichier, "S", "k"), "aaa");
    const fs::file_time_type avant = fs::last_write_time(fichier);
    mirdo::essai::Ecrire(fichier, "[S]\nk=bbb\n");  // same size
    fs::last_write_time(fichier, avant + std::chrono::seconds(2));
    EXPECT_EQ(Lire(fichier, "S", "k"), "bbb");
}

// During a load the file is looked at once; after it, the file as it is.
// (Win32 reads the file every time: the value is then the new one at once.)
TEST(ProfilCache, LectureDUnChargementRegardeLeFichierUneFois)
{
    const std::string fichier = mirdo::essai::FichierNeuf("[S]\nk=aaa\n");
    PlateformeSysteme().OuvrirLectureProfils();
    ASSERT_EQ(Lire(fichier, "S", "k"), "aaa");
    const fs::file_time_type avant = fs::last_write_time(fichier);
    mirdo::essai::Ecrire(fichier, "[S]\nk=bbbb\n");
    fs::last_write_time(fichier, avant + std::chrono::seconds(2));
#ifdef _WIN32
    EXPECT_EQ(Lire(fichier, "S", "k"), "bbbb");
#else
    EXPECT_EQ(Lire(fichier, "S", "k"), "aaa");
#endif
    PlateformeSysteme().FermerLectureProfils();
    EXPECT_EQ(Lire(fichier, "S", "k"), "bbbb");
}

TEST(ProfilCache, FichierSupprimeDonneLeDefaut)
{
    const std::string fichier = mirdo::essai::FichierNeuf("[S]\nk=aaa\n");
    ASSERT_EQ(Lire(fichier, "S", "k"), "aaa");
    fs::remove(fichier);
    EXPECT_EQ(Lire(fichier, "S", "k"), "absente");
}

// Natively only: putting a file's time back exactly takes the nanoseconds,
// which the Windows runtime's last_write_time does not set.
#ifndef _WIN32
// A rewrite within the resolution of the file times is seen by its size.
TEST(ProfilCache, VoitUnFichierDeTailleDifferenteALaMemeHeure)
{
    const std::string fichier = mirdo::essai::FichierNeuf("[S]\nk=aaa\n");
    ASSERT_EQ(Lire(fichier, "S", "k"), "aaa");
    const fs::file_time_type avant = fs::last_write_time(fichier);
    mirdo::essai::Ecrire(fichier, "[S]\nk=bbbb\n");
    fs::last_write_time(fichier, avant);
    EXPECT_EQ(Lire(fichier, "S", "k"), "bbbb");
}

// And by inode: a file replaced by renaming another over it is seen.
TEST(ProfilCache, VoitUnFichierRemplace)
{
    const std::string fichier = mirdo::essai::FichierNeuf("[S]\nk=aaa\n");
    ASSERT_EQ(Lire(fichier, "S", "k"), "aaa");
    const std::string remplacant = mirdo::essai::FichierNeuf("[S]\nk=bbb\n");
    fs::last_write_time(remplacant, fs::last_write_time(fichier));
    fs::rename(remplacant, fichier);
    EXPECT_EQ(Lire(fichier, "S", "k"), "bbb");
}
#endif

// A configuration of many keys in several sections, each read back.
std::string GrandFichier(int sections, int cles)
{
    std::string contenu;
    for (int s = 0; s < sections; ++s) {
        contenu += "[Section" + std::to_string(s) + "]\r\n";
        for (int c = 0; c < cles; ++c)
            contenu += "Cle" + std::to_string(c) + "=" + std::to_string(s * 1000 + c) + "\r\n";
    }
    return contenu;
}

TEST(ProfilCache, LitChaqueCleDUnGrandFichier)
{
    const std::string fichier = mirdo::essai::FichierNeuf(GrandFichier(5, 200));
    for (int s = 0; s < 5; ++s) {
        const std::string section = "SECTION" + std::to_string(s);
        for (int c = 0; c < 200; ++c) {
            const std::string cle = "cle" + std::to_string(c);
            ASSERT_EQ(PlateformeSysteme().LireProfilEntier(section.c_str(), cle.c_str(), -1,
                                                           fichier.c_str()),
                      static_cast<uint32_t>(s * 1000 + c))
                << section << "/" << cle;
        }
    }
}

TEST(ProfilCache, LecturesConcurrentes)
{
    const std::string fichiers[] = {mirdo::essai::FichierNeuf(GrandFichier(2, 50)),
                                    mirdo::essai::FichierNeuf(GrandFichier(3, 20))};
    std::vector<int> fautes(4, 0);
    std::vector<std::thread> fils;
    for (int f = 0; f < 4; ++f) {
        fils.emplace_back([&, f] {
            for (int i = 0; i < 200; ++i) {
                const int c = i % 20;
                const std::string cle = "Cle" + std::to_string(c);
                const uint32_t lu = PlateformeSysteme().LireProfilEntier(
                    "Section1", cle.c_str(), -1, fichiers[(f + i) % 2].c_str());
                fautes[f] += lu != static_cast<uint32_t>(1000 + c);
            }
        });
    }
    for (std::thread &t : fils)
        t.join();
    EXPECT_EQ(fautes, std::vector<int>(4, 0));
}

}  // namespace
