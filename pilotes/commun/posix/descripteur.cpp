// Writes and reads on a non-blocking descriptor, waited on with poll().
#include "posix/descripteur.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pilote_reel {

short AttendreDescripteur(int fd, short evenements, uint32_t delaiMs)
{
    pollfd p{fd, evenements, 0};
    int n;
    do
        n = poll(&p, 1, static_cast<int>(delaiMs));
    while (n < 0 && errno == EINTR);
    return n > 0 ? p.revents : 0;
}

Faute EcrireDescripteur(int fd, Envoi envoyer, const uint8_t *octets, size_t taille,
                        const Echeance &echeance, Explication *e)
{
    const size_t total = taille;
    while (taille > 0) {
        const ssize_t n = envoyer(fd, octets, taille);
        if (n > 0) {
            octets += n;
            taille -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The clock is read only when there is a wait to make.
            const uint32_t restant = echeance.Restant();
            if (restant == 0 || AttendreDescripteur(fd, POLLOUT, restant) == 0) {
                Expliquer(e, "the line took %lu of the %lu bytes of the message within %lu ms",
                          static_cast<unsigned long>(total - taille),
                          static_cast<unsigned long>(total),
                          static_cast<unsigned long>(echeance.Delai()));
                return Faute::Delai;
            }
        } else {
            ExpliquerSysteme(e, n < 0 ? errno : EIO, "write");
            return Faute::Coupure;
        }
    }
    return Faute::Aucune;
}

Faute LireDescripteur(int fd, uint8_t *octets, size_t taille, uint32_t delaiMs, size_t *lus,
                      Explication *e)
{
    // With no time to wait, read what is there without a poll first.
    if (delaiMs > 0 && AttendreDescripteur(fd, POLLIN, delaiMs) == 0)
        return Faute::Delai;
    ssize_t n;
    do
        n = read(fd, octets, taille);
    while (n < 0 && errno == EINTR);
    if (n > 0) {
        *lus = static_cast<size_t>(n);
        return Faute::Aucune;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return Faute::Delai;
    // 0 after the descriptor said it was ready: the other end is gone (a
    // closed connection; a pty whose master closed, or a removed adapter,
    // answers EIO).
    if (n == 0)
        Expliquer(e, "the device is gone (read: end of file)");
    else
        ExpliquerSysteme(e, errno, "read");
    return Faute::Coupure;
}

}  // namespace pilote_reel
