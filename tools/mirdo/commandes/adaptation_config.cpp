/*
 * Rewrites an INI-style text in one pass, line by line, into an output stream. Ligne handles each
 * line: it opens a section, replaces the value of a key, or copies the line. What carries over
 * between lines is the current section and whether the directory key has been written.
 * QuitterSection must run at each section change and once more after the last line, because a
 * missing key can be added only once its section has ended.
 */
#include "mirdo/commandes/adaptation_config.h"

#include <sstream>

namespace mirdo::outils {
namespace {

// Converts ASCII letters only, whatever the locale; accented characters keep their bytes.
std::string Minuscules(std::string texte)
{
    for (char &c : texte)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return texte;
}

std::string Rogner(const std::string &texte)
{
    const size_t debut = texte.find_first_not_of(" \t");
    if (debut == std::string::npos)
        return "";
    const size_t fin = texte.find_last_not_of(" \t");
    return texte.substr(debut, fin - debut + 1);
}

// The section a line opens, lower case; empty when it opens none.
std::string SectionOuverte(const std::string &ligne)
{
    const std::string nette = Rogner(ligne);
    const size_t fin = nette.find(']');
    if (nette.empty() || nette[0] != '[' || fin == std::string::npos)
        return "";
    // Text after the first ']' is ignored, so "[ Dir ] x" gives "dir". "[]" gives an empty name
    // and therefore counts as an ordinary line of the current section.
    return Minuscules(Rogner(nette.substr(1, fin - 1)));
}

bool EstProtocole(const std::string &section)
{
    return section.rfind("protocole", 0) == 0;
}

bool SansExtension(const std::string &fichier)
{
    if (fichier.empty())
        return false;
    const size_t point = fichier.find_last_of('.');
    const size_t separateur = fichier.find_last_of("/\\");
    // A dot before the last separator belongs to a directory: in "lib.d/pilote" the dot is at 3
    // and the separator at 5, so the file has no extension.
    return point == std::string::npos || (separateur != std::string::npos && point < separateur);
}

struct Adaptation {
    const std::string &dirExe;
    const std::string &extension;
    std::string section;
    bool dirExeEcrit = false;
    bool dansDir = false;
    std::ostringstream sortie;

    void QuitterSection()
    {
        // The key goes at the end of its own section when the file lacks it.
        if (dansDir && !dirExeEcrit) {
            sortie << "DirExe=" << dirExe << '\n';
            dirExeEcrit = true;
        }
    }

    void Ligne(const std::string &ligne)
    {
        const std::string ouverte = SectionOuverte(ligne);
        if (!ouverte.empty()) {
            QuitterSection();
            section = ouverte;
            dansDir = section == "dir";
            sortie << ligne << '\n';
            return;
        }
        const size_t egal = ligne.find('=');
        const std::string cle =
            egal == std::string::npos ? "" : Minuscules(Rogner(ligne.substr(0, egal)));
        // Only the first DirExe is replaced; a later duplicate is copied unchanged.
        if (dansDir && cle == "direxe" && !dirExeEcrit) {
            sortie << ligne.substr(0, egal) << '=' << dirExe << '\n';
            dirExeEcrit = true;
        } else if (EstProtocole(section) && cle == "nomlib" &&
                   SansExtension(Rogner(ligne.substr(egal + 1)))) {
            // "NomLib = pilote" with ".so" becomes "NomLib =pilote.so". An empty value is left
            // alone, since SansExtension answers false for it.
            sortie << ligne.substr(0, egal) << '=' << Rogner(ligne.substr(egal + 1)) << extension
                   << '\n';
        } else {
            sortie << ligne << '\n';
        }
    }
};

}  // namespace

std::string AdapterConfiguration(const std::string &texte, const std::string &dirExe,
                                 const std::string &extension)
{
    Adaptation a{dirExe, extension, "", false, false, {}};
    std::istringstream entree(texte);
    for (std::string ligne; std::getline(entree, ligne);) {
        // Rogner does not trim '\r', so a kept one would end up between the driver's name and the
        // added extension.
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        a.Ligne(ligne);
    }
    a.QuitterSection();
    // Still unwritten after the last QuitterSection means that the text had no DIR section.
    if (!a.dirExeEcrit)
        a.sortie << "[DIR]\nDirExe=" << dirExe << '\n';
    return a.sortie.str();
}

}  // namespace mirdo::outils
