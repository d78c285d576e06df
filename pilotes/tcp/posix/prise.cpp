// TCP lines on POSIX, Nagle's delay off so that each message leaves at
// once. The connection is made non-blocking, within the time, then the
// socket is left blocking: writes never block (MSG_DONTWAIT, then poll() for
// room), and a read that must wait is one recv() under the socket's receive
// timeout, the answer's floor on this system: a poll() then a read would
// cost a second call and a second wake-up at every answer. The timeout is
// set only when the wait differs from the last one told (a whole exchange's
// reads at the same T= set it once).
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ligne.h"
#include "posix/descripteur.h"

namespace pilote_reel {
namespace {

// The address as a reason shows it: 192.168.1.20:4001, [::1]:4001.
void NommerAdresse(const addrinfo *a, uint32_t port, char *nom, size_t taille)
{
    char hote[NI_MAXHOST] = "?";
    getnameinfo(a->ai_addr, a->ai_addrlen, hote, sizeof hote, nullptr, 0, NI_NUMERICHOST);
    std::snprintf(nom, taille, a->ai_family == AF_INET6 ? "[%s]:%u" : "%s:%u", hote,
                  static_cast<unsigned>(port));
}

int Connecter(const addrinfo *a, uint32_t port, uint32_t delaiMs, Explication *e)
{
    char nom[NI_MAXHOST + 16];
    NommerAdresse(a, port, nom, sizeof nom);
    int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (s < 0) {
        ExpliquerSysteme(e, errno, "socket for %s", nom);
        return -1;
    }
    int un = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    int erreur = connect(s, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    if (erreur == EINPROGRESS) {
        if (AttendreDescripteur(s, POLLOUT, delaiMs) & (POLLOUT | POLLERR | POLLHUP)) {
            socklen_t taille = sizeof erreur;
            if (getsockopt(s, SOL_SOCKET, SO_ERROR, &erreur, &taille) != 0)
                erreur = errno;
        } else {
            Expliquer(e, "connect %s: no answer within %lu ms", nom,
                      static_cast<unsigned long>(delaiMs));
        }
    }
    if (erreur == 0 && fcntl(s, F_SETFL, 0) == 0)
        return s;
    if (erreur != EINPROGRESS)
        ExpliquerSysteme(e, erreur != 0 ? erreur : errno, "connect %s", nom);
    close(s);
    return -1;
}

// Never blocks; a peer that has gone must not raise SIGPIPE in the client
// application.
ssize_t EnvoyerSansSignal(int s, const void *octets, size_t taille)
{
    return send(s, octets, taille, MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool DireAttente(Poignee &ligne, uint32_t delaiMs)
{
    if (ligne.attenteLecture == delaiMs)
        return true;
    timeval t{static_cast<time_t>(delaiMs / 1000),
              static_cast<suseconds_t>((delaiMs % 1000) * 1000)};
    if (setsockopt(static_cast<int>(ligne.systeme), SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) != 0)
        return false;
    ligne.attenteLecture = delaiMs;
    return true;
}

}  // namespace

Faute OuvrirLigne(const Destination &d, uint8_t pad, const Echeance &echeance, Poignee *ligne)
{
    Explication *e = ligne->explication;
    const uint32_t port = uint32_t{d.port} + pad;
    if (port > 65535) {
        Expliquer(e, "PAD %u is served on port %lu + %u, above 65535", pad,
                  static_cast<unsigned long>(d.port), pad);
        return Faute::Ouverture;
    }
    char service[8];
    std::snprintf(service, sizeof service, "%u", static_cast<unsigned>(port));
    // Zeroed hints: IPv4 and IPv6 alike.
    addrinfo indices{};
    indices.ai_socktype = SOCK_STREAM;
    indices.ai_flags = AI_NUMERICSERV;
    addrinfo *liste = nullptr;
    const int resolution = getaddrinfo(d.hote, service, &indices, &liste);
    if (resolution != 0) {
        Expliquer(e, "resolve %s: %s", d.hote,
                  resolution == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(resolution));
        return resolution == EAI_MEMORY ? Faute::Memoire : Faute::Ouverture;
    }
    Faute f = Faute::Ouverture;
    for (const addrinfo *a = liste; a != nullptr; a = a->ai_next) {
        const uint32_t restant = echeance.Restant();
        if (restant == 0) {
            if (a == liste)
                Expliquer(e, "connect %s:%lu: the exchange's %lu ms were up", d.hote,
                          static_cast<unsigned long>(port),
                          static_cast<unsigned long>(echeance.Delai()));
            break;
        }
        int s = Connecter(a, port, restant, e);
        if (s >= 0) {
            ligne->systeme = s;
            ligne->attenteLecture = 0;
            f = Faute::Aucune;
            break;
        }
    }
    freeaddrinfo(liste);
    return f;
}

void FermerLigne(const Poignee &ligne)
{
    close(static_cast<int>(ligne.systeme));
}

Faute EcrireLigne(const Poignee &ligne, const uint8_t *octets, size_t taille,
                  const Echeance &echeance)
{
    return EcrireDescripteur(static_cast<int>(ligne.systeme), EnvoyerSansSignal, octets, taille,
                             echeance, ligne.explication);
}

Faute LireLigne(Poignee &ligne, uint8_t *octets, size_t taille, uint32_t delaiMs, size_t *lus)
{
    const int s = static_cast<int>(ligne.systeme);
    // With no time to wait, only what is there.
    if (delaiMs > 0 && !DireAttente(ligne, delaiMs)) {
        ExpliquerSysteme(ligne.explication, errno, "set the socket's receive timeout");
        return Faute::Coupure;
    }
    ssize_t n;
    do
        n = recv(s, octets, taille, delaiMs == 0 ? MSG_DONTWAIT : 0);
    while (n < 0 && errno == EINTR);
    if (n > 0) {
        *lus = static_cast<size_t>(n);
        return Faute::Aucune;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return Faute::Delai;
    // 0: the other end has closed; else reset, or the connection failed.
    if (n == 0)
        Expliquer(ligne.explication, "the reader closed the connection");
    else
        ExpliquerSysteme(ligne.explication, errno, "recv");
    return Faute::Coupure;
}

}  // namespace pilote_reel
