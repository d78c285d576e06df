// mirdo: the command-line tool around a MIRDOW32 store. Everything but the
// catch-all lives in mirdo_commandes, where the tests reach it.
#include <cstdio>
#include <exception>
#include <iostream>

#include "mirdo/commandes/commandes.h"

int main(int argc, char **argv)
{
    using namespace mirdo::outils;
    try {
        const Arguments arguments(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
        Console console{std::cout, std::cerr};
        return ExecuterMirdo(arguments, console);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mirdo: %s\n", e.what());
    } catch (...) {
        std::fputs("mirdo: unexpected failure\n", stderr);
    }
    return SORTIE_ECHEC;
}
