// Serial lines on POSIX: the device opened non-blocking, raw, with no flow
// control and the modem lines ignored (CLOCAL), written and read as any
// descriptor (commun/posix/descripteur.cpp).
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "ligne.h"
#include "posix/descripteur.h"

namespace pilote_reel {
namespace {

struct Vitesse {
    uint32_t bauds;
    speed_t constante;
};

const Vitesse VITESSES[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

bool Constante(uint32_t bauds, speed_t *constante)
{
    for (const Vitesse &v : VITESSES)
        if (v.bauds == bauds) {
            *constante = v.constante;
            return true;
        }
    return false;
}

tcflag_t TailleCaractere(uint8_t bits)
{
    return bits == 5 ? CS5 : bits == 6 ? CS6 : bits == 7 ? CS7 : CS8;
}

tcflag_t Parite(char parite)
{
    switch (parite) {
    case 'E': return PARENB;
    case 'O': return PARENB | PARODD;
    case 'M': return PARENB | PARODD | CMSPAR;
    case 'S': return PARENB | CMSPAR;
    default: return 0;
    }
}

// The line as asked: raw, no flow control, the modem lines ignored, the
// speed and the frame.
bool Demande(int fd, const Destination &d, termios *t)
{
    speed_t vitesse;
    if (tcgetattr(fd, t) != 0 || !Constante(d.vitesse, &vitesse))
        return false;
    cfmakeraw(t);
    t->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t->c_cflag |= CLOCAL | CREAD | TailleCaractere(d.bitsDonnees) | Parite(d.parite);
    if (d.bitsArret == 2)
        t->c_cflag |= CSTOPB;
    t->c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // VMIN 1: with O_NONBLOCK an empty line answers EAGAIN, so that a read
    // of 0 bytes only ever means the device is gone (VMIN 0 would answer 0
    // for both).
    t->c_cc[VMIN] = 1;
    t->c_cc[VTIME] = 0;
    cfsetispeed(t, vitesse);
    cfsetospeed(t, vitesse);
    return true;
}

bool Memes(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] &&
           a.c_cc[VTIME] == b.c_cc[VTIME] && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

// Set, or already so: a device may refuse a change it has nothing to do for.
bool Appliquer(int fd, const termios &t)
{
    termios lu{};
    return tcsetattr(fd, TCSANOW, &t) == 0 || (tcgetattr(fd, &lu) == 0 && Memes(lu, t));
}

// A pty slave (Linux's UNIX98 ptys, majors 136 to 143).
bool EstPty(int fd)
{
    struct stat etat {};
    return fstat(fd, &etat) == 0 && S_ISCHR(etat.st_mode) && major(etat.st_rdev) >= 136 &&
           major(etat.st_rdev) <= 143;
}

// A pty carries bytes, not characters on a wire: it has no size, parity
// or stop bits. Linux's keeps 8 bits without parity whatever it is asked,
// and once asked for another frame refuses it from then on (EINVAL), in any
// process: on a pty the frame is let go and the rest asked again as the pty
// keeps it. A real port that refuses the frame is refused.
bool Regler(int fd, const Destination &d, const char *chemin, Explication *e)
{
    termios t{};
    if (!Demande(fd, d, &t)) {
        ExpliquerSysteme(e, errno, "read the settings of %s", chemin);
        return false;
    }
    if (Appliquer(fd, t))
        return true;
    const int erreur = errno;
    if (EstPty(fd)) {
        t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
        t.c_cflag |= CS8;
        if (Appliquer(fd, t))
            return true;
    }
    ExpliquerSysteme(e, erreur, "set %s to %lu bauds %u%c%u (the device refuses these settings)",
                     chemin, static_cast<unsigned long>(d.vitesse), d.bitsDonnees, d.parite,
                     d.bitsArret);
    return false;
}

// What a path that opens is when it is no terminal.
const char *Sorte(int fd)
{
    struct stat etat {};
    if (fstat(fd, &etat) != 0)
        return "a file that is no terminal";
    if (S_ISREG(etat.st_mode))
        return "a regular file";
    if (S_ISDIR(etat.st_mode))
        return "a directory";
    if (S_ISFIFO(etat.st_mode))
        return "a FIFO";
    if (S_ISSOCK(etat.st_mode))
        return "a socket";
    if (S_ISBLK(etat.st_mode))
        return "a block device";
    return "a character device that is no terminal";
}

// Whether the process is in group `groupe`, as its own or one more.
bool DansLeGroupe(gid_t groupe)
{
    if (getegid() == groupe)
        return true;
    gid_t groupes[256];
    const int n = getgroups(256, groupes);
    for (int i = 0; i < n; ++i)
        if (groupes[i] == groupe)
            return true;
    return false;
}

// Why a device is not allowed, as a Debian user first meets it: the
// group that owns it (dialout), which the user is not in.
void ExpliquerRefus(Explication *e, const char *chemin, int erreur)
{
    struct stat etat {};
    ExpliquerSysteme(e, erreur, "open %s", chemin);
    if (stat(chemin, &etat) != 0)
        return;
    if (DansLeGroupe(etat.st_gid)) {
        Completer(e, " (mode %03o: the device allows this user no reading and writing)",
                  static_cast<unsigned>(etat.st_mode & 0777));
        return;
    }
    char tampon[1024];
    group groupe{};
    group *trouve = nullptr;
    if (getgrgid_r(etat.st_gid, &groupe, tampon, sizeof tampon, &trouve) == 0 && trouve != nullptr)
        Completer(e, " (the user is not in the group that owns the device: %s)", trouve->gr_name);
    else
        Completer(e, " (the user is not in the group that owns the device: gid %lu)",
                  static_cast<unsigned long>(etat.st_gid));
}

// Why the device does not open: absent, not allowed, busy, or the system's
// own words.
void ExpliquerOuverture(Explication *e, const char *chemin, int erreur)
{
    if (erreur == EACCES || erreur == EPERM) {
        ExpliquerRefus(e, chemin, erreur);
        return;
    }
    ExpliquerSysteme(e, erreur, "open %s", chemin);
    if (erreur == ENOENT || erreur == ENXIO || erreur == ENODEV)
        Completer(e, " (no such device: unplugged, or named otherwise)");
    else if (erreur == EBUSY)
        Completer(e, " (another program holds it)");
}

}  // namespace

Faute OuvrirLigne(const Destination &d, uint8_t, const Echeance &, Poignee *ligne)
{
    Explication *e = ligne->explication;
    // A name without a directory is a device under /dev/.
    char chemin[sizeof "/dev/" + sizeof d.appareil];
    std::snprintf(chemin, sizeof chemin, "%s%s", d.appareil[0] == '/' ? "" : "/dev/", d.appareil);
    int fd = open(chemin, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ExpliquerOuverture(e, chemin, errno);
        return Faute::Ouverture;
    }
    if (!isatty(fd)) {
        Expliquer(e, "%s is not a serial device: %s", chemin, Sorte(fd));
        close(fd);
        return Faute::Ouverture;
    }
    if (!Regler(fd, d, chemin, e)) {
        close(fd);
        return Faute::Ouverture;
    }
    tcflush(fd, TCIOFLUSH);
    ligne->systeme = fd;
    ligne->attenteLecture = 0;
    return Faute::Aucune;
}

void FermerLigne(const Poignee &ligne)
{
    close(static_cast<int>(ligne.systeme));
}

Faute EcrireLigne(const Poignee &ligne, const uint8_t *octets, size_t taille,
                  const Echeance &echeance)
{
    return EcrireDescripteur(static_cast<int>(ligne.systeme), write, octets, taille, echeance,
                             ligne.explication);
}

Faute LireLigne(Poignee &ligne, uint8_t *octets, size_t taille, uint32_t delaiMs, size_t *lus)
{
    return LireDescripteur(static_cast<int>(ligne.systeme), octets, taille, delaiMs, lus,
                           ligne.explication);
}

}  // namespace pilote_reel
