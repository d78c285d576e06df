/* A C client, with no C++ runtime of its own, that loads a driver at run
 * time as a C application loads the library, then makes every allocation of
 * the process fail from the n-th on (counted from after the load): the
 * driver's calls must answer statuses. A driver that throws on a failed
 * allocation ends such a process: the C++ runtime arrived with the driver
 * and cannot get the memory for its per-thread exception data.
 *   pilote_sans_memoire DRIVER TEXT MESSAGE N
 * prints "connect S exchange S S" (the statuses in hex) and exits 0;
 * 2 when the driver cannot be loaded. */
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "mirdo_pilote.h"

void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);

static unsigned long compte;
static unsigned long rang; /* 0: nothing fails */

static int Echouer(void)
{
    if (rang == 0 || ++compte < rang)
        return 0;
    errno = ENOMEM;
    return 1;
}

void *malloc(size_t taille)
{
    return Echouer() ? NULL : __libc_malloc(taille);
}

void *calloc(size_t nombre, size_t taille)
{
    return Echouer() ? NULL : __libc_calloc(nombre, taille);
}

void *realloc(void *bloc, size_t taille)
{
    if (bloc == NULL)
        return malloc(taille);
    return Echouer() ? NULL : __libc_realloc(bloc, taille);
}

void free(void *bloc)
{
    __libc_free(bloc);
}

void *memalign(size_t alignement, size_t taille)
{
    return Echouer() ? NULL : __libc_memalign(alignement, taille);
}

void *aligned_alloc(size_t alignement, size_t taille)
{
    return memalign(alignement, taille);
}

int posix_memalign(void **bloc, size_t alignement, size_t taille)
{
    void *p = memalign(alignement, taille);
    if (p == NULL)
        return ENOMEM;
    *bloc = p;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    void *pilote = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (pilote == NULL)
        return 2;
    ProConnect_t connecter = (ProConnect_t)dlsym(pilote, "ProConnect");
    ProExchange_t echanger = (ProExchange_t)dlsym(pilote, "ProExchange");
    ProDisconnect_t deconnecter = (ProDisconnect_t)dlsym(pilote, "ProDisconnect");
    ProTermin_t terminer = (ProTermin_t)dlsym(pilote, "ProTermin");
    if (connecter == NULL || echanger == NULL || deconnecter == NULL || terminer == NULL)
        return 2;
    /* The 30 bytes, zero-padded, as the library hands them over. */
    char texte[MIRDO_TAILLE_CARACTERISTIQUES] = {0};
    size_t lgTexte = strlen(argv[2]);
    memcpy(texte, argv[2], lgTexte < sizeof texte ? lgTexte : sizeof texte);
    char message[64];
    uint32_t lgMessage = (uint32_t)strlen(argv[3]);
    if (lgMessage > sizeof message)
        return 2;
    memcpy(message, argv[3], lgMessage);
    rang = strtoul(argv[4], NULL, 10);
    uint16_t statuts[3];
    statuts[0] = connecter(1, 1, texte);
    for (int i = 1; i < 3; ++i) {
        char reponse[64];
        uint32_t lgReponse = sizeof reponse;
        statuts[i] = echanger(1, 1, 0, 0, message, lgMessage, reponse, &lgReponse);
    }
    deconnecter(1, 1);
    terminer();
    rang = 0;
    printf("connect %04X exchange %04X %04X\n", statuts[0], statuts[1], statuts[2]);
    return 0;
}
