// The unload registered with the platform to run first at process exit: once
// the drivers are loaded, once per load, and the shutdown chain run once
// whichever of the exit handler and the unload comes first.
#include <gtest/gtest.h>

#include "cycle/chargement.h"
#include "frame/etat.h"
#include "mirdo.h"
#include "services_essai.h"

namespace mirdo::test {
namespace {

using Sortie = ServicesEssai;

TEST_F(Sortie, InscriteUneFoisLesPilotesCharges)
{
    inst.EcrireConfig(ConfigServices());
    ASSERT_TRUE(inst.Charger());
    EXPECT_EQ(inst.plateforme().SortiesInscrites(), 0u);  // nothing loaded yet
    ASSERT_EQ(InitMirdo(0, 0), CR_OK);
    EXPECT_EQ(inst.plateforme().SortiesInscrites(), 1u);
    EXPECT_EQ(inst.plateforme().SortieInscrite(), &DetacherProcessus);
    EXPECT_EQ(InitMirdo(0, 0), CR_ECHEC);  // a second chain: still registered once
    EXPECT_EQ(inst.plateforme().SortiesInscrites(), 1u);
}

TEST_F(Sortie, LaChaineDArretNeTourneQuUneFois)
{
    Demarrer();
    ASSERT_EQ(Ouvrir("APPLI", "LECT1"), CR_OK);
    pilote->Reinitialiser();
    // At exit(): the handler first, then the module's destructor.
    inst.plateforme().SortieInscrite()();
    DetacherProcessus();
    EXPECT_EQ(pilote->PointsAppeles(), (std::vector<std::string>{"ProDisconnect", "ProTermin"}));
    // The shutdown keeps the busy mark for good; the fixture's own unload
    // starts from the state as at load.
    ReinitialiserGestionnaire();
}

}  // namespace
}  // namespace mirdo::test
