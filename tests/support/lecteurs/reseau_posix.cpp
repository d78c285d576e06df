/*
 * Gives the POSIX form of the socket and shell helpers; on Windows nothing here is compiled. Timed
 * calls wait in poll first and then make one transfer. The caller owns each returned descriptor
 * and gives it back through Fermer or Reinitialiser. Sockets are close-on-exec, so programs
 * started by Commande do not hold ports or connections open.
 */
#ifndef _WIN32
#include "reseau.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace mirdo::test::reseau {
namespace {

bool Pret(int s, short evenement, uint32_t delaiMs)
{
    pollfd p{s, evenement, 0};
    int n;
    // A signal restarts the wait with the whole delay. A hang-up or an error also counts as ready,
    // and the call that follows then reports it.
    do
        n = poll(&p, 1, static_cast<int>(delaiMs));
    while (n < 0 && errno == EINTR);
    return n > 0;
}

sockaddr_in Adresse(uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

Prise Ecouter(uint16_t port, uint16_t *choisi)
{
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int un = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
    sockaddr_in a = Adresse(port);
    socklen_t taille = sizeof a;
    // The port is read back after bind, because for port 0 the system chooses it only then.
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &taille) != 0) {
        close(s);
        return AUCUNE;
    }
    *choisi = ntohs(a.sin_port);
    return s;
}

Prise Accepter(Prise ecoute, uint32_t delaiMs)
{
    if (!Pret(static_cast<int>(ecoute), POLLIN, delaiMs))
        return AUCUNE;
    // An accepted socket does not inherit close-on-exec from the listener, so it is asked for
    // again.
    int s = accept4(static_cast<int>(ecoute), nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0)
        return AUCUNE;
    int un = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    return s;
}

Prise Connecter(uint16_t port)
{
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Adresse(port);
    int un = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    if (connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(s);
        return AUCUNE;
    }
    return s;
}

int Lire(Prise prise, uint8_t *octets, size_t taille, uint32_t delaiMs)
{
    if (!Pret(static_cast<int>(prise), POLLIN, delaiMs))
        return 0;
    ssize_t n = recv(static_cast<int>(prise), octets, taille, 0);
    // An orderly end (0) joins the errors as -1, since 0 already means that the delay ran out.
    return n > 0 ? static_cast<int>(n) : -1;
}

bool Ecrire(Prise prise, const uint8_t *octets, size_t taille)
{
    // One send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL
    // turns a closed peer into a false result instead of a SIGPIPE that would end the test
    // program.
    while (taille > 0) {
        ssize_t n = send(static_cast<int>(prise), octets, taille, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        octets += n;
        taille -= static_cast<size_t>(n);
    }
    return true;
}

int EcrireUnPeu(Prise prise, const uint8_t *octets, size_t taille, uint32_t delaiMs)
{
    const int s = static_cast<int>(prise);
    if (!Pret(s, POLLOUT, delaiMs))
        return 0;
    // POLLOUT promises some room, not room for everything: MSG_DONTWAIT makes send take what fits
    // and return.
    ssize_t n = send(s, octets, taille, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return 0;
    return n > 0 ? static_cast<int>(n) : -1;
}

void Fermer(Prise prise)
{
    if (prise != AUCUNE)
        close(static_cast<int>(prise));
}

void Reinitialiser(Prise prise)
{
    linger l{1, 0};
    setsockopt(static_cast<int>(prise), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    Fermer(prise);
}

void PetitTamponReception(Prise ecoute, int octets)
{
    setsockopt(static_cast<int>(ecoute), SOL_SOCKET, SO_RCVBUF, &octets, sizeof octets);
}

Prise EcouterSourd(const char *adresse, uint16_t port, Prise *bouchon)
{
    sockaddr_in a = Adresse(port);
    if (inet_pton(AF_INET, adresse, &a.sin_addr) != 1)
        return AUCUNE;
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int b = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int un = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
    // The system completes the handshake by itself, so this connect succeeds although nothing
    // accepts it. It must come after listen, or it would be refused.
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(s, 0) != 0 ||
        connect(b, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(s);
        close(b);
        return AUCUNE;
    }
    *bouchon = b;
    return s;
}

int NombreDAdresses(const char *nom)
{
    addrinfo indices{};
    indices.ai_socktype = SOCK_STREAM;
    addrinfo *liste = nullptr;
    // The service "1" is a plain port number, and the stream type in the hints keeps an address
    // from being listed once per socket type.
    if (getaddrinfo(nom, "1", &indices, &liste) != 0)
        return 0;
    int n = 0;
    for (const addrinfo *a = liste; a != nullptr; a = a->ai_next)
        ++n;
    freeaddrinfo(liste);
    return n;
}

int Commande(const std::string &commande)
{
    int statut = std::system(commande.c_str());
    // A shell ended by a signal, or one that could not be started, gives -1, which no exit status
    // can equal.
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

uint32_t Processus()
{
    return static_cast<uint32_t>(getpid());
}

std::string Variable(const char *nom)
{
    const char *valeur = std::getenv(nom);
    return valeur != nullptr ? valeur : "";
}

}  // namespace mirdo::test::reseau
#endif
