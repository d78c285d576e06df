// The request list of DebutExclusivite: "session:type" entries separated by
// commas, empty entries ignored. The caller's text is never copied into a
// fixed buffer: entries are measured in place and only their numbers kept.
#include <cstring>

#include "frame/etat.h"
#include "frame/texte.h"
#include "mirdo_statuts.h"
#include "services/services.h"

namespace mirdo {

namespace {

// A session part gets a 100-byte area in the checks: 99 characters at most.
constexpr size_t LONGUEUR_PARTIE_SESSION_MAX = 99;

struct Entree {
    const char *debut;
    size_t longueur;
};

uint16_t ValiderEntree(const Entree &e, ListeExclusivite &liste)
{
    const char *deuxPoints = static_cast<const char *>(std::memchr(e.debut, ':', e.longueur));
    const size_t longueurSession = deuxPoints != nullptr ? static_cast<size_t>(deuxPoints - e.debut) : e.longueur;
    if (longueurSession > LONGUEUR_PARTIE_SESSION_MAX)
        return CR_PARAMETRE_INVALIDE;
    // The conversion stops at the first character that is not a digit, so it
    // never reads past the entry's colon or comma.
    const uint16_t session = static_cast<uint16_t>(ConvertirDecimal(e.debut));
    if (session == 0)
        return e.debut[0] == '0' ? CR_SESSION_INCONNUE : CR_PARAMETRE_INVALIDE;
    for (uint16_t i = 0; i < liste.nombre; ++i)
        if (liste.sessions[i] == session)
            return CR_PARAMETRE_INVALIDE;
    if (deuxPoints == nullptr)
        return CR_PARAMETRE_INVALIDE;
    const uint16_t type = static_cast<uint16_t>(ConvertirDecimal(deuxPoints + 1));
    if (type < 1 || type > 3)
        return CR_PARAMETRE_INVALIDE;
    if (liste.nombre == NB_ENTREES_LISTE_MAX)
        return CR_PARAMETRE_INVALIDE;
    liste.sessions[liste.nombre] = session;
    liste.types[liste.nombre] = type;
    ++liste.nombre;
    return CR_OK;
}

}  // namespace

uint16_t ValiderListeExclusivite(const char *texte, ListeExclusivite &liste)
{
    liste.nombre = 0;
    // The caller's text is read at most one byte past the longest list
    // accepted: an unterminated text is never scanned across its memory.
    const size_t total = LongueurBornee(texte, LONGUEUR_LISTE_MAX + 1);
    if (total > LONGUEUR_LISTE_MAX)
        return CR_PARAMETRE_INVALIDE;
    const char *const fin = texte + total;
    for (const char *p = texte;;) {
        const char *virgule = static_cast<const char *>(std::memchr(p, ',', static_cast<size_t>(fin - p)));
        const size_t longueur = static_cast<size_t>((virgule != nullptr ? virgule : fin) - p);
        if (longueur > 0) {
            uint16_t statut = ValiderEntree(Entree{p, longueur}, liste);
            if (statut != CR_OK)
                return statut;
        }
        if (virgule == nullptr)
            return CR_OK;
        p = virgule + 1;
    }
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
