// TCP lines on POSIX: non-blocking sockets waited on with poll(), Nagle's
// delay off so that each message leaves at once.
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "ligne.h"

namespace pilote_reel {
namespace {

// poll() on one socket; the events seen, 0 when the time ran out.
short Attendre(int s, short evenements, uint32_t delaiMs)
{
    pollfd p{s, evenements, 0};
    int n;
    do
        n = poll(&p, 1, static_cast<int>(delaiMs));
    while (n < 0 && errno == EINTR);
    return n > 0 ? p.revents : 0;
}

int Connecter(const addrinfo *a, uint32_t delaiMs)
{
    int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (s < 0)
        return -1;
    int un = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    if (connect(s, a->ai_addr, a->ai_addrlen) == 0)
        return s;
    int erreur = errno;
    if (erreur == EINPROGRESS && (Attendre(s, POLLOUT, delaiMs) & (POLLOUT | POLLERR | POLLHUP))) {
        socklen_t taille = sizeof erreur;
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &erreur, &taille) == 0 && erreur == 0)
            return s;
    }
    close(s);
    return -1;
}

}  // namespace

Faute OuvrirLigne(const Destination &d, uint8_t pad, uint32_t delaiMs, Poignee *ligne)
{
    const uint32_t port = uint32_t{d.port} + pad;
    if (port > 65535)
        return Faute::Ouverture;
    char service[8];
    std::snprintf(service, sizeof service, "%u", static_cast<unsigned>(port));
    // Zeroed hints: IPv4 and IPv6 alike.
    addrinfo indices{};
    indices.ai_socktype = SOCK_STREAM;
    indices.ai_flags = AI_NUMERICSERV;
    addrinfo *liste = nullptr;
    if (getaddrinfo(d.hote, service, &indices, &liste) != 0)
        return Faute::Ouverture;
    Faute f = Faute::Ouverture;
    for (const addrinfo *a = liste; a != nullptr; a = a->ai_next) {
        int s = Connecter(a, delaiMs);
        if (s >= 0) {
            *ligne = s;
            f = Faute::Aucune;
            break;
        }
    }
    freeaddrinfo(liste);
    return f;
}

void FermerLigne(Poignee ligne)
{
    close(static_cast<int>(ligne));
}

Faute EcrireLigne(Poignee ligne, const uint8_t *octets, size_t taille, uint32_t delaiMs)
{
    const int s = static_cast<int>(ligne);
    while (taille > 0) {
        ssize_t n = send(s, octets, taille, MSG_NOSIGNAL);
        if (n > 0) {
            octets += n;
            taille -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (Attendre(s, POLLOUT, delaiMs) == 0)
                return Faute::Delai;
        } else {
            return Faute::Coupure;
        }
    }
    return Faute::Aucune;
}

Faute LireLigne(Poignee ligne, uint8_t *octets, size_t taille, uint32_t delaiMs, size_t *lus)
{
    const int s = static_cast<int>(ligne);
    // With no time to wait, read what is there without a poll first.
    if (delaiMs > 0 && Attendre(s, POLLIN, delaiMs) == 0)
        return Faute::Delai;
    ssize_t n;
    do
        n = recv(s, octets, taille, 0);
    while (n < 0 && errno == EINTR);
    if (n > 0) {
        *lus = static_cast<size_t>(n);
        return Faute::Aucune;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return Faute::Delai;
    return Faute::Coupure;
}

}  // namespace pilote_reel
