// Trace file to trees. Each entry's parent is the last node of the level
// above, so the trees need no links in the file: the last application takes
// the sessions, the last channel the PADs, and so on down. A PAD, LAD or name
// needs its parent within the current subtree (a LAD right after a channel
// has no PAD to go to, even if an earlier channel had one).
#include "mirdo/rendu/decodage_trace.h"

#include <sstream>
#include <utility>

#include "mirdo_enregistrements.h"

namespace mirdo::outils {
namespace {

// The kind of a marker byte; 0 for a byte that marks nothing.
uint16_t GenreDuMarqueur(uint8_t octet)
{
    for (uint16_t genre = MIRDO_GENRE_APPLICATION; genre <= MIRDO_GENRE_NOM; ++genre)
        if (static_cast<uint8_t>(MIRDO_MARQUEURS_GENRES[genre - 1]) == octet)
            return genre;
    return 0;
}

ErreurDecodage Erreur(Defaut defaut, size_t position, const std::ostringstream &message)
{
    return ErreurDecodage{defaut, position, message.str()};
}

ErreurDecodage MarqueurInconnu(uint8_t octet, size_t position)
{
    std::ostringstream m;
    m << "unknown marker 0x" << std::hex << (octet >> 4) << (octet & 0xF) << std::dec << " at "
      << DecrirePosition(position) << ": an entry starts with one of $#-%@&";
    return Erreur(Defaut::MarqueurInconnu, position, m);
}

ErreurDecodage EntreeTronquee(uint16_t genre, size_t position, size_t reste)
{
    std::ostringstream m;
    m << "the " << NomGenre(genre) << " entry at " << DecrirePosition(position)
      << " is cut short: its record needs " << MIRDO_TAILLE_ENREGISTREMENT(genre)
      << " bytes after the marker, " << reste << " remain";
    return Erreur(Defaut::EntreeTronquee, position, m);
}

ErreurDecodage SansParent(uint16_t genre, size_t position, const char *parent, const char *dans)
{
    std::ostringstream m;
    m << "the " << NomGenre(genre) << " at " << DecrirePosition(position) << " has no " << parent
      << " before it" << dans;
    return Erreur(Defaut::SansParent, position, m);
}

ErreurDecodage SessionsApresCanaux(uint16_t genre, size_t position)
{
    std::ostringstream m;
    m << "the " << NomGenre(genre) << " at " << DecrirePosition(position)
      << " comes after the channel tree began: the sessions tree is written first";
    return Erreur(Defaut::SessionsApresCanaux, position, m);
}

// Why an entry of kind `genre` cannot follow what `arbres` holds so far.
std::optional<ErreurDecodage> VerifierPlace(const Arbres &arbres, uint16_t genre, size_t position)
{
    const bool arbreCanaux = !arbres.canaux.empty();
    switch (genre) {
    case MIRDO_GENRE_APPLICATION:
        if (arbreCanaux)
            return SessionsApresCanaux(genre, position);
        return std::nullopt;
    case MIRDO_GENRE_SESSION:
        if (arbreCanaux)
            return SessionsApresCanaux(genre, position);
        if (arbres.applications.empty())
            return SansParent(genre, position, "application", "");
        return std::nullopt;
    case MIRDO_GENRE_PAD:
        if (!arbreCanaux)
            return SansParent(genre, position, "channel", "");
        return std::nullopt;
    case MIRDO_GENRE_LAD:
        if (!arbreCanaux || arbres.canaux.back().pads.empty())
            return SansParent(genre, position, "PAD", " in its channel");
        return std::nullopt;
    case MIRDO_GENRE_NOM:
        if (!arbreCanaux || arbres.canaux.back().pads.empty() ||
            arbres.canaux.back().pads.back().lads.empty())
            return SansParent(genre, position, "LAD", " in its PAD");
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Hangs a record under its parent, already checked by VerifierPlace.
void Placer(Arbres &arbres, Enregistrement &&enr)
{
    if (auto *a = std::get_if<Application>(&enr))
        arbres.applications.push_back(std::move(*a));
    else if (auto *s = std::get_if<Session>(&enr))
        arbres.applications.back().sessions.push_back(std::move(*s));
    else if (auto *c = std::get_if<Canal>(&enr))
        arbres.canaux.push_back(std::move(*c));
    else if (auto *p = std::get_if<PAD>(&enr))
        arbres.canaux.back().pads.push_back(std::move(*p));
    else if (auto *d = std::get_if<LAD>(&enr))
        arbres.canaux.back().pads.back().lads.push_back(std::move(*d));
    else if (auto *n = std::get_if<Nom>(&enr))
        arbres.canaux.back().pads.back().lads.back().noms.push_back(std::move(*n));
}

// Decodes the entry at `position` into `arbres`; answers its length, or the
// fault that stops the file there.
std::optional<ErreurDecodage> DecoderEntree(Arbres &arbres, const uint8_t *octets, size_t taille,
                                            size_t position, size_t &longueur)
{
    const uint16_t genre = GenreDuMarqueur(octets[position]);
    if (genre == 0)
        return MarqueurInconnu(octets[position], position);
    const size_t reste = taille - position - 1;
    if (reste < MIRDO_TAILLE_ENREGISTREMENT(genre))
        return EntreeTronquee(genre, position, reste);
    if (auto faute = VerifierPlace(arbres, genre, position))
        return faute;
    ResultatEnregistrement r =
        DecoderEnregistrement(genre, octets + position + 1, reste, position + 1);
    if (r.erreur)
        return r.erreur;
    Placer(arbres, std::move(r.enregistrement));
    longueur = 1 + static_cast<size_t>(MIRDO_TAILLE_ENREGISTREMENT(genre));
    return std::nullopt;
}

}  // namespace

ResultatTrace DecoderTrace(const uint8_t *octets, size_t taille)
{
    ResultatTrace r;
    size_t position = 0;
    while (octets != nullptr && position < taille) {
        size_t longueur = 0;
        r.erreur = DecoderEntree(r.arbres, octets, taille, position, longueur);
        if (r.erreur)
            break;
        position += longueur;
        r.entrees += 1;
        r.decodes = position;
    }
    return r;
}

}  // namespace mirdo::outils
