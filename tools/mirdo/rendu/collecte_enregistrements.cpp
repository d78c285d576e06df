#include "mirdo/rendu/collecte_enregistrements.h"

#include "mirdo_enregistrements.h"

namespace mirdo::outils {

uint16_t GenreSelonTaille(uint16_t taille)
{
    for (uint16_t genre = MIRDO_GENRE_APPLICATION; genre <= MIRDO_GENRE_NOM; ++genre)
        if (taille != 0 && MIRDO_TAILLE_ENREGISTREMENT(genre) == taille)
            return genre;
    return 0;
}

bool CollecteEnregistrements::Ajouter(uint16_t genre, const uint8_t *octets, size_t taille)
{
    const uint16_t attendu = MIRDO_TAILLE_ENREGISTREMENT(genre);
    if (attendu == 0 || octets == nullptr || taille < attendu)
        return false;
    suite_.push_back(static_cast<uint8_t>(MIRDO_MARQUEURS_GENRES[genre - 1]));
    suite_.insert(suite_.end(), octets, octets + attendu);
    ++nombre_;
    return true;
}

ResultatTrace CollecteEnregistrements::Arbres() const
{
    return DecoderTrace(suite_.data(), suite_.size());
}

}  // namespace mirdo::outils
