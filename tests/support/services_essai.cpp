#include "services_essai.h"

#include <sstream>

#include "frame/etat.h"
#include "frame/marque.h"
#include "store/accesseurs.h"
#include "store/operations.h"

namespace mirdo::test {

std::string ConfigServices(const std::string &extra)
{
    std::ostringstream ini;
    ini << "[CONFIG]\nNbCanaux=3\n"
        << "[Canal1]\nTcanal=1\nIndex=1\nProtocole=1\nNbPAD=2\nCaracteristiques=CARAC1\n"
        << "[Canal1.PAD1]\nPAD=0\nNbLAD=2\n"
        << "[Canal1.PAD1.LAD1]\nLAD=1\nNomLAD=LECT1\nNbAlias=2\nNomAlias1=AUX1\nNomAlias2=AUX2\n"
        << "[Canal1.PAD1.LAD2]\nLAD=2\nNomLAD=LECT2\n"
        << "[Canal1.PAD2]\nPAD=4\nNbLAD=1\n[Canal1.PAD2.LAD1]\nLAD=7\nNomLAD=LECT3\n"
        << "[Canal2]\nTcanal=2\nIndex=2\nProtocole=1\nNbPAD=1\n"
        << "[Canal2.PAD1]\nPAD=1\nNbLAD=1\n[Canal2.PAD1.LAD1]\nLAD=1\nNomLAD=AUTRE\n"
        << "[Canal3]\nTcanal=3\nIndex=64\nProtocole=1\nNbPAD=1\n"
        << "[Canal3.PAD1]\nPAD=1\nNbLAD=1\n[Canal3.PAD1.LAD1]\nLAD=1\nNomLAD=HS\n"
        << "[Protocole1]\nNomLib=" << FichierPilote("pilote_test") << "\n"
        << extra;
    return ini.str();
}

void ServicesEssai::SetUp()
{
    pilote = &inst.PiloteTest();
    ASSERT_TRUE(pilote->Pret());
}

void ServicesEssai::TearDown()
{
    pilote->InstallerRappel(nullptr, nullptr);
    pilote->OuvrirPorte();
    // After an unload the mark stays held for good.
    if (inst.Charge()) {
        EXPECT_FALSE(etat.occupe.Tenue());
    }
}

void ServicesEssai::Demarrer(const std::string &config)
{
    inst.EcrireConfig(config.empty() ? ConfigServices() : config);
    ASSERT_TRUE(inst.Charger());
    ASSERT_EQ(InitMirdo(0, 0), CR_OK);
}

uint16_t ServicesEssai::Ouvrir(const char *appli, const char *lecteur, uint16_t *num)
{
    uint16_t numero = 0;
    uint8_t lad = 0;
    uint16_t statut = OuvrirSession(appli, lecteur, &numero, &lad);
    if (num != nullptr)
        *num = numero;
    return statut;
}

uint16_t ServicesEssai::Fermer(uint16_t num)
{
    uint16_t ex = 0;
    return FermerSession(num, &ex);
}

uint16_t ServicesEssai::Debut(const std::string &liste, uint16_t *num, std::string *appli,
                              std::string *lecteur)
{
    char nomApplication[17] = "?";
    char nomLecteur[9] = "?";
    uint16_t numero = num != nullptr ? *num : 0;
    uint16_t statut = DebutExclusivite(liste.c_str(), nomApplication, nomLecteur, &numero);
    if (num != nullptr)
        *num = numero;
    if (appli != nullptr)
        *appli = nomApplication;
    if (lecteur != nullptr)
        *lecteur = nomLecteur;
    return statut;
}

namespace {
// Reads a field of the reader's records with the busy mark held, as the
// library itself does.
uint16_t LireSousLecteur(const char *lecteur, uint16_t (*lire)(uint16_t *))
{
    AttendreLibre();
    uint16_t valeur = 0xFFFF;
    if (ChercherLecteur(lecteur) == CR_OK)
        lire(&valeur);
    SortirAPI();
    return valeur;
}
}  // namespace

uint16_t ServicesEssai::ExclusiviteLAD(const char *l)
{
    return LireSousLecteur(l, LireNumExclusiviteLAD);
}
uint16_t ServicesEssai::ExclusivitePAD(const char *l)
{
    return LireSousLecteur(l, LireNumExclusivitePAD);
}
uint16_t ServicesEssai::ExclusiviteCanal(const char *l)
{
    return LireSousLecteur(l, LireNumExclusiviteCanal);
}
uint16_t ServicesEssai::NbSessionsCanal(const char *l)
{
    return LireSousLecteur(l, LireNbSessionsCanal);
}
uint16_t ServicesEssai::EtatEchange(const char *l)
{
    return LireSousLecteur(l, LireEtatEchangeLAD);
}

std::vector<std::string> ServicesEssai::Appels(const std::string &pointEntree)
{
    std::vector<std::string> appels;
    for (const AppelPilote &a : pilote->Journal()) {
        if (a.pointEntree != pointEntree)
            continue;
        std::ostringstream texte;
        for (size_t i = 0; i < a.arguments.size(); ++i)
            texte << (i ? "," : "") << a.arguments[i];
        appels.push_back(texte.str());
    }
    return appels;
}

}  // namespace mirdo::test
