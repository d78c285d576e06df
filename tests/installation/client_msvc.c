/* A client of the MSVC ABI, built by clang for i686-pc-windows-msvc and linked
 * by lld-link against the installed MIRDOW32.lib: what a Visual C++ program
 * gets from the package. No C library of Microsoft is at hand on the build
 * machine, so the program needs none: it writes through kernel32 and starts
 * at its own entry point.
 *
 *   client_msvc READER MESSAGE   (one word each; the exit status is 0 when
 *                                 every call answered CR_OK)
 */
#include "mirdo.h"

__declspec(dllimport) void *__stdcall GetStdHandle(unsigned long quel);
__declspec(dllimport) int __stdcall WriteFile(void *fichier, const void *octets,
                                              unsigned long taille, unsigned long *ecrits,
                                              void *recouvrement);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int statut);
__declspec(dllimport) char *__stdcall GetCommandLineA(void);

#define SORTIE_STANDARD ((unsigned long)-11)

static unsigned long Longueur(const char *texte)
{
    unsigned long n = 0;
    while (texte[n] != '\0')
        ++n;
    return n;
}

static void Ecrire(const char *texte, unsigned long taille)
{
    unsigned long ecrits = 0;
    WriteFile(GetStdHandle(SORTIE_STANDARD), texte, taille, &ecrits, 0);
}

static void EcrireTexte(const char *texte)
{
    Ecrire(texte, Longueur(texte));
}

/* "name 0x0000\n" for each call. */
static int Noter(const char *appel, uint16_t statut)
{
    static const char chiffres[] = "0123456789abcdef";
    char hex[8] = {' ', '0', 'x', 0, 0, 0, 0, '\n'};
    int i;
    for (i = 0; i < 4; ++i)
        hex[3 + i] = chiffres[(statut >> (12 - 4 * i)) & 0xF];
    EcrireTexte(appel);
    Ecrire(hex, sizeof hex);
    return statut == CR_OK;
}

/* The next word of the command line, quotes not handled (none is needed). */
static char *Mot(char **curseur)
{
    char *debut, *p = *curseur;
    while (*p == ' ')
        ++p;
    debut = p;
    while (*p != '\0' && *p != ' ')
        ++p;
    if (*p != '\0')
        *p++ = '\0';
    *curseur = p;
    return debut;
}

static int Dialoguer(const char *lecteur, char *message)
{
    uint16_t session = 0, exclusivite = 0, finale = 0;
    uint8_t lad = 0;
    char liste[8], application[MIRDO_TAILLE_NOM_APPLICATION], nom[MIRDO_TAILLE_NOM_LECTEUR];
    char reponse[64];
    uint32_t lgMessage = Longueur(message), lgReponse = sizeof reponse;
    int bon = Noter("OuvrirSession", OuvrirSession("MSVC", lecteur, &session, &lad));
    if (!bon)
        return 0;
    liste[0] = (char)('0' + session % 10);
    liste[1] = ':';
    liste[2] = '3';
    liste[3] = '\0';
    bon = Noter("DebutExclusivite", DebutExclusivite(liste, application, nom, &exclusivite));
    if (bon) {
        bon = Noter("Echange", Echange(session, 0, message, &lgMessage, reponse, &lgReponse));
        if (bon) {
            EcrireTexte("answer ");
            Ecrire(reponse, lgReponse);
            EcrireTexte("\n");
        }
        bon = Noter("FinExclusivite", FinExclusivite(exclusivite)) && bon;
    }
    return Noter("FermerSession", FermerSession(session, &finale)) && bon;
}

void Entree(void)
{
    char *curseur = GetCommandLineA();
    char *lecteur, *message;
    Mot(&curseur); /* the program */
    lecteur = Mot(&curseur);
    message = Mot(&curseur);
    ExitProcess(Dialoguer(lecteur, message) ? 0 : 1);
}
