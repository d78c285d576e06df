/* A first MIRDOW32 client: opens a session on a reader, reserves the
 * reader's LAD for itself, sends each message and prints the answer, then
 * ends the exclusivity and closes the session. Every call's status is
 * printed with its name.
 *
 *   client [-a APPLICATION] [-l READER] [MESSAGE...]
 *
 * The exit status is 0 when every call answered CR_OK, 1 when one did not,
 * 2 for a bad command line.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "mirdo.h"

#define APPLICATION_DEFAUT "CLIENT"
#define LECTEUR_DEFAUT     "GUICHET"
#define TAILLE_REPONSE     1024

/* Exclusivity type 3: the LAD of the session's reader only, so that other
 * applications keep the other readers of the same PAD and channel. */
#define EXCLUSIVITE_LAD 3

/* The defaults suit the bundled examples/mirdo.ini: GUICHET is a simulated
 * reader that answers V with its version and echoes BONJOUR. */
static const char *const messagesDefaut[] = {"V", "BONJOUR"};

static void Usage(FILE *sortie)
{
    fprintf(sortie,
            "usage: client [-a APPLICATION] [-l READER] [MESSAGE...]\n"
            "  -a APPLICATION  name the session is opened under, 1 to 16 characters (%s)\n"
            "  -l READER       reader (LAD) name or alias in mirdo.ini, 1 to 8 characters (%s)\n"
            "  MESSAGE         sent to the reader as text, one exchange each (%s %s)\n",
            APPLICATION_DEFAUT, LECTEUR_DEFAUT, messagesDefaut[0], messagesDefaut[1]);
}

/* Prints a call's status by name; answers whether it is CR_OK. */
static int Statut(const char *appel, uint16_t statut)
{
    MirdoDescriptionStatut d = MirdoDecrireStatut(statut);
    printf("%-16s 0x%04X %s: %s\n", appel, (unsigned)statut, d.nom, d.signification);
    return statut == CR_OK;
}

/* Text when every byte is printable, hexadecimal otherwise. */
static void Octets(const char *titre, const unsigned char *octets, uint32_t n)
{
    uint32_t i;
    int texte = 1;
    for (i = 0; i < n; ++i)
        if (octets[i] < 0x20 || octets[i] > 0x7e)
            texte = 0;
    printf("  %s (%lu bytes): ", titre, (unsigned long)n);
    if (texte)
        printf("%.*s", (int)n, (const char *)octets);
    else
        for (i = 0; i < n; ++i)
            printf("%02X%s", octets[i], i + 1 < n ? " " : "");
    printf("\n");
}

static int Echanger(uint16_t session, const char *texte)
{
    unsigned char reponse[TAILLE_REPONSE];
    size_t longueur = strlen(texte);
    /* The library checks that the message area is writable: hand it a copy. */
    unsigned char *message = (unsigned char *)malloc(longueur + 1);
    uint32_t lgMessage = (uint32_t)longueur;
    uint32_t lgReponse = sizeof reponse;
    int reussi;
    if (message == NULL) {
        fprintf(stderr, "client: out of memory\n");
        return 0;
    }
    memcpy(message, texte, longueur + 1);
    Octets("message", message, lgMessage);
    reussi = Statut("Echange", Echange(session, 0, message, &lgMessage, reponse, &lgReponse));
    if (reussi)
        Octets("answer", reponse, lgReponse);
    free(message);
    return reussi;
}

/* Reserves the reader, runs the exchanges, ends the exclusivity. */
static int Travailler(uint16_t session, const char *const *messages, int nbMessages)
{
    char liste[16];
    char application[MIRDO_TAILLE_NOM_APPLICATION] = "";
    char lecteur[MIRDO_TAILLE_NOM_LECTEUR] = "";
    uint16_t exclusivite = 0;
    uint16_t statut;
    int reussi = 1;
    int i;

    snprintf(liste, sizeof liste, "%u:%u", (unsigned)session, (unsigned)EXCLUSIVITE_LAD);
    statut = DebutExclusivite(liste, application, lecteur, &exclusivite);
    if (!Statut("DebutExclusivite", statut)) {
        if (statut == CR_CONFLIT_EXCLUSIVITE)
            printf("  reader already reserved by application %s (reader %s)\n", application,
                   lecteur);
        return 0;
    }
    printf("  exclusivity %u on list %s\n", (unsigned)exclusivite, liste);

    for (i = 0; i < nbMessages; ++i)
        reussi = Echanger(session, messages[i]) && reussi;

    return Statut("FinExclusivite", FinExclusivite(exclusivite)) && reussi;
}

int main(int argc, char **argv)
{
    const char *application = APPLICATION_DEFAUT;
    const char *lecteur = LECTEUR_DEFAUT;
    const char *const *messages = messagesDefaut;
    int nbMessages = (int)(sizeof messagesDefaut / sizeof messagesDefaut[0]);
    uint16_t session = 0;
    uint16_t exclusivite = 0;
    uint8_t lad = 0;
    int reussi;
    int i = 1;

    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
            Usage(stdout);
            return 0;
        }
        if ((strcmp(argv[i], "-a") == 0 || strcmp(argv[i], "-l") == 0) && i + 1 < argc) {
            if (argv[i][1] == 'a')
                application = argv[i + 1];
            else
                lecteur = argv[i + 1];
            ++i;
            continue;
        }
        Usage(stderr);
        return 2;
    }
    if (i < argc) {
        messages = (const char *const *)(argv + i);
        nbMessages = argc - i;
    }

    if (!Statut("OuvrirSession", OuvrirSession(application, lecteur, &session, &lad)))
        return 1;
    printf("  session %u of application %s on reader %s (LAD %u)\n", (unsigned)session, application,
           lecteur, (unsigned)lad);

    reussi = Travailler(session, messages, nbMessages);

    reussi = Statut("FermerSession", FermerSession(session, &exclusivite)) && reussi;
    return reussi ? 0 : 1;
}
