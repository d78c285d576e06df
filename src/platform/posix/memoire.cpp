// Global memory blocks of the POSIX build.
//
// A handle is the block's slot number + 1 in the low 20 bits (never 0) and
// the slot's generation in the high 12 bits, so that a handle freed and its
// slot reused is not taken for the new block (until 4096 reuses of the same
// slot). The lookup is an index: O(1).
#include <cstdlib>

#include "platform/posix/blocs.h"
#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

namespace {

constexpr unsigned BITS_NUMERO = 20;
constexpr uint32_t MASQUE_NUMERO = (1u << BITS_NUMERO) - 1;
constexpr uint32_t MASQUE_GENERATION = (1u << (32 - BITS_NUMERO)) - 1;

PoigneeBloc Poignee(uint32_t numero, uint32_t generation)
{
    return (generation << BITS_NUMERO) | (numero + 1);
}

}  // namespace

TableBlocs::~TableBlocs()
{
    std::free(emplacements_);
}

PoigneeBloc TableBlocs::Allouer(uint32_t drapeaux, uint32_t taille)
{
    // The blocks never move, which a movable block allows: its address need
    // only hold while it is locked. A block of 0 bytes still gets an
    // address, so that a handle always locks to something.
    const size_t octets = taille != 0 ? taille : 1;
    void *adresse = (drapeaux & BLOC_ZERO) != 0 ? std::calloc(1, octets) : std::malloc(octets);
    if (adresse == nullptr)
        return 0;
    std::lock_guard<Verrou> garde(verrou_);
    const uint32_t numero = PrendreEmplacement();
    if (numero > MASQUE_NUMERO) {
        std::free(adresse);
        return 0;
    }
    Emplacement &e = emplacements_[numero];
    e.adresse = adresse;
    ++enUsage_;
    return Poignee(numero, e.generation);
}

// Answers the number of a free slot, adding one when none is free; a number
// past MASQUE_NUMERO when the table is full or cannot grow.
uint32_t TableBlocs::PrendreEmplacement()
{
    if (premierLibre_ != 0) {
        const uint32_t numero = premierLibre_ - 1;
        premierLibre_ = emplacements_[numero].suivantLibre;
        return numero;
    }
    const uint32_t numero = nombre_;
    if (numero > MASQUE_NUMERO)
        return numero;
    if (nombre_ == capacite_) {
        // A growth that finds no memory is a full table.
        const uint32_t capacite = capacite_ == 0 ? 16 : 2 * capacite_;
        void *bloc = std::realloc(emplacements_, capacite * sizeof(Emplacement));
        if (bloc == nullptr)
            return MASQUE_NUMERO + 1;
        emplacements_ = static_cast<Emplacement *>(bloc);
        capacite_ = capacite;
    }
    emplacements_[nombre_++] = Emplacement{};
    return numero;
}

TableBlocs::Emplacement *TableBlocs::Trouver(PoigneeBloc bloc)
{
    const uint32_t numero = (bloc & MASQUE_NUMERO) - 1;
    if ((bloc & MASQUE_NUMERO) == 0 || numero >= nombre_)
        return nullptr;
    Emplacement &e = emplacements_[numero];
    if (e.adresse == nullptr || e.generation != bloc >> BITS_NUMERO)
        return nullptr;
    return &e;
}

void *TableBlocs::Verrouiller(PoigneeBloc bloc)
{
    std::lock_guard<Verrou> garde(verrou_);
    Emplacement *e = Trouver(bloc);
    return e != nullptr ? e->adresse : nullptr;
}

void TableBlocs::Deverrouiller(PoigneeBloc bloc)
{
    // Nothing to do: a block never moves, locked or not, so no lock count
    // is kept.
}

void TableBlocs::Liberer(PoigneeBloc bloc)
{
    void *adresse = nullptr;
    {
        std::lock_guard<Verrou> garde(verrou_);
        Emplacement *e = Trouver(bloc);
        if (e == nullptr)
            return;  // as GlobalFree, an unknown handle is ignored
        adresse = e->adresse;
        e->adresse = nullptr;
        e->generation = (e->generation + 1) & MASQUE_GENERATION;
        e->suivantLibre = premierLibre_;
        premierLibre_ = (bloc & MASQUE_NUMERO);
        --enUsage_;
    }
    std::free(adresse);
}

void TableBlocs::Vider()
{
    std::lock_guard<Verrou> garde(verrou_);
    if (enUsage_ != 0)
        return;  // blocks still in use keep their table
    std::free(emplacements_);
    emplacements_ = nullptr;
    nombre_ = capacite_ = 0;
    premierLibre_ = 0;
}

void *PlateformePosix::Allouer(size_t taille)
{
    return std::malloc(taille);
}

void PlateformePosix::Liberer(void *bloc)
{
    std::free(bloc);
}

PoigneeBloc PlateformePosix::BlocAllouer(uint32_t drapeaux, uint32_t taille)
{
    return blocs_.Allouer(drapeaux, taille);
}

void *PlateformePosix::BlocVerrouiller(PoigneeBloc bloc)
{
    return blocs_.Verrouiller(bloc);
}

void PlateformePosix::BlocDeverrouiller(PoigneeBloc bloc)
{
    blocs_.Deverrouiller(bloc);
}

void PlateformePosix::BlocLiberer(PoigneeBloc bloc)
{
    blocs_.Liberer(bloc);
}

}  // namespace mirdo::posix
