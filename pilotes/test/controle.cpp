// The control functions the tests call on the loaded driver.
#include <type_traits>

#include "journal.h"
#include "mirdo_pilote.h"
#include "pilote_test.h"
#include "porte.h"
#include "reponse.h"

extern "C" {

namespace {

// The entry point named `pointEntree`, by its place in the library's list.
bool PointNomme(const char *pointEntree, pilote_test::Point *point)
{
    // A local rank is needed because PointParNom writes one past the last entry point for an
    // unknown name; *point is left untouched in that case.
    size_t rang = 0;
    if (!pilote_test::PointParNom(pointEntree, &rang))
        return false;
    *point = static_cast<pilote_test::Point>(rang);
    return true;
}

}  // namespace

// The gates open last, so that exchanges held there build their response from the restored
// settings. Those calls were recorded before they waited, so their entries go with the journal.
// The steps share no common lock: a call arriving midway can meet old and new settings together.
MIRDO_PILOTE_EXPORTE void PiloteTest_Reinitialiser(void)
{
    pilote_test::ReinitialiserJournal();
    pilote_test::ReinitialiserReponse();
    pilote_test::OuvrirPortes();
}

// Calls are counted per entry point, so a setting for call 2 made after the second call has no
// effect until a reset restarts the count.
MIRDO_PILOTE_EXPORTE int PiloteTest_FixerStatut(const char *pointEntree, uint32_t appel,
                                                uint16_t statut)
{
    return pilote_test::FixerStatut(pointEntree, appel, statut) ? 1 : 0;
}

MIRDO_PILOTE_EXPORTE void PiloteTest_FixerVersion(const char *version)
{
    pilote_test::FixerVersion(version);
}

// ProExchange builds its response after its gate, so bytes set while an exchange is held there
// apply to it, whereas its status is already chosen.
MIRDO_PILOTE_EXPORTE int PiloteTest_FixerReponse(const void *octets, uint32_t longueur)
{
    return pilote_test::FixerReponse(octets, longueur) ? 1 : 0;
}

MIRDO_PILOTE_EXPORTE void PiloteTest_ReponseEcho(void)
{
    pilote_test::ReponseEcho();
}

MIRDO_PILOTE_EXPORTE void PiloteTest_AnnoncerLongueur(uint32_t longueur)
{
    pilote_test::AnnoncerLongueur(longueur);
}

// Calls that have already passed the gate are not held back; only those that reach it afterwards
// wait.
MIRDO_PILOTE_EXPORTE int PiloteTest_FermerPorte(const char *pointEntree)
{
    pilote_test::Point point;
    if (!PointNomme(pointEntree, &point))
        return 0;
    pilote_test::FermerPorte(point);
    return 1;
}

MIRDO_PILOTE_EXPORTE int PiloteTest_OuvrirPorte(const char *pointEntree)
{
    pilote_test::Point point;
    if (!PointNomme(pointEntree, &point))
        return 0;
    pilote_test::OuvrirPorte(point);
    return 1;
}

MIRDO_PILOTE_EXPORTE uint32_t PiloteTest_AppelsEnCours(const char *pointEntree)
{
    pilote_test::Point point;
    return PointNomme(pointEntree, &point) ? pilote_test::AppelsEnCours(point) : 0;
}

MIRDO_PILOTE_EXPORTE int PiloteTest_AttendreAppels(const char *pointEntree, uint32_t nombre,
                                                   uint32_t delaiMs)
{
    pilote_test::Point point;
    // An unknown name answers 0 at once, without waiting out delaiMs.
    return PointNomme(pointEntree, &point) && pilote_test::AttendreAppels(point, nombre, delaiMs)
               ? 1
               : 0;
}

// A call copies the callback and its context under the lock and runs them after releasing it. The
// old callback can thus still run after this returns, and its context must stay valid until such
// calls are over.
MIRDO_PILOTE_EXPORTE void PiloteTest_InstallerRappel(PiloteTestRappel rappel, void *contexte)
{
    pilote_test::InstallerRappel(rappel, contexte);
}

// Can exceed the ranks LireAppel accepts: after 70000 calls this answers 70000, but only ranks 0
// to 65535 can be read.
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
#define PILOTE_TEST_MEME_TYPE(nom) static_assert(std::is_same<decltype(&nom), nom##_t>::value, #nom)
// Looking a function up by name checks no types, so a signature that drifts from its typedef must
// stop the build here.
PILOTE_TEST_MEME_TYPE(PiloteTest_Reinitialiser);
PILOTE_TEST_MEME_TYPE(PiloteTest_FixerStatut);
PILOTE_TEST_MEME_TYPE(PiloteTest_FixerVersion);
PILOTE_TEST_MEME_TYPE(PiloteTest_FixerReponse);
PILOTE_TEST_MEME_TYPE(PiloteTest_ReponseEcho);
PILOTE_TEST_MEME_TYPE(PiloteTest_AnnoncerLongueur);
PILOTE_TEST_MEME_TYPE(PiloteTest_FermerPorte);
PILOTE_TEST_MEME_TYPE(PiloteTest_OuvrirPorte);
PILOTE_TEST_MEME_TYPE(PiloteTest_AppelsEnCours);
PILOTE_TEST_MEME_TYPE(PiloteTest_AttendreAppels);
PILOTE_TEST_MEME_TYPE(PiloteTest_InstallerRappel);
PILOTE_TEST_MEME_TYPE(PiloteTest_NombreAppels);
PILOTE_TEST_MEME_TYPE(PiloteTest_LireAppel);
