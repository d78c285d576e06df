/*
 * Gathers what the client commands share: finding and loading the library, working out which
 * mirdo.ini it will read, and turning its version answer into text. The configuration functions
 * start from RepertoireWindowsCourant and pass the result to DefautRepertoireWindows, whose empty
 * answer means that the path can be built. Failures are written to the console's error stream or
 * returned as text for the caller to show.
 */
#include "mirdo/commandes/client_mirdo.h"

#include <filesystem>

#include "mirdo/commandes/emplacements.h"
#include "mirdo/rendu/rendu_texte.h"
#include "mirdo_enregistrements.h"

namespace mirdo::outils {

// The search runs even when --library is given, because its result is passed as the default value.
// An empty result means that no library was found, which ChargerPourClient reports.
std::string CheminBibliotheque(const LigneCommande &ligne)
{
    return ligne.Valeur("--library", ChercherBibliotheque().chemin);
}

bool ChargerPourClient(BibliothequeMirdo &bibliotheque, const std::string &chemin, Console &console)
{
    if (chemin.empty()) {
        // The search is run again here only to list the places tried.
        console.erreurs << "mirdo: " << FichierBibliothequeMirdo() << " not found: looked for "
                        << ListeEssais(ChercherBibliotheque()) << "; name it with --library\n";
        return false;
    }
    if (bibliotheque.Charger(chemin))
        return true;
    console.erreurs << "mirdo: " << chemin << ": cannot be loaded: " << bibliotheque.Raison()
                    << '\n';
    return false;
}

std::optional<std::string> LireRepertoireConfiguration(const std::string &commande,
                                                       const LigneCommande &ligne,
                                                       std::string &repertoire)
{
    // Filled before the check, so the caller's variable is set even when a message is returned. An
    // absent option gives an empty directory and no error.
    repertoire = ligne.Valeur(OPTION_REPERTOIRE);
    if (repertoire.empty() || RepertoireWindowsAuChoix())
        return std::nullopt;
    return commande + ": " + OPTION_REPERTOIRE +
           ": on Windows the library reads mirdo.ini from the Windows directory (" +
           RepertoireWindowsCourant() + "), which cannot be chosen";
}

std::string DefautRepertoireWindows(const std::string &repertoire)
{
    // The library builds the path of mirdo.ini in 260 bytes, terminator
    // included.
    constexpr size_t LONGUEUR_CHEMIN_MAX = 259;
    if (repertoire.empty())
        return "the directory of mirdo.ini is not set (MIRDO_WINDIR is empty)";
    // The directory already ends with its separator. The file name adds 9 characters, so a
    // directory of 250 gives 259 and is accepted, while 251 gives 260 and is refused.
    const std::string chemin = repertoire + "mirdo.ini";
    if (chemin.size() > LONGUEUR_CHEMIN_MAX)
        return "the path of mirdo.ini in " + repertoire + " would be " +
               std::to_string(chemin.size()) + " characters long, above the library's " +
               std::to_string(LONGUEUR_CHEMIN_MAX);
    return "";
}

std::string ConfigurationCourante()
{
    const std::string repertoire = RepertoireWindowsCourant();
    const std::string defaut = DefautRepertoireWindows(repertoire);
    // The result is meant for display: with no usable directory it is a sentence starting with
    // "none: ", not a path.
    return defaut.empty() ? repertoire + "mirdo.ini" : "none: " + defaut;
}

void SignalerConfigurationAbsente(const std::string &commande, Console &console)
{
    const std::string repertoire = RepertoireWindowsCourant();
    console.erreurs << "mirdo: " << commande << ": no configuration: ";
    // With an error code, exists does not throw; a directory that cannot be examined counts as a
    // missing file.
    std::error_code erreur;
    const std::string defaut = DefautRepertoireWindows(repertoire);
    if (!defaut.empty())
        console.erreurs << defaut << '\n';
    else if (!std::filesystem::exists(repertoire + "mirdo.ini", erreur))
        console.erreurs << repertoire << "mirdo.ini does not exist\n";
    else
        console.erreurs << repertoire << "mirdo.ini could not be used\n";
}

VersionMirdo LireVersionMirdo(const AppelsMirdo &appels)
{
    constexpr uint16_t place = 255;
    constexpr size_t tailleEntree = 8;  // protocol number (32 bits), four characters
    // The marks remain visible if the call fails without writing a version.
    char version[4] = {'?', '?', '?', '?'};
    // Holds the table's capacity going in and the number of drivers coming out.
    uint16_t nombre = place;
    std::vector<uint8_t> table(place * tailleEntree);
    VersionMirdo v;
    v.statut = appels.LireVersion(version, &nombre, table.data());
    v.version =
        EchapperTexte(std::string(version, 2)) + "." + EchapperTexte(std::string(version + 2, 2));
    // The table is filled whatever the initialisation answered: drivers may
    // have identified themselves before a later step failed.
    if (v.statut == CR_PARAMETRE_INVALIDE || v.statut == CR_TAILLE || nombre > place)
        return v;
    // The count is at most 255 here, so the last entry starts at 254 * 8 = 2032 and ends at 2040,
    // exactly the table's size.
    for (uint16_t i = 0; i < nombre; ++i) {
        const uint8_t *entree = table.data() + i * tailleEntree;
        // The four characters have no terminator, hence the explicit length.
        v.pilotes.push_back(
            {MIRDO_LIRE32(entree, 0),
             EchapperTexte(std::string(reinterpret_cast<const char *>(entree + 4), 4))});
    }
    return v;
}

std::string Colonne(const std::string &texte, size_t largeur)
{
    // Text that is too long is kept whole, so it pushes the next column right instead of losing
    // characters.
    return texte.size() >= largeur ? texte : texte + std::string(largeur - texte.size(), ' ');
}

}  // namespace mirdo::outils
