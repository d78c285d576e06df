/* A client of the MSVC ABI, built by clang for i686-pc-windows-msvc or
 * x86_64-pc-windows-msvc and linked by lld-link against the installed
 * MIRDOW32.lib of that width: what a Visual C++ program gets from the
 * package. No C library of Microsoft is at hand on the build machine, so the
 * program needs none: it writes through kernel32 and starts at its own entry
 * point. A full scenario: the ten calls, contexts of both types written and
 * read back, both trees dumped to their end.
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

/* `valeur` in decimal at `texte`; answers the number of digits written. */
static int Decimal(char *texte, uint16_t valeur)
{
    char chiffres[5];
    int n = 0, i = 0;
    do {
        chiffres[n++] = (char)('0' + valeur % 10);
        valeur = (uint16_t)(valeur / 10);
    } while (valeur != 0);
    while (n > 0)
        texte[i++] = chiffres[--n];
    return i;
}

/* "session:3", the session's own LAD, in `liste` of 10 bytes. */
static void ListeLAD(char *liste, uint16_t session)
{
    int i = Decimal(liste, session);
    liste[i++] = ':';
    liste[i++] = '3';
    liste[i] = '\0';
}

/* Both contexts of the session written and read back. */
static int Contextes(uint16_t session)
{
    char ecrit[4] = {'C', 'T', 'X', '1'}, lu[8];
    int bon = 1;
    uint32_t type;
    for (type = 1; type <= 2; ++type) {
        uint16_t taille = 4, place = sizeof lu;
        ecrit[3] = (char)('0' + type);
        bon = Noter("EcritContexte", EcritContexte(type, session, ecrit, &taille)) && bon;
        bon = Noter("LitContexte", LitContexte(type, session, lu, &place)) && bon;
        bon = bon && place == 4 && lu[0] == 'C' && lu[3] == ecrit[3];
    }
    return bon;
}

/* Both trees walked to their end; "usDump N records" for each. */
static int Arbres(uint16_t session)
{
    uint8_t enr[90];
    int bon = 1;
    uint32_t arbre;
    for (arbre = 1; arbre <= 2; ++arbre) {
        uint16_t rang = 1, taille, nombre = 0;
        char ligne[] = "usDump tree ? records ?????\n";
        int fin;
        while (rang != 0 && bon) {
            taille = sizeof enr;
            bon = usDump(arbre, session, &rang, &taille, enr) == CR_OK;
            nombre = (uint16_t)(nombre + bon);
        }
        ligne[12] = (char)('0' + arbre);
        fin = 22 + Decimal(ligne + 22, nombre);
        ligne[fin] = '\n';
        ligne[fin + 1] = '\0';
        EcrireTexte(ligne);
        bon = bon && nombre >= 2;
    }
    return bon;
}

/* InitMirdo first, then the version. */
static int Version(void)
{
    char version[4];
    uint16_t nombre = 4;
    uint8_t table[32];
    int bon = Noter("InitMirdo", InitMirdo(0, 0));
    bon = Noter("LireVersion", LireVersion(version, &nombre, table)) && bon;
    return bon && version[0] == '0' && version[1] == '3' && nombre >= 1;
}

static int Dialoguer(const char *lecteur, char *message)
{
    uint16_t session = 0, exclusivite = 0, finale = 0;
    uint8_t lad = 0;
    char liste[10], application[MIRDO_TAILLE_NOM_APPLICATION], nom[MIRDO_TAILLE_NOM_LECTEUR];
    char reponse[64];
    uint32_t lgMessage = Longueur(message), lgReponse = sizeof reponse;
    int bon = Noter("OuvrirSession", OuvrirSession("MSVC", lecteur, &session, &lad));
    if (!bon)
        return 0;
    ListeLAD(liste, session);
    bon = Noter("DebutExclusivite", DebutExclusivite(liste, application, nom, &exclusivite));
    if (bon) {
        bon = Noter("Echange", Echange(session, 0, message, &lgMessage, reponse, &lgReponse));
        if (bon) {
            EcrireTexte("answer ");
            Ecrire(reponse, lgReponse);
            EcrireTexte("\n");
        }
        bon = Contextes(session) && bon;
        bon = Arbres(session) && bon;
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
    ExitProcess(Version() && Dialoguer(lecteur, message) ? 0 : 1);
}
