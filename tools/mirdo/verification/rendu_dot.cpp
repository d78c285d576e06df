// The channel tree as a Graphviz digraph: the file at the root, then the
// channels, their PADs, and their LADs with every name in the label.
#include "mirdo/verification/rendu_dot.h"

#include <sstream>

#include "mirdo/rendu/rendu_texte.h"
#include "mirdo/rendu/statut_texte.h"

namespace mirdo::outils {
namespace {

// A text as the report shows it, quoted and escaped; the label escapes it
// once more for DOT, so that the picture reads as the report does.
std::string Cite(const std::string &texte)
{
    return "\"" + EchapperTexte(texte) + "\"";
}

const char CHIFFRES_HEX[] = "0123456789abcdef";

std::string LibelleCanal(const Canal &c)
{
    return EchapperDot("channel type " + std::to_string(c.typeCanal)) + "\\n" +
           EchapperDot("index " + Cite(c.indexCanal)) + "\\n" +
           EchapperDot("protocol " + std::to_string(c.protocole) + ", connection " +
                       std::to_string(c.typeConnexion));
}

std::string LibelleLAD(const LAD &l)
{
    std::string libelle = EchapperDot("LAD " + std::to_string(l.numLAD));
    for (const Nom &n : NomsEnOrdre(l))
        libelle += "\\n" + EchapperDot(n.numAlias == 0 ? Cite(n.nom)
                                                       : "alias " + std::to_string(n.numAlias) +
                                                             " " + Cite(n.nom));
    return libelle;
}

// Numbers the nodes as they are written.
class GrapheDot {
public:
    int Noeud(const std::string &libelle, const char *forme = nullptr)
    {
        s_ << "  n" << suivant_ << " [label=\"" << libelle << "\"";
        if (forme != nullptr)
            s_ << ", shape=" << forme;
        s_ << "];\n";
        return suivant_++;
    }
    void Arc(int de, int vers) { s_ << "  n" << de << " -> n" << vers << ";\n"; }
    std::string Texte() const { return s_.str(); }

private:
    std::ostringstream s_;
    int suivant_ = 0;
};

std::string NomFichier(const std::string &chemin)
{
    const size_t separateur = chemin.find_last_of("/\\");
    return separateur == std::string::npos ? chemin : chemin.substr(separateur + 1);
}

}  // namespace

std::string RendreDot(const Examen &e)
{
    GrapheDot g;
    const int racine = g.Noeud(
        EchapperDot(NomFichier(e.chemin)) + "\\n" + EchapperDot(NomStatut(e.statut)), "folder");
    for (const CanalExamine &c : e.canaux) {
        const int canal = g.Noeud(LibelleCanal(c.canal));
        g.Arc(racine, canal);
        for (const PAD &p : c.canal.pads) {
            const int pad = g.Noeud(EchapperDot("PAD " + std::to_string(p.numPAD)));
            g.Arc(canal, pad);
            for (const LAD &l : p.lads)
                g.Arc(pad, g.Noeud(LibelleLAD(l), "ellipse"));
        }
    }
    return "digraph mirdo {\n  node [shape=box, fontname=\"Helvetica\"];\n" + g.Texte() + "}\n";
}

std::string EchapperDot(std::string_view texte)
{
    std::string sortie;
    for (char car : texte) {
        const auto octet = static_cast<unsigned char>(car);
        if (octet == '"' || octet == '\\') {
            sortie += '\\';
            sortie += car;
        } else if (octet >= 0x20 && octet < 0x7F) {
            sortie += car;
        } else {
            // Written out, backslash and all: a bare \x would mean nothing to Graphviz.
            sortie += "\\\\x";
            sortie += CHIFFRES_HEX[octet >> 4];
            sortie += CHIFFRES_HEX[octet & 0xF];
        }
    }
    return sortie;
}

}  // namespace mirdo::outils
