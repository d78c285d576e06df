/* A C client that loads the library at run time, as an application written
 * in C does: no C++ runtime of its own, the library's arrives through dlopen.
 * Every allocation of the process from the n-th on fails (n from 1),
 * through the executable's own malloc family, which the dynamic linker binds
 * every module to, the C++ runtime and the drivers included.
 *
 *   client_c LIBRARY N FROM THREAD
 *
 * FROM: "chargement", the faults count from just after the load (the init
 * chain runs at the first call, under them); "appels", the init chain runs
 * first without faults (InitMirdo) and they count from the first call after.
 * THREAD: "principal", the calls run on the main thread; "fil", on a thread
 * of the client's own started after the load and the init, so that its
 * first use of each module's thread-local data comes under the faults.
 *
 * The Windows directory is MIRDO_WINDIR, set by the caller. Each call of the
 * scenario is written on standard output as "name status" (the status in
 * hexadecimal), then "fautes N" with the number of allocations refused. A
 * process that ends in any other way than by returning 0 from main (an
 * abort, a signal, an exit of its own) has failed.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "mirdo.h"

/* The heap the refusals stand in front of: the C library's, or under a
 * sanitizer its runtime's, which owns the heap there (its allocator under
 * the names its interceptors export). */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAS(nom) __interceptor_##nom
#else
#define TAS(nom) __libc_##nom
#endif
void *TAS(malloc)(size_t);
void *TAS(calloc)(size_t, size_t);
void *TAS(realloc)(void *, size_t);
void *TAS(memalign)(size_t, size_t);
void TAS(free)(void *);

/* The hooks run before a sanitizer's runtime is ready (its start-up looks
 * symbols up, and the loader allocates then): they are not instrumented. */
#define CROCHET __attribute__((no_sanitize("address", "thread", "undefined")))

/* 0: nothing fails. */
static atomic_ulong premiere;
static atomic_ulong comptees;
static atomic_ulong refusees;
/* Non-zero while the system's loader runs for the library (dlopen below). */
static atomic_int dansLeChargeur;
/* Non-zero once this thread runs the client's code or the library's: set on
 * the main thread by main, on the others when their start routine is called
 * (pthread_create below). A sanitizer's runtime starts each thread by
 * reading its stack's bounds with pthread_getattr_np, which allocates, and
 * ends the process when that fails: what it does before is not the
 * library's. In the executable's static TLS block: nothing is allocated for
 * it. */
static __thread int enService;

CROCHET static int Refuser(void)
{
    const unsigned long n = premiere;
    if (n == 0 || dansLeChargeur != 0 || !enService)
        return 0;
    if (atomic_fetch_add(&comptees, 1) + 1 < n)
        return 0;
    atomic_fetch_add(&refusees, 1);
    errno = ENOMEM;
    return 1;
}

CROCHET void *malloc(size_t taille)
{
    return Refuser() ? NULL : TAS(malloc)(taille);
}

CROCHET void *calloc(size_t nombre, size_t taille)
{
    return Refuser() ? NULL : TAS(calloc)(nombre, taille);
}

CROCHET void *realloc(void *bloc, size_t taille)
{
    if (bloc != NULL && taille == 0) {
        TAS(free)(bloc);
        return NULL;
    }
    return Refuser() ? NULL : TAS(realloc)(bloc, taille);
}

CROCHET void free(void *bloc)
{
    TAS(free)(bloc);
}

CROCHET void *memalign(size_t alignement, size_t taille)
{
    return Refuser() ? NULL : TAS(memalign)(alignement, taille);
}

CROCHET void *aligned_alloc(size_t alignement, size_t taille)
{
    return memalign(alignement, taille);
}

CROCHET int posix_memalign(void **bloc, size_t alignement, size_t taille)
{
    void *p = memalign(alignement, taille);
    if (p == NULL)
        return ENOMEM;
    *bloc = p;
    return 0;
}

/* The drivers' loads are left to succeed: the system's loader is not the
 * library (the C++ sweep, balayage.cpp, has the system refuse a driver), and
 * glibc 2.36 keeps its loader lock when a dlopen fails for want of its
 * address lookup data, so that the next dlopen or dlclose of another thread
 * waits for ever. The library's calls of dlopen bind to this one, the
 * executable's. */
void *dlopen(const char *fichier, int mode)
{
    static void *(*systeme)(const char *, int);
    if (systeme == NULL)
        *(void **)&systeme = dlsym(RTLD_NEXT, "dlopen");
    atomic_fetch_add(&dansLeChargeur, 1);
    void *bibliotheque = systeme(fichier, mode);
    atomic_fetch_sub(&dansLeChargeur, 1);
    return bibliotheque;
}

/* Every thread of the process, the library's timer included, starts here;
 * its start's record is taken from the heap directly, never refused, so
 * that the number of allocations a thread's start makes is the system's. */
struct Depart {
    void *(*routine)(void *);
    void *argument;
};

static void *Partir(void *argument)
{
    struct Depart depart = *(struct Depart *)argument;
    TAS(free)(argument);
    enService = 1;
    return depart.routine(depart.argument);
}

int pthread_create(pthread_t *fil, const pthread_attr_t *attributs, void *(*routine)(void *),
                   void *argument)
{
    static int (*systeme)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    if (systeme == NULL)
        *(void **)&systeme = dlsym(RTLD_NEXT, "pthread_create");
    struct Depart *depart = TAS(malloc)(sizeof *depart);
    if (depart == NULL)
        return EAGAIN;
    depart->routine = routine;
    depart->argument = argument;
    const int erreur = systeme(fil, attributs, Partir, depart);
    if (erreur != 0)
        TAS(free)(depart);
    return erreur;
}

