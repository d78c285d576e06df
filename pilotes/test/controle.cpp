// The control functions the tests call on the loaded driver.
#include <type_traits>

#include "journal.h"
#include "mirdo_pilote.h"
#include "pilote_test.h"
#include "porte.h"
#include "reponse.h"

extern "C" {

MIRDO_PILOTE_EXPORTE void PiloteTest_Reinitialiser(void)
{
    pilote_test::ReinitialiserJournal();
    pilote_test::ReinitialiserReponse();
    pilote_test::OuvrirPorte();
}

MIRDO_PILOTE_EXPORTE int PiloteTest_FixerStatut(const char *pointEntree, uint32_t appel, uint16_t statut)
{
    return pilote_test::FixerStatut(pointEntree, appel, statut) ? 1 : 0;
}

MIRDO_PILOTE_EXPORTE void PiloteTest_FixerVersion(const char *version)
{
    pilote_test::FixerVersion(version);
}

MIRDO_PILOTE_EXPORTE void PiloteTest_FixerReponse(const void *octets, uint32_t longueur)
{
    pilote_test::FixerReponse(octets, longueur);
}

MIRDO_PILOTE_EXPORTE void PiloteTest_ReponseEcho(void)
{
    pilote_test::ReponseEcho();
}

MIRDO_PILOTE_EXPORTE void PiloteTest_AnnoncerLongueur(uint32_t longueur)
{
    pilote_test::AnnoncerLongueur(longueur);
}

MIRDO_PILOTE_EXPORTE void PiloteTest_FermerPorte(void)
{
    pilote_test::FermerPorte();
}

MIRDO_PILOTE_EXPORTE void PiloteTest_OuvrirPorte(void)
{
    pilote_test::OuvrirPorte();
}

MIRDO_PILOTE_EXPORTE uint32_t PiloteTest_EchangesEnCours(void)
{
    return pilote_test::EchangesEnCours();
}

MIRDO_PILOTE_EXPORTE int PiloteTest_AttendreEchanges(uint32_t nombre, uint32_t delaiMs)
{
    return pilote_test::AttendreEchanges(nombre, delaiMs) ? 1 : 0;
}

MIRDO_PILOTE_EXPORTE void PiloteTest_InstallerRappel(PiloteTestRappel rappel, void *contexte)
{
    pilote_test::InstallerRappel(rappel, contexte);
}

MIRDO_PILOTE_EXPORTE uint32_t PiloteTest_NombreAppels(void)
{
    return pilote_test::NombreAppels();
}

MIRDO_PILOTE_EXPORTE int PiloteTest_LireAppel(uint32_t rang, PiloteTestAppel *appel)
{
    return pilote_test::LireAppel(rang, appel) ? 1 : 0;
}

}  // extern "C"

// The tests resolve these by name and call them through the header's types.
#define PILOTE_TEST_MEME_TYPE(nom) \
    static_assert(std::is_same<decltype(&nom), nom##_t>::value, #nom)
PILOTE_TEST_MEME_TYPE(PiloteTest_Reinitialiser);
PILOTE_TEST_MEME_TYPE(PiloteTest_FixerStatut);
PILOTE_TEST_MEME_TYPE(PiloteTest_FixerVersion);
PILOTE_TEST_MEME_TYPE(PiloteTest_FixerReponse);
PILOTE_TEST_MEME_TYPE(PiloteTest_ReponseEcho);
PILOTE_TEST_MEME_TYPE(PiloteTest_AnnoncerLongueur);
PILOTE_TEST_MEME_TYPE(PiloteTest_FermerPorte);
PILOTE_TEST_MEME_TYPE(PiloteTest_OuvrirPorte);
PILOTE_TEST_MEME_TYPE(PiloteTest_EchangesEnCours);
PILOTE_TEST_MEME_TYPE(PiloteTest_AttendreEchanges);
PILOTE_TEST_MEME_TYPE(PiloteTest_InstallerRappel);
PILOTE_TEST_MEME_TYPE(PiloteTest_NombreAppels);
PILOTE_TEST_MEME_TYPE(PiloteTest_LireAppel);
