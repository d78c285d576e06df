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
#include "posix/descripteur.h"

namespace pilote_reel {
namespace {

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
    if (erreur == EINPROGRESS &&
        (AttendreDescripteur(s, POLLOUT, delaiMs) & (POLLOUT | POLLERR | POLLHUP))) {
        socklen_t taille = sizeof erreur;
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &erreur, &taille) == 0 && erreur == 0)
            return s;
    }
    close(s);
    return -1;
}

// A peer that has gone must not raise SIGPIPE in the client application.
ssize_t EnvoyerSansSignal(int s, const void *octets, size_t taille)
{
    return send(s, octets, taille, MSG_NOSIGNAL);
}

}  // namespace

Faute OuvrirLigne(const Destination &d, uint8_t pad, const Echeance &echeance, Poignee *ligne)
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
        const uint32_t restant = echeance.Restant();
        if (restant == 0)
            break;
        int s = Connecter(a, restant);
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

Faute EcrireLigne(Poignee ligne, const uint8_t *octets, size_t taille, const Echeance &echeance)
{
    return EcrireDescripteur(static_cast<int>(ligne), EnvoyerSansSignal, octets, taille, echeance);
}

Faute LireLigne(Poignee ligne, uint8_t *octets, size_t taille, uint32_t delaiMs, size_t *lus)
{
    return LireDescripteur(static_cast<int>(ligne), octets, taille, delaiMs, lus);
}

}  // namespace pilote_reel
