// A GoogleTest listener that fails a test starting from a library state that
// is not as at load: a test before it in the same process left the busy mark
// held, a tree built, a driver loaded or the platform wrapped. Every test
// program installs it (principal_essais.cpp), so the suite passes whole and
// in any order, not only one test per process.
#ifndef MIRDO_TESTS_ECOUTEUR_ETAT_H
#define MIRDO_TESTS_ECOUTEUR_ETAT_H

#include <gtest/gtest.h>

#include <string>

namespace mirdo::test {

// What differs from the state at load, one item per line; empty when
// nothing does.
std::string EcartsALEtatDeChargement();

class EcouteurEtat : public ::testing::EmptyTestEventListener {
public:
    // Fails the test when the state is not as at load, then puts it back
    // (so that one leak fails one test, not every test after it).
    void OnTestStart(const ::testing::TestInfo &test) override;
};

}  // namespace mirdo::test

#endif
