#include "mirdo/rendu/ecrivain_json.h"

namespace mirdo::outils {

std::string ChaineJson(std::string_view octets)
{
    static const char chiffres[] = "0123456789abcdef";
    std::string sortie = "\"";
    for (char car : octets) {
        const auto octet = static_cast<unsigned char>(car);
        switch (octet) {
        case '"': sortie += "\\\""; break;
        case '\\': sortie += "\\\\"; break;
        case '\n': sortie += "\\n"; break;
        case '\r': sortie += "\\r"; break;
        case '\t': sortie += "\\t"; break;
        default:
            if (octet >= 0x20 && octet < 0x7F) {
                sortie += car;
            } else {
                sortie += "\\u00";
                sortie += chiffres[octet >> 4];
                sortie += chiffres[octet & 0xF];
            }
        }
    }
    return sortie + "\"";
}

void EcrivainJson::OuvrirObjet()
{
    Element();
    Ouvrir('{');
}

void EcrivainJson::OuvrirObjet(std::string_view cle)
{
    Membre(cle);
    Ouvrir('{');
}

void EcrivainJson::OuvrirTableau(std::string_view cle)
{
    Membre(cle);
    Ouvrir('[');
}

void EcrivainJson::Nombre(std::string_view cle, uint64_t valeur)
{
    Membre(cle);
    sortie_ += std::to_string(valeur);
}

void EcrivainJson::Booleen(std::string_view cle, bool valeur)
{
    Membre(cle);
    sortie_ += valeur ? "true" : "false";
}

void EcrivainJson::Texte(std::string_view cle, std::string_view valeur)
{
    Membre(cle);
    sortie_ += ChaineJson(valeur);
}

void EcrivainJson::Element(std::string_view valeur)
{
    Element();
    sortie_ += ChaineJson(valeur);
}

// Before any value inside a container: the comma after the previous one, and
// the value's own line.
void EcrivainJson::Element()
{
    if (vides_.empty())
        return;
    if (!vides_.back())
        sortie_ += ',';
    vides_.back() = false;
    sortie_ += '\n';
    Retrait();
}

void EcrivainJson::Membre(std::string_view cle)
{
    Element();
    sortie_ += ChaineJson(cle);
    sortie_ += ": ";
}

void EcrivainJson::Ouvrir(char ouvrant)
{
    sortie_ += ouvrant;
    vides_.push_back(true);
}

// An empty container closes right where it opened: {} and [].
void EcrivainJson::Fermer(char fermant)
{
    if (vides_.empty())
        return;
    const bool vide = vides_.back();
    vides_.pop_back();
    if (!vide) {
        sortie_ += '\n';
        Retrait();
    }
    sortie_ += fermant;
}

void EcrivainJson::Retrait()
{
    sortie_.append(2 * vides_.size(), ' ');
}

}  // namespace mirdo::outils
