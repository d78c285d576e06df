/*
 * Flattens an examined configuration into one entry per LAD, then answers name queries on that
 * list. LecteursConfigures builds the list first, and TrouverLecteur and NomsVoisins search it
 * through Noms, own name before aliases. The exact search compares bytes, while the search for
 * near names compares upper-cased copies.
 */
#include "mirdo/verification/lecteurs_configures.h"

#include <algorithm>
#include <cctype>

namespace mirdo::outils {
namespace {

// The cast to unsigned char is needed: toupper is undefined for a negative char other than EOF.
std::string EnMajuscules(std::string texte)
{
    for (char &c : texte)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return texte;
}

// At most one edit apart: one letter inserted, deleted or replaced, or two
// adjacent letters swapped.
bool UneRetouche(const std::string &a, const std::string &b)
{
    if (a == b)
        return true;
    const size_t n = a.size(), m = b.size();
    if (n == m) {
        size_t i = 0;
        while (i < n && a[i] == b[i])
            ++i;
        // The texts differ and have equal length, so i < n here and i + 1 is a valid start for
        // compare, even at the end.
        if (a.compare(i + 1, std::string::npos, b, i + 1, std::string::npos) == 0)
            return true;  // one replaced
        // LCETEUR and LECTEUR part at i = 1; C and E cross, and the tails from 3, TEUR, agree.
        return i + 1 < n && a[i] == b[i + 1] && a[i + 1] == b[i] &&
               a.compare(i + 2, std::string::npos, b, i + 2, std::string::npos) == 0;
    }
    const std::string &court = n < m ? a : b;
    const std::string &long_ = n < m ? b : a;
    if (long_.size() != court.size() + 1)
        return false;
    size_t i = 0;
    while (i < court.size() && court[i] == long_[i])
        ++i;
    // Skips the extra letter of the longer text: LECTUR and LECTEUR part at i = 4, and UR equals
    // UR.
    return court.compare(i, std::string::npos, long_, i + 1, std::string::npos) == 0;
}

std::vector<std::string> Noms(const LecteurConfigure &l)
{
    std::vector<std::string> noms{l.nom};
    noms.insert(noms.end(), l.alias.begin(), l.alias.end());
    return noms;
}

}  // namespace

std::vector<LecteurConfigure> LecteursConfigures(const Examen &examen)
{
    std::vector<LecteurConfigure> lecteurs;
    for (const CanalExamine &c : examen.canaux) {
        // Stays null when no driver has the channel's protocol.
        const PiloteExamine *pilote = nullptr;
        for (const PiloteExamine &p : examen.pilotes)
            if (p.protocole == c.canal.protocole)
                pilote = &p;
        for (const PAD &pad : c.canal.pads)
            for (const LAD &lad : pad.lads) {
                LecteurConfigure l;
                // Number 0 is the own name; any other number appends an alias, so aliases keep the
                // order of NomsEnOrdre.
                for (const Nom &n : NomsEnOrdre(lad))
                    (n.numAlias == 0 ? l.nom : l.alias.emplace_back()) = n.nom;
                l.canal = &c;
                l.numPAD = pad.numPAD;
                l.numLAD = lad.numLAD;
                l.pilote = pilote;
                lecteurs.push_back(std::move(l));
            }
    }
    return lecteurs;
}

const LecteurConfigure *TrouverLecteur(const std::vector<LecteurConfigure> &lecteurs,
                                       const std::string &nom)
{
    for (const LecteurConfigure &l : lecteurs)
        for (const std::string &n : Noms(l))
            if (n == nom)
                return &l;
    return nullptr;
}

std::vector<std::string> NomsVoisins(const std::vector<LecteurConfigure> &lecteurs,
                                     const std::string &nom)
{
    const std::string cherche = EnMajuscules(nom);
    std::vector<std::string> voisins;
    for (const LecteurConfigure &l : lecteurs)
        for (const std::string &n : Noms(l))
            if (n != nom && UneRetouche(EnMajuscules(n), cherche) &&
                std::find(voisins.begin(), voisins.end(), n) == voisins.end())
                voisins.push_back(n);
    return voisins;
}

}  // namespace mirdo::outils
