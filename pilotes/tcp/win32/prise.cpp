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
    // The static local is initialised once even if several threads arrive together: the others
    // wait for the lambda to finish. A failed start is remembered too, so later calls answer false
    // without trying again.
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
    // Winsock reports a refused non-blocking connect in the error set, not the write set. Without
    // this set a refusal would go unseen until the whole delay had passed.
    FD_SET(s, &erreur);
    // Split into seconds and microseconds: 2500 ms gives 2 s and 500000 us.
    timeval delai{static_cast<long>(delaiMs / 1000), static_cast<long>((delaiMs % 1000) * 1000)};
    int n = sens == Sens::Lecture ? select(0, &pret, nullptr, &erreur, &delai)
                                  : select(0, nullptr, &pret, &erreur, &delai);
    // Zero (time out) and SOCKET_ERROR both answer false, so callers treat a failing select() as a
    // wait that ran out.
    return n > 0;
}

// The address as a reason shows it: 192.168.1.20:4001, [::1]:4001.
void NommerAdresse(const addrinfo *a, unsigned port, char *nom, size_t taille)
{
    char hote[NI_MAXHOST] = "?";
    // NI_NUMERICHOST keeps the address in figures and so avoids a reverse name lookup.
    getnameinfo(a->ai_addr, static_cast<socklen_t>(a->ai_addrlen), hote, sizeof hote, nullptr, 0,
                NI_NUMERICHOST);
    std::snprintf(nom, taille, a->ai_family == AF_INET6 ? "[%s]:%u" : "%s:%u", hote, port);
}

// Answers a connected, non-blocking socket that the caller must close, or INVALID_SOCKET with the
// reason in e and nothing left open.
SOCKET Connecter(const addrinfo *a, unsigned port, uint32_t delaiMs, Explication *e)
{
    char nom[NI_MAXHOST + 16];
    NommerAdresse(a, port, nom, sizeof nom);
    SOCKET s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s == INVALID_SOCKET) {
        ExpliquerSysteme(e, WSAGetLastError(), "socket for %s", nom);
        return s;
    }
    u_long nonBloquant = 1;
    BOOL un = TRUE;
    // Must come before connect(), which would otherwise block for as long as the system likes and
    // ignore delaiMs.
    ioctlsocket(s, FIONBIO, &nonBloquant);
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&un), sizeof un);
    if (connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0)
        return s;
    int erreur = WSAGetLastError();
    if (erreur == WSAEWOULDBLOCK) {
        if (!Attendre(s, Sens::Ecriture, delaiMs)) {
            Expliquer(e, "connect %s: no answer within %lu ms", nom,
                      static_cast<unsigned long>(delaiMs));
            closesocket(s);
            return INVALID_SOCKET;
        }
        // A ready socket has either connected or failed; SO_ERROR tells which, 0 meaning
        // connected. The result replaces WSAEWOULDBLOCK in erreur, so the reason below names the
        // real failure.
        int taille = sizeof erreur;
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&erreur), &taille) != 0)
            erreur = WSAGetLastError();
        if (erreur == 0)
            return s;
    }
    ExpliquerSysteme(e, erreur, "connect %s", nom);
    closesocket(s);
    return INVALID_SOCKET;
}

}  // namespace

