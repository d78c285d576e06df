#include "lecteur.h"

#include <cstring>

#include "horloge.h"
#include "pilote_simule.h"

namespace pilote_simule {
namespace {

const char TEXTE_VERSION[] = SIMULE_TEXTE_VERSION;

// An answer: where its bytes are and how many. Nothing is allocated: the
// echo is the message itself, the fixed answers are static or on the stack.
struct Reponse {
    const uint8_t *octets;
    uint32_t longueur;
};

// MODE=CMD: the first byte selects a fixed answer; other commands are echoed.
Reponse RepondreCommande(const Reponse &recu, const uint8_t etat[3])
{
    if (recu.longueur == 0)
        return recu;
    if (recu.octets[0] == 'V')
        return {reinterpret_cast<const uint8_t *>(TEXTE_VERSION), sizeof TEXTE_VERSION - 1};
    if (recu.octets[0] == 'S')
        return {etat, 3};
    return recu;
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
    const Reponse recu{static_cast<const uint8_t *>(message), message == nullptr ? 0 : lgMessage};
    if (reglages.refusActif && recu.longueur > 0 && recu.octets[0] == reglages.commandeRefusee) {
        Ecrire(lgReponse, 0);
        return SIMULE_REFUS;
    }
    const uint8_t etat[3] = {'S', SIMULE_ETAT_PRET, static_cast<uint8_t>(numPAD & 0xFF)};
    const Reponse rendu = reglages.mode == Mode::Commandes ? RepondreCommande(recu, etat) : recu;
    uint32_t taille = lgReponse == nullptr || reponse == nullptr ? 0 : *lgReponse;
    Ecrire(lgReponse, rendu.longueur);
    if (rendu.longueur > taille)
        return SIMULE_REPONSE_TROP_GRANDE;
    // The caller's two areas may overlap.
    if (rendu.longueur > 0)
        std::memmove(reponse, rendu.octets, rendu.longueur);
    return 0;
}

}  // namespace pilote_simule
