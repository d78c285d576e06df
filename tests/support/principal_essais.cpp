// The main of every test program: GoogleTest's, with the listener that fails
// a test starting from a state left by another.
#include <gtest/gtest.h>

#include "ecouteur_etat.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new mirdo::test::EcouteurEtat);
    return RUN_ALL_TESTS();
}
