// The request list of DebutExclusivite: "session:type" entries separated by
// commas, empty entries ignored. The caller's text is parsed as it is read,
// one byte at a time and each byte once, and the reading stops at the first
// byte that decides the answer: a faulty list is never read past its fault,
// so an unterminated one at the end of the caller's readable memory is
// refused without touching the bytes after it. Only the entries' numbers are
// kept; the text is never copied.
#include "mirdo_statuts.h"
#include "services/services.h"

namespace mirdo {

namespace {

// A session part gets a 100-byte area in the checks: 99 characters at most.
constexpr size_t LONGUEUR_PARTIE_SESSION_MAX = 99;

bool FinEntree(char c)
{
    return c == ',' || c == '\0';
}

// The caller's text, read forward.
class Curseur {
public:
    explicit Curseur(const char *texte) : texte_(texte) {}
    // Reads the next byte into `c`. False when that byte makes the text
    // longer than LONGUEUR_LISTE_MAX: it is read only to see whether the
    // text ends there.
    bool Lire(char &c)
    {
        c = LireUneFois(texte_ + lus_);
        ++lus_;
        return lus_ <= LONGUEUR_LISTE_MAX || c == '\0';
    }
    size_t Lus() const { return lus_; }

private:
    const char *texte_;
    size_t lus_ = 0;
};

// The standard decimal conversion (as ConvertirDecimal: leading white space,
// an optional sign, the digits up to the first other character), fed one
// character at a time.
class Conversion {
public:
    // False when `c` ends the number; from then on the value is known.
    bool Ajouter(char c)
    {
        if (etape_ == Etape::Debut && (c == ' ' || (c >= '\t' && c <= '\r')))
            return true;
        if (etape_ == Etape::Debut && (c == '+' || c == '-')) {
            negatif_ = c == '-';
            etape_ = Etape::Signe;
            return true;
        }
        if (etape_ != Etape::Finie && c >= '0' && c <= '9') {
            valeur_ = valeur_ * 10u + static_cast<uint32_t>(c - '0');
            etape_ = Etape::Chiffres;
            return true;
        }
        etape_ = Etape::Finie;
        return false;
    }
    bool Finie() const { return etape_ == Etape::Finie; }
    // Modulo 65536, as the rules take it.
    uint16_t Valeur() const { return static_cast<uint16_t>(negatif_ ? 0u - valeur_ : valeur_); }

private:
    enum class Etape { Debut, Signe, Chiffres, Finie };
    Etape etape_ = Etape::Debut;
    bool negatif_ = false;
    uint32_t valeur_ = 0;
};

// The fault of an entry whose session part converts to `session`, as far as
// the number alone tells: 0x1000 for a part written as 0, 0x4000 for any
// other 0, a repeated session, or an entry past the 255th (whatever follows,
// such an entry is refused with 0x4000).
uint16_t FauteSession(uint16_t session, bool ecriteAZero, const ListeExclusivite &liste)
{
    if (session == 0)
        return ecriteAZero ? CR_SESSION_INCONNUE : CR_PARAMETRE_INVALIDE;
    for (uint16_t i = 0; i < liste.nombre; ++i)
        if (liste.sessions[i] == session)
            return CR_PARAMETRE_INVALIDE;
    return liste.nombre == NB_ENTREES_LISTE_MAX ? CR_PARAMETRE_INVALIDE : CR_OK;
}

// The session part, from its first character `c` to the colon (left in
// `c`). 0x4000 decides as soon as it is certain: a 0x1000 still waits for
// the part's end, since a part of 100 characters or more outranks it.
uint16_t LireSession(Curseur &curseur, char &c, const ListeExclusivite &liste, uint16_t &session)
{
    const bool ecriteAZero = c == '0';
    if (liste.nombre == NB_ENTREES_LISTE_MAX && !ecriteAZero)
        return CR_PARAMETRE_INVALIDE;
    Conversion conversion;
    for (size_t longueur = 0; c != ':' && !FinEntree(c);) {
        if (++longueur > LONGUEUR_PARTIE_SESSION_MAX)
            return CR_PARAMETRE_INVALIDE;
        if (!conversion.Finie() && !conversion.Ajouter(c) &&
            FauteSession(conversion.Valeur(), ecriteAZero, liste) == CR_PARAMETRE_INVALIDE)
            return CR_PARAMETRE_INVALIDE;
        if (!curseur.Lire(c))
            return CR_PARAMETRE_INVALIDE;
    }
    session = conversion.Valeur();
    const uint16_t faute = FauteSession(session, ecriteAZero, liste);
    if (faute != CR_OK)
        return faute;
    return c == ':' ? CR_OK : CR_PARAMETRE_INVALIDE;
}

// The type part, after the colon, to the entry's end (left in `c`). Decided
// at the character that ends its number; the rest of the part is read only
// to find the entry's end.
uint16_t LireType(Curseur &curseur, char &c, uint16_t &type)
{
    Conversion conversion;
    do {
        if (!curseur.Lire(c))
            return CR_PARAMETRE_INVALIDE;
    } while (!FinEntree(c) && conversion.Ajouter(c));
    type = conversion.Valeur();
    if (type < 1 || type > 3)
        return CR_PARAMETRE_INVALIDE;
    while (!FinEntree(c)) {
        if (!curseur.Lire(c))
            return CR_PARAMETRE_INVALIDE;
    }
    return CR_OK;
}

uint16_t LireListe(Curseur &curseur, ListeExclusivite &liste)
{
    char c = '\0';
    if (!curseur.Lire(c))
        return CR_PARAMETRE_INVALIDE;
    while (c != '\0') {
        if (c == ',') {
            if (!curseur.Lire(c))
                return CR_PARAMETRE_INVALIDE;
            continue;
        }
        uint16_t session = 0, type = 0;
        uint16_t statut = LireSession(curseur, c, liste, session);
        if (statut == CR_OK)
            statut = LireType(curseur, c, type);
        if (statut != CR_OK)
            return statut;
        liste.sessions[liste.nombre] = session;
        liste.types[liste.nombre] = type;
        ++liste.nombre;
    }
    return CR_OK;
}

}  // namespace

uint16_t ValiderListeExclusivite(const char *texte, ListeExclusivite &liste, size_t *lus)
{
    liste.nombre = 0;
    Curseur curseur(texte);
    const uint16_t statut = LireListe(curseur, liste);
    if (lus != nullptr)
        *lus = curseur.Lus();
    return statut;
}

uint16_t LireEntreeListe(const ListeExclusivite &liste, uint16_t n, uint16_t *numSession,
                         uint16_t *typeExclusivite)
{
    if (n < 1 || n > liste.nombre)
        return CR_ECHEC;
    *numSession = liste.sessions[n - 1];
    *typeExclusivite = liste.types[n - 1];
    return CR_OK;
}

}  // namespace mirdo