/* The results, written once the faults have stopped: stdio's buffers
 * allocate. */
#define NB_RESULTATS 16
static struct {
    const char *nom;
    unsigned statut;
} resultats[NB_RESULTATS];
static int nbResultats;

static void Noter(const char *nom, uint16_t statut)
{
    if (nbResultats < NB_RESULTATS) {
        resultats[nbResultats].nom = nom;
        resultats[nbResultats].statut = statut;
        ++nbResultats;
    }
}

static void Ecrire(const char *texte)
{
    size_t reste = strlen(texte);
    while (reste > 0) {
        ssize_t n = write(1, texte, reste);
        if (n <= 0)
            return;
        texte += n;
        reste -= (size_t)n;
    }
}

/* The library's calls, resolved by name as a client resolves them. */
struct Appels {
    __typeof__(&OuvrirSession) ouvrirSession;
    __typeof__(&FermerSession) fermerSession;
    __typeof__(&DebutExclusivite) debutExclusivite;
    __typeof__(&FinExclusivite) finExclusivite;
    __typeof__(&EcritContexte) ecritContexte;
    __typeof__(&LitContexte) litContexte;
    __typeof__(&Echange) echange;
    __typeof__(&usDump) dump;
    __typeof__(&InitMirdo) initMirdo;
};

/* POSIX's own way to turn dlsym's answer into a function pointer. */
#define RESOUDRE(champ, nom) (*(void **)&a->champ = dlsym(bibliotheque, nom), a->champ != NULL)

static int Resoudre(void *bibliotheque, struct Appels *a)
{
    return RESOUDRE(ouvrirSession, "OuvrirSession") && RESOUDRE(fermerSession, "FermerSession") &&
           RESOUDRE(debutExclusivite, "DebutExclusivite") &&
           RESOUDRE(finExclusivite, "FinExclusivite") && RESOUDRE(ecritContexte, "EcritContexte") &&
           RESOUDRE(litContexte, "LitContexte") && RESOUDRE(echange, "Echange") &&
           RESOUDRE(dump, "usDump") && RESOUDRE(initMirdo, "InitMirdo");
}

static void Scenario(const struct Appels *a)
{
    uint16_t session = 0, exclusivite = 0, taille = 0, rang = 1;
    uint8_t lad = 0;
    char liste[16], appli[MIRDO_TAILLE_NOM_APPLICATION], lecteur[MIRDO_TAILLE_NOM_LECTEUR];
    char contexte[] = "CONTEXTE", lu[16], message[] = "MESSAGE", reponse[32];
    uint8_t tampon[128];
    uint32_t lgMessage = sizeof message - 1, lgReponse = sizeof reponse;

    Noter("OuvrirSession", a->ouvrirSession("APPLI", "LECT1", &session, &lad));
    snprintf(liste, sizeof liste, "%u:3", (unsigned)session);
    Noter("DebutExclusivite", a->debutExclusivite(liste, appli, lecteur, &exclusivite));
    taille = 8;
    Noter("EcritContexte", a->ecritContexte(1, session, contexte, &taille));
    taille = 8;
    Noter("EcritContexte", a->ecritContexte(2, session, contexte, &taille));
    taille = sizeof lu;
    Noter("LitContexte", a->litContexte(2, session, lu, &taille));
    Noter("Echange", a->echange(session, 0, message, &lgMessage, reponse, &lgReponse));
    taille = sizeof tampon;
    Noter("usDump", a->dump(1, session, &rang, &taille, tampon));
    Noter("FinExclusivite", a->finExclusivite(exclusivite));
    Noter("FermerSession", a->fermerSession(session, &exclusivite));
}

struct Travail {
    const struct Appels *appels;
    unsigned long premiere;
};

static void *Travailler(void *argument)
{
    const struct Travail *travail = argument;
    atomic_store(&premiere, travail->premiere);
    Scenario(travail->appels);
    return NULL;
}

int main(int argc, char **argv)
{
    enService = 1;
    if (argc != 5)
        return 2;
    const int apresInit = strcmp(argv[3], "appels") == 0;
    const int surUnFil = strcmp(argv[4], "fil") == 0;
    if ((!apresInit && strcmp(argv[3], "chargement") != 0) ||
        (!surUnFil && strcmp(argv[4], "principal") != 0))
        return 2;
    void *bibliotheque = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (bibliotheque == NULL)
        return 3;
    struct Appels appels;
    if (!Resoudre(bibliotheque, &appels))
        return 4;
    if (apresInit && appels.initMirdo(0, 0) != CR_OK)
        return 5;
    struct Travail travail = {&appels, strtoul(argv[2], NULL, 10)};
    if (surUnFil) {
        pthread_t fil;
        if (pthread_create(&fil, NULL, Travailler, &travail) != 0 || pthread_join(fil, NULL) != 0)
            return 6;
    } else {
        Travailler(&travail);
    }
    /* The unload runs the library's shutdown chain, under the faults too. */
    dlclose(bibliotheque);
    atomic_store(&premiere, 0);
    char ligne[64];
    for (int i = 0; i < nbResultats; ++i) {
        snprintf(ligne, sizeof ligne, "%s %04x\n", resultats[i].nom, resultats[i].statut);
        Ecrire(ligne);
    }
    snprintf(ligne, sizeof ligne, "fautes %lu\n", (unsigned long)refusees);
    Ecrire(ligne);
    return 0;
}
