// LireVersion: the library's version and the table of the drivers' versions.
#include <cstring>

#include "cycle/journal_appels.h"
#include "cycle/demarrage.h"
#include "frame/etat.h"
#include "mirdo.h"
#include "platform/platform.h"

using namespace mirdo;

namespace {

// Exactly four characters with no terminating null, so a reader must bound its read to four.
const char VERSION[4] = {'0', '3', '0', '5'};

}  // namespace

extern "C" uint16_t MIRDO_APPEL LireVersion(char *version, uint16_t *nombre, void *table)
{
    MIRDO_JOURNALISER(LireVersion, version, nombre, table);
    // Runs before the argument checks, so even a rejected call starts a pending init; a failed
    // init does not stop the copies below.
    uint16_t statutInit = InitialiserSiEnAttente();
    if (version == nullptr || table == nullptr || nombre == nullptr)
        return CR_PARAMETRE_INVALIDE;
    Plateforme &p = plateforme();
    if (p.EstNonInscriptible(version, 4) || p.EstNonInscriptible(nombre, 2))
        return CR_PARAMETRE_INVALIDE;
    // On entry the count is the table's capacity in entries, not bytes.
    const uint16_t place = *nombre;
    if (p.EstNonInscriptible(table, static_cast<size_t>(place) * TAILLE_ENTREE_VERSION))
        return CR_PARAMETRE_INVALIDE;
    std::memcpy(version, VERSION, sizeof VERSION);
    // With room for 2 and 5 versions held, 2 entries are copied and CR_TAILLE is answered, the
    // caller's count staying 2.
    const uint16_t copies = place < etat.nbVersions ? place : etat.nbVersions;
    std::memcpy(table, etat.TableVersions, static_cast<size_t>(copies) * TAILLE_ENTREE_VERSION);
    if (place < etat.nbVersions)
        return CR_TAILLE;
    *nombre = etat.nbVersions;
    return statutInit;
}
