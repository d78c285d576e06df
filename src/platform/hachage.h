// The hash and the probe of the library's open-addressing tables: the
// profile reader's index of sections (posix/profil_fichier.cpp), the
// checker's first lines (config/lignes_ini.cpp), the store's names and
// sessions (store/index.cpp, store/index_sessions.cpp). Pure code, compiled
// into both builds; it sits here, in the lowest layer, so that each of them
// can include it.
#ifndef MIRDO_PLATFORM_HACHAGE_H
#define MIRDO_PLATFORM_HACHAGE_H

#include <cstddef>
#include <cstdint>

namespace mirdo {

// The finaliser of MurmurHash3 (fmix64): every bit of its input reaches
// every bit of its output. FNV-1a alone carries a name's changes upwards
// only: its low bits, which pick the slot, depend on the low bits of the
// name's bytes alone, and a file of names chosen for it (131,072 sections
// all starting at one slot) made each insertion walk the whole cluster.
inline uint64_t Melanger(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

// FNV-1a over 64 bits of the bytes as `plier` gives them, then mixed; the
// same value on every system. `graine` tells apart the names of several
// spaces kept in one table (a key's section).
template <typename Plier>
uint64_t HacherOctets(const char *texte, size_t longueur, uint64_t graine, Plier plier)
{
    uint64_t h = 14695981039346656037ull ^ Melanger(graine);
    for (size_t i = 0; i < longueur; ++i)
        h = (h ^ static_cast<unsigned char>(plier(texte[i]))) * 1099511628211ull;
    return Melanger(h);
}

inline uint64_t HacherOctets(const char *texte, size_t longueur)
{
    return HacherOctets(texte, longueur, 0, [](char c) { return c; });
}

// Linear probing in a table of masque + 1 slots (a power of two), each 0
// when free: the slot of the key whose hash is `h`, that is the first slot
// from its own for which `estLaCle(slot)` holds, or the free one where it
// goes. The table is never full. `sondages`, when given, counts the slots
// looked at (the tests and benchmarks that watch the hash read it).
template <typename Case, typename EstLaCle>
size_t Sonder(const Case *cases, size_t masque, uint64_t h, EstLaCle &&estLaCle,
              uint64_t *sondages = nullptr)
{
    for (size_t i = static_cast<size_t>(h) & masque;; i = (i + 1) & masque) {
        if (sondages != nullptr)
            ++*sondages;
        if (cases[i] == 0 || estLaCle(cases[i]))
            return i;
    }
}

// The number of slots for `cles` keys: a power of two, at least 16, at
// least twice the keys, so that a probe stays short.
inline size_t NombreCases(size_t cles)
{
    size_t cases = 16;
    while (cases < 2 * cles)
        cases *= 2;
    return cases;
}

}  // namespace mirdo

#endif
