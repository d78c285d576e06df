// Global memory blocks of the POSIX build: plain memory, handed out as a key
// of the table of keys (platform/table_cles.h), which never moves.
#include <cstdlib>

#include "platform/posix/blocs.h"
#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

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
    const PoigneeBloc bloc = cles_.Ajouter(adresse);
    if (bloc == 0)
        std::free(adresse);
    return bloc;
}

void *TableBlocs::Verrouiller(PoigneeBloc bloc)
{
    std::lock_guard<Verrou> garde(verrou_);
    return cles_.Trouver(bloc);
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
        // As GlobalFree, an unknown handle is ignored (null is freed as
        // nothing).
        adresse = cles_.Retirer(bloc);
    }
    std::free(adresse);
}

void TableBlocs::Vider()
{
    std::lock_guard<Verrou> garde(verrou_);
    cles_.Vider();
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
