// A fixture for tests that drive the store from inside: a fresh load of the
// library, the busy mark held for the whole test as a guarded call holds it
// (the record accessors require it), both trees freed and nothing left
// allocated at the end.
#ifndef MIRDO_TESTS_MAGASIN_ESSAI_H
#define MIRDO_TESTS_MAGASIN_ESSAI_H

#include <gtest/gtest.h>

#include "frame/marque.h"
#include "installation.h"
#include "store/noeud.h"

namespace mirdo::test {

class MagasinEssai : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(inst.Charger());
        AttendreLibre();
    }
    void TearDown() override
    {
        LibererArbreCanaux();
        LibererArbreSessions();
        SortirAPI();
        EXPECT_EQ(inst.plateforme().AllocationsVivantes(), 0);
        EXPECT_EQ(inst.plateforme().BlocsVivants(), 0);
    }

    Installation inst;
};

}  // namespace mirdo::test

#endif
