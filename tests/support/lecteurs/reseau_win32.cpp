/*
 * Gives the Winsock form of the socket helpers, and runs host shell commands from a program under
 * wine. Functions that can be the first to need Winsock start it themselves; those handed a socket
 * rely on that earlier start. Timed calls wait in select before the transfer. Commande cannot get
 * a status from the process it creates, so it polls for a marker file that the shell writes.
 */
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "reseau.h"

namespace mirdo::test::reseau {
namespace {

void Demarrer()
{
    // A static local is initialised once even when several threads arrive together, so WSAStartup
    // runs a single time however often this is called.
    static const bool pret = [] {
        WSADATA d;
        return WSAStartup(MAKEWORD(2, 2), &d) == 0;
    }();
    (void)pret;
}

bool Pret(SOCKET s, uint32_t delaiMs)
{
    fd_set lecture;
    FD_ZERO(&lecture);
    FD_SET(s, &lecture);
    // The delay is split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
    timeval t{static_cast<long>(delaiMs / 1000), static_cast<long>((delaiMs % 1000) * 1000)};
    // Winsock ignores the first argument of select. A closed connection also counts as readable,
    // and the recv that follows reports the end.
    return select(0, &lecture, nullptr, nullptr, &t) > 0;
}

sockaddr_in Adresse(uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

void SansDelai(SOCKET s)
{
    BOOL un = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&un), sizeof un);
}

}  // namespace

Prise Ecouter(uint16_t port, uint16_t *choisi)
{
    Demarrer();
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    BOOL un = TRUE;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char *>(&un), sizeof un);
    sockaddr_in a = Adresse(port);
    int taille = sizeof a;
    // With port 0 the number exists only after bind, so getsockname comes last and puts it into
    // `a`.
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &taille) != 0) {
        closesocket(s);
        return AUCUNE;
    }
    *choisi = ntohs(a.sin_port);
    return static_cast<Prise>(s);
}

Prise Accepter(Prise ecoute, uint32_t delaiMs)
{
    if (!Pret(static_cast<SOCKET>(ecoute), delaiMs))
        return AUCUNE;
    SOCKET s = accept(static_cast<SOCKET>(ecoute), nullptr, nullptr);
    if (s == INVALID_SOCKET)
        return AUCUNE;
    SansDelai(s);
    return static_cast<Prise>(s);
}

Prise Connecter(uint16_t port)
{
    Demarrer();
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Adresse(port);
    SansDelai(s);
    if (connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        closesocket(s);
        return AUCUNE;
    }
    return static_cast<Prise>(s);
}

int Lire(Prise prise, uint8_t *octets, size_t taille, uint32_t delaiMs)
{
    if (!Pret(static_cast<SOCKET>(prise), delaiMs))
        return 0;
    int n = recv(static_cast<SOCKET>(prise), reinterpret_cast<char *>(octets),
                 static_cast<int>(taille), 0);
    // Both an orderly end (0) and an error become -1, leaving 0 to mean that nothing came in time.
    return n > 0 ? n : -1;
}

bool Ecrire(Prise prise, const uint8_t *octets, size_t taille)
{
    // send may accept fewer bytes than it is given: the pointer and the count move on until
    // nothing is left. A size of zero sends nothing and succeeds.
    while (taille > 0) {
        int n = send(static_cast<SOCKET>(prise), reinterpret_cast<const char *>(octets),
                     static_cast<int>(taille), 0);
        if (n <= 0)
            return false;
        octets += n;
        taille -= static_cast<size_t>(n);
    }
    return true;
}

int EcrireUnPeu(Prise prise, const uint8_t *octets, size_t taille, uint32_t delaiMs)
{
    const SOCKET s = static_cast<SOCKET>(prise);
    fd_set ecriture;
    FD_ZERO(&ecriture);
    FD_SET(s, &ecriture);
    timeval t{static_cast<long>(delaiMs / 1000), static_cast<long>((delaiMs % 1000) * 1000)};
    if (select(0, nullptr, &ecriture, nullptr, &t) <= 0)
        return 0;
    // Non-blocking for this one send: a blocking one waits for room for all.
    u_long oui = 1, non = 0;
    ioctlsocket(s, FIONBIO, &oui);
    int n = send(s, reinterpret_cast<const char *>(octets), static_cast<int>(taille), 0);
    // The error is read before the socket is put back to blocking, since that call may replace it.
    const int erreur = WSAGetLastError();
    ioctlsocket(s, FIONBIO, &non);
    // Room can be gone between select and send; that counts as no room, not as a failed
    // connection.
    if (n == SOCKET_ERROR && erreur == WSAEWOULDBLOCK)
        return 0;
    return n > 0 ? n : -1;
}

void Fermer(Prise prise)
{
    if (prise != AUCUNE)
        closesocket(static_cast<SOCKET>(prise));
}

