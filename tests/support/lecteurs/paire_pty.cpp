/*
 * Gets a pty on a local server's port by running a shell script, and turns its exit status into a
 * ready flag and a message. The constructor picks a directory and starts at once; Couper and
 * Demarrer can then alternate, as both reuse that directory.
 */
#include "paire_pty.h"

#include "reseau.h"

namespace mirdo::test {
namespace {

#ifdef _WIN32
const bool SOUS_WINE = true;
#else
const bool SOUS_WINE = false;
#endif

std::string Script()
{
    return std::string("sh ") + MIRDO_SCRIPT_PAIRE_PTY;
}

}  // namespace

PairePty::PairePty(uint16_t portServeur, int com) : port_(portServeur), com_(com)
{
    // The process number keeps processes apart and the letter keeps pairs of one process apart;
    // after 'z' it wraps, so the 27th pair gets the first one's name.
    static int numero = 0;
    // Short: the path and the options share 30 characters.
    repertoire_ = std::string("/tmp/m") + (SOUS_WINE ? "w" : "p") +
                  std::to_string(reseau::Processus()) + static_cast<char>('a' + numero++ % 26);
    Demarrer();
}

std::string PairePty::Appareil() const
{
    return SOUS_WINE ? "COM" + std::to_string(com_) : repertoire_ + "/a";
}

bool PairePty::Demarrer()
{
    std::string commande = Script() + " start " + repertoire_ + " " + std::to_string(port_);
    if (SOUS_WINE)
        commande += " " + std::to_string(com_);
    int statut = reseau::Commande(commande);
    prete_ = statut == 0;
    faute_ = statut == 3 ? "socat is not installed (Debian package socat): the serial tests need it"
             : prete_    ? ""
                         : "socat did not make its pty (status " + std::to_string(statut) + ")";
    return prete_;
}

void PairePty::Couper()
{
    std::string commande = Script() + " stop " + repertoire_;
    if (SOUS_WINE)
        commande += " " + std::to_string(com_);
    reseau::Commande(commande);
    prete_ = false;
}

}  // namespace mirdo::test
