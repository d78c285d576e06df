// TCP lines on Windows: Winsock sockets in non-blocking mode waited on with
// select(), Nagle's delay off so that each message leaves at once.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>

#include "ligne.h"

namespace pilote_reel {
namespace {

// Winsock is started once, on the first connection, and never stopped:
// lines may still be closed at process detach.
bool WinsockPret()
{
    static const bool pret = [] {
        WSADATA donnees;
        return WSAStartup(MAKEWORD(2, 2), &donnees) == 0;
    }();
    return pret;
}

enum class Sens { Lecture, Ecriture };

// select() on one socket; true when it is ready (or in error) in time.
bool Attendre(SOCKET s, Sens sens, uint32_t delaiMs)
{
    fd_set pret, erreur;
    FD_ZERO(&pret);
    FD_ZERO(&erreur);
    FD_SET(s, &pret);
    FD_SET(s, &erreur);
    timeval delai{static_cast<long>(delaiMs / 1000), static_cast<long>((delaiMs % 1000) * 1000)};
    int n = sens == Sens::Lecture ? select(0, &pret, nullptr, &erreur, &delai)
                                  : select(0, nullptr, &pret, &erreur, &delai);
    return n > 0;
}

SOCKET Connecter(const addrinfo *a, uint32_t delaiMs)
{
    SOCKET s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s == INVALID_SOCKET)
        return s;
    u_long nonBloquant = 1;
    BOOL un = TRUE;
    ioctlsocket(s, FIONBIO, &nonBloquant);
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&un), sizeof un);
    if (connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0)
        return s;
    if (WSAGetLastError() == WSAEWOULDBLOCK && Attendre(s, Sens::Ecriture, delaiMs)) {
        int erreur = 0;
        int taille = sizeof erreur;
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&erreur), &taille) == 0 &&
            erreur == 0)
            return s;
    }
    closesocket(s);
    return INVALID_SOCKET;
}

}  // namespace

Faute OuvrirLigne(const Destination &d, uint8_t pad, const Echeance &echeance, Poignee *ligne)
{
    const unsigned port = unsigned{d.port} + pad;
    if (port > 65535 || !WinsockPret())
        return Faute::Ouverture;
    char service[8];
    std::snprintf(service, sizeof service, "%u", port);
    // Zeroed hints: IPv4 and IPv6 alike.
    addrinfo indices{};
    indices.ai_socktype = SOCK_STREAM;
    indices.ai_protocol = IPPROTO_TCP;
    addrinfo *liste = nullptr;
    const int resolution = getaddrinfo(d.hote, service, &indices, &liste);
    if (resolution != 0)
        return resolution == EAI_MEMORY ? Faute::Memoire : Faute::Ouverture;
    Faute f = Faute::Ouverture;
    for (const addrinfo *a = liste; a != nullptr; a = a->ai_next) {
        const uint32_t restant = echeance.Restant();
        if (restant == 0)
            break;
        SOCKET s = Connecter(a, restant);
        if (s != INVALID_SOCKET) {
            *ligne = Poignee{static_cast<intptr_t>(s)};
            f = Faute::Aucune;
            break;
        }
    }
    freeaddrinfo(liste);
    return f;
}

void FermerLigne(const Poignee &ligne)
{
    closesocket(static_cast<SOCKET>(ligne.systeme));
}

Faute EcrireLigne(const Poignee &ligne, const uint8_t *octets, size_t taille, const Echeance &echeance)
{
    const SOCKET s = static_cast<SOCKET>(ligne.systeme);
    while (taille > 0) {
        int morceau = taille > 0x10000 ? 0x10000 : static_cast<int>(taille);
        int n = send(s, reinterpret_cast<const char *>(octets), morceau, 0);
        if (n > 0) {
            octets += n;
            taille -= static_cast<size_t>(n);
        } else if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            // The clock is read only when there is a wait to make.
            const uint32_t restant = echeance.Restant();
            if (restant == 0 || !Attendre(s, Sens::Ecriture, restant))
                return Faute::Delai;
        } else {
            return Faute::Coupure;
        }
    }
    return Faute::Aucune;
}

Faute LireLigne(Poignee &ligne, uint8_t *octets, size_t taille, uint32_t delaiMs, size_t *lus)
{
    const SOCKET s = static_cast<SOCKET>(ligne.systeme);
    // With no time to wait, read what is there without a select first.
    if (delaiMs > 0 && !Attendre(s, Sens::Lecture, delaiMs))
        return Faute::Delai;
    int voulus = taille > 0x10000 ? 0x10000 : static_cast<int>(taille);
    int n = recv(s, reinterpret_cast<char *>(octets), voulus, 0);
    if (n > 0) {
        *lus = static_cast<size_t>(n);
        return Faute::Aucune;
    }
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
        return Faute::Delai;
    return Faute::Coupure;
}

}  // namespace pilote_reel
