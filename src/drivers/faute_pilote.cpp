// The driver failures a journalised call meets, and the three optional
// entry points that say why.
#include "drivers/faute_pilote.h"

#include "platform/platform.h"

namespace mirdo {

// Keeps the failure in the record the thread's word points to; with no record the failure is
// dropped, and a later one replaces an earlier. The entry is kept by address, so it must outlive
// the record's use.
void NoterFautePilote(const EntreeProtocole &entree, const char *pointEntree, uint8_t typeCanal,
                      uint8_t numIndex, uint16_t statut)
{
    if (auto *temoin = static_cast<TemoinAppel *>(plateforme().MotDuFil()))
        temoin->faute = FautePilote{&entree, pointEntree, typeCanal, numIndex, statut};
}

void AssainirTexte(char *texte, uint32_t taille)
{
    if (taille == 0)
        return;
    // Ends the text before the scan, which would otherwise run past a buffer the driver filled
    // completely.
    texte[taille - 1] = '\0';
    for (char *c = texte; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 0x20)
            *c = ' ';
}

bool NomStatutPilote(const EntreeProtocole &entree, uint16_t statut, char *nom, uint32_t taille)
{
    if (entree.ProStatusName == nullptr || taille == 0)
        return false;
    // A driver that answers 0 but writes nothing then counts as giving no name.
    nom[0] = '\0';
    if (entree.ProStatusName(statut, nom, taille) != 0)
        return false;
    AssainirTexte(nom, taille);
    return nom[0] != '\0';
}

bool RaisonFautePilote(const FautePilote &faute, char *raison, uint32_t taille)
{
    if (faute.entree == nullptr || faute.entree->ProLastError == nullptr || taille == 0)
        return false;
    raison[0] = '\0';
    if (faute.entree->ProLastError(faute.typeCanal, faute.numIndex, raison, taille) != 0)
        return false;
    AssainirTexte(raison, taille);
    return raison[0] != '\0';
}

bool JugerCaracteristiques(const EntreeProtocole &entree, const char *caracteristiques,
                           uint16_t *statut, char *raison, uint32_t taille)
{
    if (entree.ProCheckCharacteristics == nullptr || taille == 0)
        return false;
    raison[0] = '\0';
    *statut = entree.ProCheckCharacteristics(caracteristiques, raison, taille);
    AssainirTexte(raison, taille);
    // True means only that the driver was asked; its verdict is in `statut`, left untouched on
    // false.
    return true;
}

}  // namespace mirdo
