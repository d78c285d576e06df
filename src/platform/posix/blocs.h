// Global memory blocks of the POSIX build, managed as GlobalAlloc manages
// them: a 32-bit handle per block, since the records keep it in 4 bytes: a
// key of the table of keys (platform/table_cles.h) for the block's memory.
#ifndef MIRDO_PLATFORM_POSIX_BLOCS_H
#define MIRDO_PLATFORM_POSIX_BLOCS_H

#include <cstdint>
#include <mutex>

#include "platform/platform.h"
#include "platform/table_cles.h"
#include "platform/verrou.h"

namespace mirdo::posix {

class TableBlocs {
public:
    TableBlocs() = default;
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
    Verrou verrou_;
    TableCles cles_;
};

}  // namespace mirdo::posix

#endif
