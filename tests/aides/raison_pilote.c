/* A C client that loads a driver at run time, connects channel 1, 1 with
 * TEXT, sends MESSAGE once and prints what the driver says of it:
 *   raison_pilote DRIVER TEXT MESSAGE
 * prints "exchange SSSS: REASON" (the status in hex, the reason its
 * ProLastError gives, or "none") and exits 0; 2 when the driver cannot be
 * loaded or lacks an entry point. The tests run it as another user, to see
 * what that user is told. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "mirdo_pilote.h"

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    void *pilote = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (pilote == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    ProConnect_t connecter = (ProConnect_t)dlsym(pilote, "ProConnect");
    ProExchange_t echanger = (ProExchange_t)dlsym(pilote, "ProExchange");
    ProLastError_t raison = (ProLastError_t)dlsym(pilote, "ProLastError");
    ProTermin_t terminer = (ProTermin_t)dlsym(pilote, "ProTermin");
    if (connecter == NULL || echanger == NULL || raison == NULL || terminer == NULL)
        return 2;
    char texte[MIRDO_TAILLE_CARACTERISTIQUES] = {0};
    size_t lgTexte = strlen(argv[2]);
    memcpy(texte, argv[2], lgTexte < sizeof texte ? lgTexte : sizeof texte);
    if (connecter(1, 1, texte) != 0)
        return 2;
    char reponse[64];
    uint32_t lgReponse = sizeof reponse;
    uint16_t statut = echanger(1, 1, 0, 0, argv[3], (uint32_t)strlen(argv[3]), reponse, &lgReponse);
    char texteRaison[MIRDO_TAILLE_RAISON];
    if (raison(1, 1, texteRaison, sizeof texteRaison) != 0)
        strcpy(texteRaison, "none");
    terminer();
    printf("exchange %04X: %s\n", statut, texteRaison);
    return 0;
}
