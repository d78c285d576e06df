// The system's words for an errno value.
#include <cstdarg>
#include <cstdio>
#include <cstring>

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
    // The GNU strerror_r answers its text, in the buffer or a static one.
    char tampon[128];
    Completer(e, ": %s", strerror_r(code, tampon, sizeof tampon));
}

}  // namespace pilote_reel
