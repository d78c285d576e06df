// Global memory blocks of the POSIX build, managed as GlobalAlloc manages
// them: a 32-bit handle per block, since the records keep it in 4 bytes.
#ifndef MIRDO_PLATFORM_POSIX_BLOCS_H
#define MIRDO_PLATFORM_POSIX_BLOCS_H

#include <cstdint>
#include <mutex>

#include "platform/platform.h"
#include "platform/verrou.h"

namespace mirdo::posix {

class TableBlocs {
public:
    TableBlocs() = default;
    ~TableBlocs();
    TableBlocs(const TableBlocs &) = delete;
    TableBlocs &operator=(const TableBlocs &) = delete;

    PoigneeBloc Allouer(uint32_t drapeaux, uint32_t taille);
    void *Verrouiller(PoigneeBloc bloc);
    void Deverrouiller(PoigneeBloc bloc);
    void Liberer(PoigneeBloc bloc);

    // Gives the table's own memory back when no block is left.
    void Vider();

    // fork: the lock held across it, so that the child inherits it free.
    void Preparer() { verrou_.lock(); }
    void ApresFork() { verrou_.unlock(); }

private:
    struct Emplacement {
        void *adresse = nullptr;  // null: the slot is free
        uint32_t generation = 0;
        uint32_t suivantLibre = 0;
    };

    Emplacement *Trouver(PoigneeBloc bloc);
    uint32_t PrendreEmplacement();

    Verrou verrou_;
    // The slots, in a block from realloc: a table that cannot grow answers
    // no block, never an exception (a C client that brought the C++ runtime
    // in with the library cannot have one thrown once memory is short).
    Emplacement *emplacements_ = nullptr;
    uint32_t nombre_ = 0, capacite_ = 0;
    uint32_t premierLibre_ = 0;  // slot number + 1 of the first free slot, 0: none
    uint32_t enUsage_ = 0;
};

}  // namespace mirdo::posix

#endif
