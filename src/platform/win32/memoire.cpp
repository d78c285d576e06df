// Work memory and global memory blocks of the Win32 build.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

#include "platform/win32/plateforme_win32.h"

namespace mirdo::win32 {

// The records keep a block's handle in 4 bytes: true of a 32-bit process.
static_assert(sizeof(HGLOBAL) == sizeof(PoigneeBloc), "HGLOBAL must fit a 4-byte field");
// Our flags are GlobalAlloc's own.
static_assert(BLOC_MOBILE == GMEM_MOVEABLE && BLOC_ZERO == GMEM_ZEROINIT, "GlobalAlloc flags");

namespace {

HGLOBAL Global(PoigneeBloc bloc)
{
    return reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(bloc));
}

}  // namespace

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
    return static_cast<PoigneeBloc>(reinterpret_cast<uintptr_t>(GlobalAlloc(drapeaux, taille)));
}

void *PlateformeWin32::BlocVerrouiller(PoigneeBloc bloc)
{
    return bloc != 0 ? GlobalLock(Global(bloc)) : nullptr;
}

void PlateformeWin32::BlocDeverrouiller(PoigneeBloc bloc)
{
    if (bloc != 0)
        GlobalUnlock(Global(bloc));
}

void PlateformeWin32::BlocLiberer(PoigneeBloc bloc)
{
    if (bloc != 0)
        GlobalFree(Global(bloc));
}

}  // namespace mirdo::win32
