// A small JSON writer: enough for the tools' output, with no library to carry
// into the win32 build. Output is indented by two spaces, members in the order
// written, and pure ASCII (see ChaineJson), so it reads the same on any
// console.
#ifndef MIRDO_OUTILS_ECRIVAIN_JSON_H
#define MIRDO_OUTILS_ECRIVAIN_JSON_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirdo::outils {

// Bytes as a quoted JSON string, each byte one character U+0000 to U+00FF.
// Quote, backslash, control bytes and every byte from 0x7F up are escaped,
// so that no byte sequence can yield invalid JSON and none is lost.
std::string ChaineJson(std::string_view octets);

class EcrivainJson {
public:
    explicit EcrivainJson(std::string &sortie) : sortie_(sortie) {}

    // Unnamed: the root, or an element of the enclosing array.
    void OuvrirObjet();
    void OuvrirObjet(std::string_view cle);
    void FermerObjet() { Fermer('}'); }
    void OuvrirTableau(std::string_view cle);
    void FermerTableau() { Fermer(']'); }

    // Distinct names: with overloads, a string literal would pick bool.
    void Nombre(std::string_view cle, uint64_t valeur);
    void Booleen(std::string_view cle, bool valeur);
    void Texte(std::string_view cle, std::string_view valeur);
    // A text as an element of the enclosing array.
    void Element(std::string_view valeur);

private:
    void Element();
    void Membre(std::string_view cle);
    void Ouvrir(char ouvrant);
    void Fermer(char fermant);
    void Retrait();

    std::string &sortie_;
    std::vector<bool> vides_;  // one per open container: nothing in it yet
};

}  // namespace mirdo::outils

#endif