// Tries each resolved address in turn under one shared deadline and keeps the first that connects.
// ligne->systeme is written only on success; on any fault there is nothing to close.
Faute OuvrirLigne(const Destination &d, uint8_t pad, const Echeance &echeance, Poignee *ligne)
{
    Explication *e = ligne->explication;
    // Each PAD has its own port: 4001 with PAD 3 gives 4004. The sum is made in unsigned so that
    // 65500 + 40 shows as 65540 and is refused, not wrapped to a low port.
    const unsigned port = unsigned{d.port} + pad;
    if (port > 65535) {
        Expliquer(e, "PAD %u is served on port %u + %u, above 65535", pad, unsigned{d.port}, pad);
        return Faute::Ouverture;
    }
    if (!WinsockPret()) {
        Expliquer(e, "Winsock 2.2 cannot be started");
        return Faute::Ouverture;
    }
    char service[8];
    std::snprintf(service, sizeof service, "%u", port);
    // Zeroed hints: IPv4 and IPv6 alike.
    addrinfo indices{};
    indices.ai_socktype = SOCK_STREAM;
    indices.ai_protocol = IPPROTO_TCP;
    addrinfo *liste = nullptr;
    const int resolution = getaddrinfo(d.hote, service, &indices, &liste);
    // getaddrinfo() returns its error code directly, and on failure there is no list to free.
    if (resolution != 0) {
        ExpliquerSysteme(e, resolution, "resolve %s", d.hote);
        return resolution == EAI_MEMORY ? Faute::Memoire : Faute::Ouverture;
    }
    Faute f = Faute::Ouverture;
    for (const addrinfo *a = liste; a != nullptr; a = a->ai_next) {
        const uint32_t restant = echeance.Restant();
        if (restant == 0) {
            // Only when no address was tried is a reason written here; later in the list, the
            // reason left by the last failed attempt is kept, as it says more.
            if (a == liste)
                Expliquer(e, "connect %s:%u: the exchange's %lu ms were up", d.hote, port,
                          static_cast<unsigned long>(echeance.Delai()));
            break;
        }
        // An attempt may use all the time left: with 3000 ms at the start and a first address
        // refused after 200, the second gets about 2800.
        SOCKET s = Connecter(a, port, restant, e);
        if (s != INVALID_SOCKET) {
            ligne->systeme = static_cast<intptr_t>(s);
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
    // The handle in ligne keeps its old value, so this must run only once for each successful
    // OuvrirLigne.
    closesocket(static_cast<SOCKET>(ligne.systeme));
}

// Sends until the system has accepted every byte, which does not mean the other end has read them.
// After Faute::Delai or Faute::Coupure, part of the message may already have left, so the stream
// can stand in the middle of a message.
Faute EcrireLigne(const Poignee &ligne, const uint8_t *octets, size_t taille,
                  const Echeance &echeance)
{
    const SOCKET s = static_cast<SOCKET>(ligne.systeme);
    const size_t total = taille;
    while (taille > 0) {
        // The cap keeps the length within the int that send() takes: 150000 bytes go as 65536,
        // 65536 and 18928 when each piece is accepted whole.
        int morceau = taille > 0x10000 ? 0x10000 : static_cast<int>(taille);
        int n = send(s, reinterpret_cast<const char *>(octets), morceau, 0);
        if (n > 0) {
            octets += n;
            taille -= static_cast<size_t>(n);
        } else if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            // The clock is read only when there is a wait to make.
            const uint32_t restant = echeance.Restant();
            if (restant == 0 || !Attendre(s, Sens::Ecriture, restant)) {
                Expliquer(ligne.explication,
                          "the line took %lu of the %lu bytes of the message within %lu ms",
                          static_cast<unsigned long>(total - taille),
                          static_cast<unsigned long>(total),
                          static_cast<unsigned long>(echeance.Delai()));
                return Faute::Delai;
            }
        } else {
            ExpliquerSysteme(ligne.explication, WSAGetLastError(), "send");
            return Faute::Coupure;
        }
    }
    return Faute::Aucune;
}

// Makes at most one recv(), so it may give fewer bytes than asked and the caller must loop for a
// whole message. *lus is set only with Faute::Aucune. taille must be above 0, because a recv() of
// 0 is taken as the connection closed.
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
    const int erreur = n == SOCKET_ERROR ? WSAGetLastError() : 0;
    // The usual answer when delaiMs is 0 and nothing has arrived; it can also follow a select()
    // that reported the socket ready.
    if (erreur == WSAEWOULDBLOCK)
        return Faute::Delai;
    if (n == 0)
        Expliquer(ligne.explication, "the reader closed the connection");
    else
        ExpliquerSysteme(ligne.explication, erreur, "recv");
    return Faute::Coupure;
}

}  // namespace pilote_reel
