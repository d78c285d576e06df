// Loading driver libraries from the tests, and driving the recording test
// driver (pilote_test) through its control functions.
//
// The library loads its drivers by full path; a test that opens the same
// file gets the same loaded instance, so what it sets here is what the
// library's calls meet, and the journal holds the library's calls.
#ifndef MIRDO_TESTS_PILOTE_TEST_CONTROLE_H
#define MIRDO_TESTS_PILOTE_TEST_CONTROLE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../../pilotes/test/pilote_test.h"
#include "mirdo_pilote.h"

namespace mirdo::test {

// Directory of the running test program, without a trailing separator: the
// drivers are built beside it.
std::string RepertoireExecutable();

// Full path of a driver built beside the test program: "pilote_test" gives
// <directory>/pilote_test.so, or pilote_test.dll on Windows.
std::string CheminPilote(const std::string &nom);

// A dynamic library, opened for the lifetime of the object.
class Bibliotheque {
public:
    explicit Bibliotheque(const std::string &chemin);
    ~Bibliotheque();
    Bibliotheque(const Bibliotheque &) = delete;
    Bibliotheque &operator=(const Bibliotheque &) = delete;

    bool Chargee() const { return poignee_ != nullptr; }
    // Null when the library is not loaded or does not export `nom`.
    void *Symbole(const char *nom) const;
    template <typename Fonction>
    Fonction Resoudre(const char *nom) const
    {
        return reinterpret_cast<Fonction>(Symbole(nom));
    }

private:
    void *poignee_ = nullptr;
};

// The nine entry points of a loaded driver, null where not exported.
struct EntreesPilote {
    explicit EntreesPilote(const Bibliotheque &bibliotheque);
    bool Completes() const;

#define MIRDO_ESSAI_CHAMP(nom) nom##_t nom;
    MIRDO_POINTS_ENTREE(MIRDO_ESSAI_CHAMP)
#undef MIRDO_ESSAI_CHAMP
};

// One recorded entry-point call.
struct AppelPilote {
    std::string pointEntree;
    std::vector<uint32_t> arguments;
    std::vector<uint8_t> donnees;

    bool operator==(const AppelPilote &autre) const
    {
        return pointEntree == autre.pointEntree && arguments == autre.arguments &&
               donnees == autre.donnees;
    }
};

// The recording driver's controls. Constructing resets the driver; so does
// destruction, which also removes a callback of ours and opens the gates, so
// that nothing of a finished test reaches the next one.
class PiloteTestControle {
public:
    // The driver file, pilote_test beside the test program by default.
    explicit PiloteTestControle(const std::string &chemin = CheminPilote("pilote_test"));
    ~PiloteTestControle();
    PiloteTestControle(const PiloteTestControle &) = delete;
    PiloteTestControle &operator=(const PiloteTestControle &) = delete;

    // True when the driver is loaded and every control function resolved.
    bool Pret() const { return pret_; }
    const Bibliotheque &Fichier() const { return bibliotheque_; }

    void Reinitialiser();
    // The status of an entry point: every call, or its appel-th call (from 1).
    bool FixerStatut(const std::string &pointEntree, uint16_t statut);
    bool FixerStatut(const std::string &pointEntree, uint32_t appel, uint16_t statut);
    void FixerVersion(const std::string &version);  // four characters
    bool FixerReponse(const std::vector<uint8_t> &octets);
    void ReponseEcho();
    void AnnoncerLongueur(uint32_t longueur);  // PILOTE_TEST_LONGUEUR_REELLE to undo

    // The gate of an entry point, ProExchange's unless named.
    bool FermerPorte(const std::string &pointEntree = "ProExchange");
    bool OuvrirPorte(const std::string &pointEntree = "ProExchange");
    uint32_t AppelsEnCours(const std::string &pointEntree);
    uint32_t EchangesEnCours() { return AppelsEnCours("ProExchange"); }
    // True once at least `nombre` calls are inside the entry point, false
    // after delaiMs milliseconds.
    bool AttendreAppels(const std::string &pointEntree, uint32_t nombre, uint32_t delaiMs = 10000);
    bool AttendreEchanges(uint32_t nombre, uint32_t delaiMs = 10000)
    {
        return AttendreAppels("ProExchange", nombre, delaiMs);
    }

    // The raw callback, or a function of ours (empty removes it). It runs on
    // the thread that called the entry point.
    void InstallerRappel(PiloteTestRappel rappel, void *contexte);
    void InstallerRappel(std::function<void(const std::string &pointEntree)> rappel);

    uint32_t NombreAppels();
    // The call of rank `rang` (from 0); an empty AppelPilote when not kept.
    AppelPilote Appel(uint32_t rang);
    std::vector<AppelPilote> Journal();
    // The entry-point names of the journal, in order.
    std::vector<std::string> PointsAppeles();

private:
    static void Trampoline(const char *pointEntree, void *contexte);
    void Resoudre();

    Bibliotheque bibliotheque_;
    bool pret_ = false;
    std::function<void(const std::string &)> rappel_;
    struct Fonctions {
        PiloteTest_Reinitialiser_t reinitialiser;
        PiloteTest_FixerStatut_t fixerStatut;
        PiloteTest_FixerVersion_t fixerVersion;
        PiloteTest_FixerReponse_t fixerReponse;
        PiloteTest_ReponseEcho_t reponseEcho;
        PiloteTest_AnnoncerLongueur_t annoncerLongueur;
        PiloteTest_FermerPorte_t fermerPorte;
        PiloteTest_OuvrirPorte_t ouvrirPorte;
        PiloteTest_AppelsEnCours_t appelsEnCours;
        PiloteTest_AttendreAppels_t attendreAppels;
        PiloteTest_InstallerRappel_t installerRappel;
        PiloteTest_NombreAppels_t nombreAppels;
        PiloteTest_LireAppel_t lireAppel;
    } f_{};
};

}  // namespace mirdo::test

#endif
