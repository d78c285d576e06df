/*
 * Formats reasons into the fixed area of an Explication: Expliquer starts at its beginning,
 * Completer at its current end, and both go through Ecrire, which cuts what does not fit and keeps
 * the text terminated.
 */
#include "explication.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace pilote_reel {
namespace {

constexpr size_t OCTETS_MONTRES = 12;

void Ecrire(Explication *e, size_t depuis, const char *format, va_list arguments)
{
    if (depuis < sizeof e->texte)
        std::vsnprintf(e->texte + depuis, sizeof e->texte - depuis, format, arguments);
}

}  // namespace

void Expliquer(Explication *e, const char *format, ...)
{
    if (e == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    Ecrire(e, 0, format, arguments);
    va_end(arguments);
}

void Completer(Explication *e, const char *format, ...)
{
    if (e == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    // The end is found from the terminator, so successive calls append in order; once the area is
    // full, they add nothing.
    Ecrire(e, std::strlen(e->texte), format, arguments);
    va_end(arguments);
}

void CompleterOctets(Explication *e, const uint8_t *octets, size_t taille)
{
    // With 14 bytes, 12 are shown and " ..." follows.
    const size_t n = taille < OCTETS_MONTRES ? taille : OCTETS_MONTRES;
    Completer(e, ":");
    for (size_t i = 0; i < n; ++i)
        Completer(e, " %02X", octets[i]);
    if (taille > n)
        Completer(e, " ...");
}

}  // namespace pilote_reel
