/*
 * Hands out 32-bit keys for pointers and finds the pointer again from its key, through a growing
 * array of slots. A key holds the slot's number plus one in its low 20 bits and the slot's
 * generation in the high 12, so 0 can mean failure. Retirer advances the generation and chains the
 * slot for reuse, so the old key stops matching.
 */
#include "platform/table_cles.h"

#include <cstdlib>

namespace mirdo {

namespace {

constexpr unsigned BITS_NUMERO = 20;
constexpr uint32_t MASQUE_NUMERO = (1u << BITS_NUMERO) - 1;
constexpr uint32_t MASQUE_GENERATION = (1u << (32 - BITS_NUMERO)) - 1;

}  // namespace

TableCles::~TableCles()
{
    std::free(emplacements_);
}

uint32_t TableCles::Ajouter(void *valeur)
{
    const uint32_t numero = PrendreEmplacement();
    if (numero > MASQUE_NUMERO - 1)
        return 0;
    Emplacement &e = emplacements_[numero];
    e.valeur = valeur;
    ++enUsage_;
    // Slot 0 gives key 1 at generation 0, then 0x00100001 once it has been removed and reused.
    return (e.generation << BITS_NUMERO) | (numero + 1);
}

// Answers the number of a free slot, adding one when none is free; a number
// past the last key when the table is full or cannot grow.
uint32_t TableCles::PrendreEmplacement()
{
    // The free list stores slot numbers plus one, so 0 ends it.
    if (premierLibre_ != 0) {
        const uint32_t numero = premierLibre_ - 1;
        premierLibre_ = emplacements_[numero].suivantLibre;
        return numero;
    }
    const uint32_t numero = nombre_;
    if (numero > MASQUE_NUMERO - 1)
        return numero;
    if (nombre_ == capacite_) {
        // A growth that finds no memory is a full table.
        const uint32_t capacite = capacite_ == 0 ? 16 : 2 * capacite_;
        void *bloc = std::realloc(emplacements_, capacite * sizeof(Emplacement));
        // A failed realloc leaves the old block in place, so existing keys still work.
        if (bloc == nullptr)
            return MASQUE_NUMERO;
        emplacements_ = static_cast<Emplacement *>(bloc);
        capacite_ = capacite;
    }
    emplacements_[nombre_++] = Emplacement{};
    return numero;
}

const TableCles::Emplacement *TableCles::Chercher(uint32_t cle) const
{
    const uint32_t numero = (cle & MASQUE_NUMERO) - 1;
    if ((cle & MASQUE_NUMERO) == 0 || numero >= nombre_)
        return nullptr;
    const Emplacement &e = emplacements_[numero];
    if (e.valeur == nullptr || e.generation != cle >> BITS_NUMERO)
        return nullptr;
    return &e;
}

void *TableCles::Trouver(uint32_t cle) const
{
    const Emplacement *e = Chercher(cle);
    return e != nullptr ? e->valeur : nullptr;
}

void *TableCles::Retirer(uint32_t cle)
{
    if (Chercher(cle) == nullptr)
        return nullptr;
    Emplacement &e = emplacements_[(cle & MASQUE_NUMERO) - 1];
    void *valeur = e.valeur;
    e.valeur = nullptr;
    // The mask keeps 12 bits, as Chercher compares with cle >> 20: 4095 is followed by 0.
    e.generation = (e.generation + 1) & MASQUE_GENERATION;
    e.suivantLibre = premierLibre_;
    premierLibre_ = cle & MASQUE_NUMERO;
    --enUsage_;
    return valeur;
}

bool TableCles::Vider()
{
    if (enUsage_ != 0)
        return false;  // blocks still in use keep their table
    // The generations go with the block: the next Ajouter gives key 1 again.
    std::free(emplacements_);
    emplacements_ = nullptr;
    nombre_ = capacite_ = 0;
    premierLibre_ = 0;
    return true;
}

}  // namespace mirdo
