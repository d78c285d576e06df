// Serial lines on Windows: the COM device with a line state built from the
// characteristics alone and every wait done by ReadFile under COMMTIMEOUTS.
// No modem line, no event mask, no WaitCommEvent: a port behind a pty (wine)
// or a virtual port without those still works.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "ligne.h"

namespace pilote_reel {
namespace {

BYTE Parite(char parite)
{
    switch (parite) {
    case 'E': return EVENPARITY;
    case 'O': return ODDPARITY;
    case 'M': return MARKPARITY;
    case 'S': return SPACEPARITY;
    default: return NOPARITY;
    }
}

// Built from nothing rather than read first: reading the state asks for
// modem lines that not every port has. DTR and RTS are raised, as a line
// opened on Linux has them (some readers draw their power from them); a port
// without modem lines (a pty under wine) refuses that and is set without.
bool ReglerDcb(HANDLE h, const Destination &d, bool lignesModem)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = d.vitesse;
    dcb.fBinary = TRUE;
    dcb.fParity = d.parite != 'N';
    dcb.fDtrControl = lignesModem ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = lignesModem ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    dcb.ByteSize = d.bitsDonnees;
    dcb.Parity = Parite(d.parite);
    dcb.StopBits = d.bitsArret == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return SetCommState(h, &dcb) != 0;
}

// A port without modem lines is no wire either (a pty under wine, a virtual
// port): it carries bytes, with no size, parity or stop bits, and wine's
// over a Linux pty refuses a frame other than 8N1 from its second opening
// on. There the frame is let go; a port with modem lines, a real one, that
// refuses the frame is refused.
bool Regler(HANDLE h, const Destination &d)
{
    if (ReglerDcb(h, d, true) || ReglerDcb(h, d, false))
        return true;
    DWORD lignes = 0;
    if (GetCommModemStatus(h, &lignes))
        return false;
    Destination octets = d;
    octets.bitsDonnees = 8;
    octets.parite = 'N';
    octets.bitsArret = 1;
    return ReglerDcb(h, octets, false);
}

// Reads: back with what is there at once (0), or within `delaiMs`.
bool DelaisLecture(HANDLE h, uint32_t delaiMs)
{
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = MAXDWORD;
    if (delaiMs > 0) {
        t.ReadTotalTimeoutMultiplier = MAXDWORD;
        t.ReadTotalTimeoutConstant = delaiMs;
    }
    return SetCommTimeouts(h, &t) != 0;
}

bool DelaisEcriture(HANDLE h, uint32_t delaiMs)
{
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = MAXDWORD;
    t.WriteTotalTimeoutConstant = delaiMs;
    return SetCommTimeouts(h, &t) != 0;
}

// A port whose device has gone may go on answering reads with nothing once
// their time is up (a pty hung up under wine does): the port's own error
// report then fails.
bool PortVivant(HANDLE h)
{
    DWORD erreurs = 0;
    COMSTAT etat;
    return ClearCommError(h, &erreurs, &etat) != 0;
}

}  // namespace

Faute OuvrirLigne(const Destination &d, uint8_t, const Echeance &, Poignee *ligne)
{
    // \\.\COMn reaches every port, COM10 and above included.
    const char *prefixe = std::strncmp(d.appareil, "\\\\.\\", 4) == 0 ? "" : "\\\\.\\";
    char nom[sizeof "\\\\.\\" + sizeof d.appareil];
    std::snprintf(nom, sizeof nom, "%s%s", prefixe, d.appareil);
    Explication *e = ligne->explication;
    HANDLE h =
        CreateFileA(nom, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD erreur = GetLastError();
        ExpliquerSysteme(e, static_cast<int>(erreur), "open %s", d.appareil);
        // A COM port is opened by one program at a time.
        if (erreur == ERROR_ACCESS_DENIED)
            Completer(e, " (another program holds the port, or the user may not use it)");
        else if (erreur == ERROR_FILE_NOT_FOUND || erreur == ERROR_PATH_NOT_FOUND)
            Completer(e, " (no such port: unplugged, or named otherwise)");
        return Faute::Ouverture;
    }
    if (!Regler(h, d) || !DelaisLecture(h, 0)) {
        const int erreur = static_cast<int>(GetLastError());
        // A file or a pipe opens too, and refuses every port setting.
        if (GetFileType(h) != FILE_TYPE_CHAR)
            Expliquer(e, "%s is not a serial device", d.appareil);
        else
            ExpliquerSysteme(e, erreur,
                             "set %s to %lu bauds %u%c%u (the port refuses these settings)",
                             d.appareil, static_cast<unsigned long>(d.vitesse), d.bitsDonnees,
                             d.parite, d.bitsArret);
        CloseHandle(h);
        return Faute::Ouverture;
    }
    ligne->systeme = reinterpret_cast<intptr_t>(h);
    ligne->attenteLecture = 0;
    return Faute::Aucune;
}

void FermerLigne(const Poignee &ligne)
{
    CloseHandle(reinterpret_cast<HANDLE>(ligne.systeme));
}

// One write, bounded as a whole by what is left of the exchange.
Faute EcrireLigne(const Poignee &ligne, const uint8_t *octets, size_t taille,
                  const Echeance &echeance)
{
    HANDLE h = reinterpret_cast<HANDLE>(ligne.systeme);
    const uint32_t restant = echeance.Restant();
    if (restant == 0)
        return Faute::Delai;
    DWORD ecrits = 0;
    if (!DelaisEcriture(h, restant) ||
        !WriteFile(h, octets, static_cast<DWORD>(taille), &ecrits, nullptr)) {
        ExpliquerSysteme(ligne.explication, static_cast<int>(GetLastError()), "write");
        return Faute::Coupure;
    }
    if (ecrits == taille)
        return Faute::Aucune;
    Expliquer(ligne.explication, "the line took %lu of the %lu bytes of the message within %lu ms",
              static_cast<unsigned long>(ecrits), static_cast<unsigned long>(taille),
              static_cast<unsigned long>(echeance.Delai()));
    return Faute::Delai;
}

// The wait is for one byte only, then what else is there is taken at once:
// a port may hold a read for the whole time until the area is full (wine's
// does on a pty) rather than come back with the first bytes.
Faute LireLigne(Poignee &ligne, uint8_t *octets, size_t taille, uint32_t delaiMs, size_t *lus)
{
    HANDLE h = reinterpret_cast<HANDLE>(ligne.systeme);
    DWORD n = 0;
    if (!DelaisLecture(h, delaiMs) || !ReadFile(h, octets, 1, &n, nullptr)) {
        ExpliquerSysteme(ligne.explication, static_cast<int>(GetLastError()), "read");
        return Faute::Coupure;
    }
    if (n == 0) {
        if (PortVivant(h))
            return Faute::Delai;
        Expliquer(ligne.explication, "the device is gone (its port reports an error)");
        return Faute::Coupure;
    }
    DWORD suite = 0;
    if (taille > 1 && (!DelaisLecture(h, 0) ||
                       !ReadFile(h, octets + 1, static_cast<DWORD>(taille - 1), &suite, nullptr))) {
        ExpliquerSysteme(ligne.explication, static_cast<int>(GetLastError()), "read");
        return Faute::Coupure;
    }
    *lus = 1 + suite;
    return Faute::Aucune;
}

}  // namespace pilote_reel