void Reinitialiser(Prise prise)
{
    // Linger on with a zero time makes closesocket drop unsent data and send a reset, so it must
    // be set before the close.
    linger l{1, 0};
    setsockopt(static_cast<SOCKET>(prise), SOL_SOCKET, SO_LINGER,
               reinterpret_cast<const char *>(&l), sizeof l);
    Fermer(prise);
}

void PetitTamponReception(Prise ecoute, int octets)
{
    setsockopt(static_cast<SOCKET>(ecoute), SOL_SOCKET, SO_RCVBUF,
               reinterpret_cast<const char *>(&octets), sizeof octets);
}

Prise EcouterSourd(const char *adresse, uint16_t port, Prise *bouchon)
{
    Demarrer();
    sockaddr_in a = Adresse(port);
    if (inet_pton(AF_INET, adresse, &a.sin_addr) != 1)
        return AUCUNE;
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    SOCKET b = socket(AF_INET, SOCK_STREAM, 0);
    BOOL un = TRUE;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char *>(&un), sizeof un);
    // The connect is completed by the system without any accept, and needs the listener in place
    // first. If a step fails, both sockets are closed and `*bouchon` is left as it was.
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(s, 0) != 0 ||
        connect(b, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        closesocket(s);
        closesocket(b);
        return AUCUNE;
    }
    *bouchon = static_cast<Prise>(b);
    return static_cast<Prise>(s);
}

int NombreDAdresses(const char *nom)
{
    Demarrer();
    addrinfo indices{};
    indices.ai_socktype = SOCK_STREAM;
    addrinfo *liste = nullptr;
    // Asking for stream sockets only keeps one address from being counted once per socket type. A
    // name that does not resolve counts as 0.
    if (getaddrinfo(nom, "1", &indices, &liste) != 0)
        return 0;
    int n = 0;
    for (const addrinfo *a = liste; a != nullptr; a = a->ai_next)
        ++n;
    freeaddrinfo(liste);
    return n;
}

// Wine starts a program given by its Unix path as a host process, but
// neither waits for it nor hands back its status: the command writes its
// status into a file of ours (reached through drive Z:), which is waited for.
// Nor does wine 8 hand back its handles: what it leaves in the process
// information is what its own stack held, once the handle of this
// program's standard output (closing it cut the test's output off for
// good). Only handles that name the process and thread it reports are
// closed.
int Commande(const std::string &commande)
{
    static int numero = 0;
    // The process number and the counter give each command its own marker, so a result is not
    // taken for another's.
    const std::string marque = "/tmp/mirdo-commande-" + std::to_string(GetCurrentProcessId()) +
                               "-" + std::to_string(++numero);
    // The status goes to a ".t" file that is then renamed, so the polling below cannot read a
    // marker still being written. The ';' records the status of a failed command too. The whole
    // text stands between double quotes, so `commande` must not contain any.
    std::string ligne = "/bin/sh -c \"" + commande + "; echo $? > " + marque + ".t && mv " +
                        marque + ".t " + marque + "\"";
    // CreateProcessA wants a command line it may write to, hence a zero-ended copy.
    std::vector<char> tampon(ligne.begin(), ligne.end());
    tampon.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, tampon.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return -1;
    // The Get...Id calls answer 0 for a bad handle, so a reported number of 0 is ruled out first:
    // otherwise 0 would match 0.
    if (pi.dwThreadId != 0 && GetThreadId(pi.hThread) == pi.dwThreadId)
        CloseHandle(pi.hThread);
    if (pi.dwProcessId != 0 && GetProcessId(pi.hProcess) == pi.dwProcessId)
        CloseHandle(pi.hProcess);
    const std::string fichier = "Z:" + marque;
    // 3000 tries with 10 ms between them give the command about 30 seconds; after that the answer
    // is -1, as when the process could not be created.
    for (int essai = 0; essai < 3000; ++essai) {
        HANDLE h = CreateFileA(fichier.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            // The buffer starts as zeros and its last byte is never read into, so the text is
            // always ended. atoi stops at the newline: "3\n" gives 3.
            char texte[16] = {};
            DWORD lus = 0;
            ReadFile(h, texte, sizeof texte - 1, &lus, nullptr);
            CloseHandle(h);
            DeleteFileA(fichier.c_str());
            return std::atoi(texte);
        }
        Sleep(10);
    }
    return -1;
}

uint32_t Processus()
{
    return GetCurrentProcessId();
}

std::string Variable(const char *nom)
{
    char tampon[1024];
    DWORD n = GetEnvironmentVariableA(nom, tampon, sizeof tampon);
    // On success the call gives the length without the ending zero; when the buffer is too small
    // it gives the size needed. A value of 1024 characters or more therefore comes back empty,
    // like an unset one.
    return n > 0 && n < sizeof tampon ? std::string(tampon, n) : "";
}

}  // namespace mirdo::test::reseau
#endif
