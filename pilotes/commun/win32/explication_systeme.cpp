// The system's words for a GetLastError or WSAGetLastError value, from
// FormatMessageA, with the code: some messages have no text, others keep an
// insert they were given none for.
#include <windows.h>

#include <cstdarg>
#include <cstdio>

#include "explication.h"

namespace pilote_reel {

void ExpliquerSysteme(Explication *e, int code, const char *format, ...)
{
    if (e == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(e->texte, sizeof e->texte, format, arguments);
    va_end(arguments);
    char texte[192] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             texte, sizeof texte, nullptr);
    // The text ends with a line end, and sometimes a stop, that a reason
    // on one line does without.
    while (n > 0 && (texte[n - 1] == '\r' || texte[n - 1] == '\n' || texte[n - 1] == '.' ||
                     texte[n - 1] == ' '))
        texte[--n] = '\0';
    if (n > 0)
        Completer(e, ": %s (error %d)", texte, code);
    else
        Completer(e, ": error %d", code);
}

}  // namespace pilote_reel
