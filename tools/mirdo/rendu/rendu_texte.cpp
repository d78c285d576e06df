// Text rendering. One line per node, fields two spaces apart; numbers in
// decimal as the calls hand them out, so a line can be compared with what an
// application was told.
#include "mirdo/rendu/rendu_texte.h"

#include <sstream>

namespace mirdo::outils {
namespace {

const char CHIFFRES_HEX[] = "0123456789abcdef";

// A text outside quotes: an empty one would vanish from the line.
std::string Nu(const std::string &texte)
{
    return texte.empty() ? std::string("\"\"") : EchapperTexte(texte);
}

std::string Guillemets(const std::string &texte)
{
    return "\"" + EchapperTexte(texte) + "\"";
}

// The context block: its size, and the handle of its global memory block
// when it has one (a handle of the writing process, not an address).
std::string Contexte(uint32_t hContexte, uint16_t tailleContexte)
{
    std::ostringstream l;
    l << "context " << tailleContexte << " bytes";
    if (hContexte != 0) {
        l << " (block 0x";
        for (int decalage = 28; decalage >= 0; decalage -= 4)
            l << CHIFFRES_HEX[(hContexte >> decalage) & 0xF];
        l << ')';
    }
    return l.str();
}

std::string Echange(uint16_t etat)
{
    switch (etat) {
    case ECHANGE_AUCUN: return "exchange idle";
    case ECHANGE_ECHOUE: return "last exchange failed";
    case ECHANGE_EN_COURS: return "exchange under way";
    default: return "exchange state " + std::to_string(etat) + " (unknown)";
    }
}

// Capitals so that a channel taken out of service stands out in a long tree.
std::string Service(uint16_t horsService)
{
    if (horsService == 0)
        return "in service";
    if (horsService == 1)
        return "OUT OF SERVICE";
    return "OUT OF SERVICE (value " + std::to_string(horsService) + ")";
}

std::string Ligne(const Application &a)
{
    std::ostringstream l;
    l << "application " << Nu(a.nomApplication) << "  exclusivity " << a.numExclusivite;
    return l.str();
}

std::string Ligne(const Session &s)
{
    std::ostringstream l;
    l << "session " << s.numSession << "  reader " << Nu(s.nomLecteur) << "  "
      << Contexte(s.hContexte, s.tailleContexte) << "  exclusivity " << s.numExclusivite;
    return l.str();
}

std::string Ligne(const Canal &c)
{
    std::ostringstream l;
    l << "channel type " << unsigned{c.typeCanal} << "  index " << Guillemets(c.indexCanal)
      << "  connection " << c.typeConnexion << "  protocol " << c.protocole << "  exclusivity "
      << c.numExclusivite << "  " << Service(c.horsService) << "  sessions " << c.nbSessions
      << "  characteristics " << Guillemets(c.caracteristiques);
    return l.str();
}

std::string Ligne(const PAD &p)
{
    std::ostringstream l;
    l << "PAD " << unsigned{p.numPAD} << "  exclusivity " << p.numExclusivite;
    return l.str();
}

std::string Ligne(const LAD &d)
{
    std::ostringstream l;
    l << "LAD " << unsigned{d.numLAD} << "  exclusivity " << d.numExclusivite << "  "
      << Contexte(d.hContexte, d.tailleContexte) << "  " << Echange(d.etatEchange);
    return l.str();
}

std::string Ligne(const Nom &n)
{
    std::ostringstream l;
    l << "name " << Nu(n.nom) << " ";
    if (n.numAlias == 0)
        l << "(own name)";
    else
        l << "(alias " << n.numAlias << ")";
    return l.str();
}

void Ecrire(std::ostringstream &sortie, int niveau, const std::string &ligne)
{
    sortie << std::string(2 * static_cast<size_t>(niveau), ' ') << ligne << '\n';
}

void EcrireSessions(std::ostringstream &sortie, const std::vector<Application> &applications)
{
    sortie << "Applications\n";
    if (applications.empty())
        Ecrire(sortie, 1, "none");
    for (const Application &a : applications) {
        Ecrire(sortie, 1, Ligne(a));
        for (const Session &s : a.sessions)
            Ecrire(sortie, 2, Ligne(s));
    }
}

void EcrireCanal(std::ostringstream &sortie, const Canal &c)
{
    Ecrire(sortie, 1, Ligne(c));
    for (const PAD &p : c.pads) {
        Ecrire(sortie, 2, Ligne(p));
        for (const LAD &d : p.lads) {
            Ecrire(sortie, 3, Ligne(d));
            for (const Nom &n : d.noms)
                Ecrire(sortie, 4, Ligne(n));
        }
    }
}

void EcrireCanaux(std::ostringstream &sortie, const std::vector<Canal> &canaux)
{
    sortie << "Channels\n";
    if (canaux.empty())
        Ecrire(sortie, 1, "none");
    for (const Canal &c : canaux)
        EcrireCanal(sortie, c);
}

}  // namespace

std::string EchapperTexte(std::string_view octets)
{
    std::string sortie;
    for (char car : octets) {
        const auto octet = static_cast<unsigned char>(car);
        if (octet == '\\' || octet == '"') {
            sortie += '\\';
            sortie += car;
        } else if (octet >= 0x20 && octet < 0x7F) {
            sortie += car;
        } else {
            sortie += "\\x";
            sortie += CHIFFRES_HEX[octet >> 4];
            sortie += CHIFFRES_HEX[octet & 0xF];
        }
    }
    return sortie;
}

std::string RendreTexte(const Arbres &arbres)
{
    std::ostringstream sortie;
    EcrireSessions(sortie, arbres.applications);
    EcrireCanaux(sortie, arbres.canaux);
    return sortie.str();
}

std::string LigneTexte(const Enregistrement &enregistrement)
{
    return std::visit([](const auto &enr) { return Ligne(enr); }, enregistrement);
}

}  // namespace mirdo::outils
