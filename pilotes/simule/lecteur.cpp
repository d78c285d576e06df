#include "lecteur.h"

#include <cstring>
#include <vector>

#include "horloge.h"
#include "pilote_simule.h"

namespace pilote_simule {
namespace {

using Octets = std::vector<uint8_t>;

Octets TexteVersion()
{
    const char texte[] = SIMULE_TEXTE_VERSION;
    return Octets(texte, texte + sizeof texte - 1);
}

// MODE=CMD: the first byte selects a fixed answer; other commands are echoed.
Octets RepondreCommande(uint32_t numPAD, const Octets &message)
{
    if (message.empty())
        return message;
    if (message[0] == 'V')
        return TexteVersion();
    if (message[0] == 'S')
        return Octets{'S', SIMULE_ETAT_PRET, static_cast<uint8_t>(numPAD & 0xFF)};
    return message;
}

void Ecrire(uint32_t *lgReponse, uint32_t valeur)
{
    if (lgReponse != nullptr)
        *lgReponse = valeur;
}

}  // namespace

uint16_t Echanger(const Reglages &reglages, uint32_t numPAD, const void *message,
                  uint32_t lgMessage, void *reponse, uint32_t *lgReponse)
{
    if (reglages.latenceMs > 0)
        pilote_reel::Dormir(reglages.latenceMs);
    const auto *debut = static_cast<const uint8_t *>(message);
    Octets recu(debut, debut == nullptr ? debut : debut + lgMessage);
    if (reglages.refusActif && !recu.empty() && recu[0] == reglages.commandeRefusee) {
        Ecrire(lgReponse, 0);
        return SIMULE_REFUS;
    }
    Octets rendu = reglages.mode == Mode::Commandes ? RepondreCommande(numPAD, recu) : recu;
    uint32_t taille = lgReponse == nullptr || reponse == nullptr ? 0 : *lgReponse;
    uint32_t longueur = static_cast<uint32_t>(rendu.size());
    Ecrire(lgReponse, longueur);
    if (longueur > taille)
        return SIMULE_REPONSE_TROP_GRANDE;
    if (longueur > 0)
        std::memcpy(reponse, rendu.data(), longueur);
    return 0;
}

}  // namespace pilote_simule
