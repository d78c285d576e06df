/*
 * Decides what the test driver answers, from one set of settings shared behind a mutex. The
 * setters change it, and Identifier and Repondre read it under the same lock, so a test may change
 * the answer while calls run on other threads. A setting holds until it is replaced or
 * ReinitialiserReponse restores the defaults.
 */
#include "reponse.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "mirdo_pilote.h"
#include "pilote_test.h"

namespace pilote_test {
namespace {

const char NOM[] = "Recording test driver";

// The bytes set are kept in a block from malloc: nothing here throws (see
// journal.cpp).
struct Reglages {
    std::array<char, 4> version{{'T', '0', '0', '1'}};
    bool echo = true;
    uint8_t *octets = nullptr;
    uint32_t longueur = 0;
    uint32_t annoncee = PILOTE_TEST_LONGUEUR_REELLE;
};

std::mutex verrou;
Reglages reglages;
// The bytes set go with the driver when it is unloaded.
struct Liberation {
    ~Liberation() { std::free(reglages.octets); }
} liberation;

// Under the lock.
void OublierOctets()
{
    // The pointer is nulled because the next setter, or the unloading, frees it again.
    std::free(reglages.octets);
    reglages.octets = nullptr;
    reglages.longueur = 0;
}

}  // namespace

void ReinitialiserReponse()
{
    std::lock_guard<std::mutex> garde(verrou);
    // Freed first: the assignment overwrites the only pointer to the block.
    OublierOctets();
    reglages = Reglages{};
}

void FixerVersion(const char *version)
{
    if (version == nullptr)
        return;
    std::lock_guard<std::mutex> garde(verrou);
    // Copies exactly four characters, looking for no terminator: the caller must supply at least
    // four.
    std::memcpy(reglages.version.data(), version, reglages.version.size());
}

bool FixerReponse(const void *octets, uint32_t longueur)
{
    if (octets == nullptr)
        longueur = 0;
    // Copied before locking, so a failed malloc leaves the previous answer in force. Zero bytes
    // need no block and set an empty answer, not the echo.
    void *copie = longueur > 0 ? std::malloc(longueur) : nullptr;
    if (longueur > 0 && copie == nullptr)
        return false;
    if (longueur > 0)
        std::memcpy(copie, octets, longueur);
    std::lock_guard<std::mutex> garde(verrou);
    OublierOctets();
    reglages.echo = false;
    reglages.octets = static_cast<uint8_t *>(copie);
    reglages.longueur = longueur;
    return true;
}

void ReponseEcho()
{
    std::lock_guard<std::mutex> garde(verrou);
    reglages.echo = true;
    OublierOctets();
}

void AnnoncerLongueur(uint32_t longueur)
{
    std::lock_guard<std::mutex> garde(verrou);
    reglages.annoncee = longueur;
}

void Identifier(uint8_t *identification)
{
    if (identification == nullptr)
        return;
    std::memset(identification, 0, MIRDO_TAILLE_IDENTIFICATION);
    std::memcpy(identification, NOM, sizeof NOM);
    std::lock_guard<std::mutex> garde(verrou);
    std::memcpy(identification + MIRDO_POSITION_VERSION, reglages.version.data(),
                reglages.version.size());
}

void Repondre(const void *message, uint32_t lgMessage, void *reponse, uint32_t *lgReponse)
{
    if (lgReponse == nullptr)
        return;
    std::lock_guard<std::mutex> garde(verrou);
    const auto *source = static_cast<const uint8_t *>(message);
    uint32_t longueur = message == nullptr ? 0 : lgMessage;
    if (!reglages.echo) {
        source = reglages.octets;
        longueur = reglages.longueur;
    }
    // *lgReponse holds the capacity on entry. A 10-byte echo into 4 bytes copies 4 and reports 4;
    // an announced length changes only the report, not the copy.
    uint32_t n = reponse == nullptr ? 0 : std::min(longueur, *lgReponse);
    if (n > 0)
        std::memmove(reponse, source, n);  // the caller may answer in place
    *lgReponse = reglages.annoncee == PILOTE_TEST_LONGUEUR_REELLE ? n : reglages.annoncee;
}

}  // namespace pilote_test
