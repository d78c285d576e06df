// A client application that returns from main with sessions open on the
// simulated driver, as an application that forgets to close them does. It
// checks first that the trace file named by its argument was written, so
// that the test can tell its removal at exit from its absence. With a second
// argument "fork" (POSIX), a child forked with the sessions open returns
// from main first, and the parent checks that it exited cleanly and left the
// trace file alone. Linked to the library as a client application is.
#include <cstdio>
#include <cstring>

#include "mirdo.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

bool Existe(const char *chemin)
{
    std::FILE *fichier = std::fopen(chemin, "rb");
    if (fichier == nullptr)
        return false;
    std::fclose(fichier);
    return true;
}

// 0 in the parent when the child returned from main and exited with 0, the
// trace file still there; in the child, -1: it goes on to return from main.
int Fourcher(const char *trace)
{
#ifdef _WIN32
    (void)trace;
    return 6;
#else
    // Forked once the trace timer has rewritten the file (a new file each
    // time): its thread is then past its start-up, during which the
    // runtime's own locks may be held, and a child inherits them held. The
    // library gives no event for it; the file is looked at every 10 ms, 10 s
    // at most.
    struct stat premier;
    if (stat(trace, &premier) != 0)
        return 8;
    for (int essai = 0;; ++essai) {
        struct stat present;
        if (stat(trace, &present) == 0 && present.st_ino != premier.st_ino)
            break;
        if (essai == 1000)
            return 9;
        const timespec attente{0, 10 * 1000 * 1000};
        nanosleep(&attente, nullptr);
    }
    const pid_t pid = fork();
    if (pid == 0)
        return -1;
    int statut = 0;
    if (pid < 0 || waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut) ||
        WEXITSTATUS(statut) != 0)
        return 5;
    return Existe(trace) ? 0 : 7;
#endif
}

}  // namespace

#include "mirdo.h"

int main(int argc, char **argv)
{
    uint16_t premiere = 0, seconde = 0;
    uint8_t lad = 0;
    if (OuvrirSession("SORTIE", "LECT1", &premiere, &lad) != CR_OK ||
        OuvrirSession("AUTRE", "LECT1", &seconde, &lad) != CR_OK)
        return 2;
    if (argc > 1 && !Existe(argv[1]))
        return 4;
    if (argc > 2 && std::strcmp(argv[2], "fork") == 0) {
        const int enfant = Fourcher(argv[1]);
        if (enfant >= 0)
            return enfant;
    }
    return 0;  // sessions still open
}
