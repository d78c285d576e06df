// Keys of 32 bits for blocks the system knows by a wider value.
//
// The records keep a context block's handle in 4 bytes (hContexte). Where
// the system's handle does not fit them (a 64-bit process), or where there is
// no system block at all (POSIX, whose blocks are plain memory), the
// platform hands out a key of this table instead: the slot number + 1 in the
// low 20 bits, never 0, and the slot's generation in the high 12, so that a
// key freed and its slot reused is not taken for the new block (until 4096
// reuses of the same slot). A handle is never cut to 32 bits: a cut handle
// could name another block. The lookup is an index: O(1).
//
// Not thread-safe: the platform that holds a table locks around it. Its
// slots are a block from realloc: a table that cannot grow answers no key,
// never an exception (a C client that brought the C++ runtime in with the
// library cannot have one thrown once memory is short).
#ifndef MIRDO_PLATFORM_TABLE_CLES_H
#define MIRDO_PLATFORM_TABLE_CLES_H

#include <cstdint>

namespace mirdo {

class TableCles {
public:
    TableCles() = default;
    ~TableCles();
    TableCles(const TableCles &) = delete;
    TableCles &operator=(const TableCles &) = delete;

    // A new key for `valeur` (not null); 0 when the table is full (2^20 - 1
    // keys at once) or cannot grow.
    uint32_t Ajouter(void *valeur);
    // The value of `cle`; null for 0, a key freed, or one of another
    // generation.
    void *Trouver(uint32_t cle) const;
    // Takes `cle` out of the table and answers its value; null, changing
    // nothing, for a key that is not in it.
    void *Retirer(uint32_t cle);
    // Gives the table's memory back when it holds no key; answers whether
    // it did.
    bool Vider();
    uint32_t Nombre() const { return enUsage_; }

private:
    struct Emplacement {
        void *valeur = nullptr;  // null: the slot is free
        uint32_t generation = 0;
        uint32_t suivantLibre = 0;  // slot number + 1 of the next free slot
    };

    uint32_t PrendreEmplacement();
    const Emplacement *Chercher(uint32_t cle) const;

    Emplacement *emplacements_ = nullptr;
    uint32_t nombre_ = 0, capacite_ = 0;
    uint32_t premierLibre_ = 0;  // slot number + 1 of the first free slot, 0: none
    uint32_t enUsage_ = 0;
};

}  // namespace mirdo

#endif
