// The forgery: the low k bits of an FNV-1a step depend only on the low k
// bits of the hash so far and of the byte. Two blocks that give the same low
// bits from one state give the same low bits from any later state that
// shares them; a name made of n choices between two such blocks is one of
// 2^n names with the same low bits.
#include "noms_forges.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace mirdo::test {

namespace {

uint64_t Pas(uint64_t h, const std::string &bloc)
{
    for (char c : bloc)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Two blocks of four characters that take `h` to the same low bits.
std::pair<std::string, std::string> Paire(uint64_t h, uint64_t masque)
{
    static const char ALPHABET[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::unordered_map<uint64_t, std::string> vus;
    std::string bloc(4, ' ');
    for (int n = 0;; ++n) {
        for (int i = 0, reste = n; i < 4; ++i, reste /= 36)
            bloc[i] = ALPHABET[reste % 36];
        const auto [it, neuf] = vus.emplace(Pas(h, bloc) & masque, bloc);
        if (!neuf)
            return {it->second, bloc};
    }
}

}  // namespace

std::vector<std::string> NomsForges(int bits, int blocs)
{
    const uint64_t masque = (uint64_t{1} << bits) - 1;
    uint64_t h = 14695981039346656037ull;
    std::vector<std::string> noms{""};
    for (int i = 0; i < blocs; ++i) {
        const auto [a, b] = Paire(h, masque);
        h = Pas(h, a);
        std::vector<std::string> suite;
        suite.reserve(2 * noms.size());
        for (const std::string &nom : noms) {
            suite.push_back(nom + a);
            suite.push_back(nom + b);
        }
        noms.swap(suite);
    }
    return noms;
}

std::string FichierDeSections(const std::vector<std::string> &noms)
{
    std::string texte;
    for (const std::string &nom : noms)
        texte += "[" + nom + "]\nk=" + nom + "\n";
    return texte;
}

}  // namespace mirdo::test
