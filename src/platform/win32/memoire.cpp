// Work memory and global memory blocks of the Win32 build.
//
// A block is GlobalAlloc's own. The records keep its handle in 4 bytes
// (hContexte): a 32-bit process hands out the HGLOBAL itself; a 64-bit one,
// whose handles do not fit, hands out a key of the table of keys
// (platform/table_cles.h) that holds the handle, as the native build keys
// its blocks. A handle is never cut to 32 bits: wine's handles are low, a
// real system's need not be, and a cut handle could name another block.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

#include "platform/table_cles.h"
#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

// Our flags are GlobalAlloc's own.
static_assert(BLOC_MOBILE == GMEM_MOVEABLE && BLOC_ZERO == GMEM_ZEROINIT, "GlobalAlloc flags");

namespace {

#if defined(_WIN64)

// The table and its lock, never destroyed by the C++ runtime: whatever order
// the process detach and the static destructors run in, the shutdown's
// frees find it whole. The table is given back once empty (ViderBlocs).
struct Cles {
    SRWLOCK verrou = SRWLOCK_INIT;
    TableCles table;
};
union Immortelle {
    Immortelle() : cles() {}
    ~Immortelle() {}
    Cles cles;
};

Cles &TableBlocs()
{
    static Immortelle instance;
    return instance.cles;
}

// A new block's key, 0 when the table cannot take it (the block is freed).
PoigneeBloc Cle(HGLOBAL global)
{
    if (global == nullptr)
        return 0;
    Cles &c = TableBlocs();
    AcquireSRWLockExclusive(&c.verrou);
    const PoigneeBloc bloc = c.table.Ajouter(global);
    ReleaseSRWLockExclusive(&c.verrou);
    if (bloc == 0)
        GlobalFree(global);
    return bloc;
}

// The handle of a key, null for an unknown one; `retirer` takes it out.
HGLOBAL Global(PoigneeBloc bloc, bool retirer = false)
{
    Cles &c = TableBlocs();
    AcquireSRWLockExclusive(&c.verrou);
    void *global = retirer ? c.table.Retirer(bloc) : c.table.Trouver(bloc);
    ReleaseSRWLockExclusive(&c.verrou);
    return static_cast<HGLOBAL>(global);
}

#else

// A 32-bit process: the handle fits the record's 4 bytes as it is.
static_assert(sizeof(HGLOBAL) == sizeof(PoigneeBloc), "HGLOBAL fits a 4-byte field");

PoigneeBloc Cle(HGLOBAL global)
{
    return static_cast<PoigneeBloc>(reinterpret_cast<uintptr_t>(global));
}

HGLOBAL Global(PoigneeBloc bloc, bool = false)
{
    return reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(bloc));
}

#endif

}  // namespace

void ViderBlocs()
{
#if defined(_WIN64)
    Cles &c = TableBlocs();
    AcquireSRWLockExclusive(&c.verrou);
    c.table.Vider();
    ReleaseSRWLockExclusive(&c.verrou);
#endif
}

void *PlateformeWin32::Allouer(size_t taille)
{
    return HeapAlloc(GetProcessHeap(), 0, taille);
}

void PlateformeWin32::Liberer(void *bloc)
{
    if (bloc != nullptr)
        HeapFree(GetProcessHeap(), 0, bloc);
}

PoigneeBloc PlateformeWin32::BlocAllouer(uint32_t drapeaux, uint32_t taille)
{
    return Cle(GlobalAlloc(drapeaux, taille));
}

void *PlateformeWin32::BlocVerrouiller(PoigneeBloc bloc)
{
    HGLOBAL global = bloc != 0 ? Global(bloc) : nullptr;
    return global != nullptr ? GlobalLock(global) : nullptr;
}

void PlateformeWin32::BlocDeverrouiller(PoigneeBloc bloc)
{
    if (HGLOBAL global = bloc != 0 ? Global(bloc) : nullptr)
        GlobalUnlock(global);
}

void PlateformeWin32::BlocLiberer(PoigneeBloc bloc)
{
    // As GlobalFree, an unknown handle is ignored.
    if (HGLOBAL global = bloc != 0 ? Global(bloc, true) : nullptr)
        GlobalFree(global);
}

}  // namespace mirdo::win32
