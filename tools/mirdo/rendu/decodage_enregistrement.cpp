// Record bytes to values. Every offset comes from the installed header
// mirdo_enregistrements.h, the layouts the store writes with and any client
// reads with.
#include "mirdo/rendu/decodage_enregistrement.h"

#include <cstring>
#include <sstream>
#include <utility>

#include "mirdo_enregistrements.h"

namespace mirdo::outils {
namespace {

// Reads the fields of one complete record, keeping the first fault met.
class LecteurChamps {
public:
    LecteurChamps(const uint8_t *enr, size_t decalage) : enr_(enr), decalage_(decalage) {}

    uint8_t Octet(uint16_t position) const { return enr_[position]; }
    uint16_t Mot(uint16_t position) const { return MIRDO_LIRE16(enr_, position); }
    uint32_t MotDouble(uint16_t position) const { return MIRDO_LIRE32(enr_, position); }

    // The text before the terminator; the bytes after it mean nothing.
    std::string Texte(const char *champ, uint16_t position, uint16_t taille)
    {
        const uint8_t *debut = enr_ + position;
        const void *fin = std::memchr(debut, 0, taille);
        if (fin == nullptr) {
            std::ostringstream m;
            m << "the " << champ << " text at " << DecrirePosition(decalage_ + position)
              << " has no terminator within its " << taille << " bytes";
            Signaler(Defaut::TexteNonTermine, position, m.str());
            return {};
        }
        return std::string(reinterpret_cast<const char *>(debut),
                           static_cast<const uint8_t *>(fin) - debut);
    }

    // The significant bytes of caracteristiques, which need no terminator.
    std::string Caracteristiques()
    {
        const uint16_t lg = Mot(MIRDO_ENR_CANAL_LG_CARACTERISTIQUES);
        if (lg > MIRDO_ENR_CANAL_TAILLE_CARACTERISTIQUES) {
            std::ostringstream m;
            m << "lgCaracteristiques at "
              << DecrirePosition(decalage_ + MIRDO_ENR_CANAL_LG_CARACTERISTIQUES) << " is " << lg
              << ", above the " << MIRDO_ENR_CANAL_TAILLE_CARACTERISTIQUES << " bytes of the field";
            Signaler(Defaut::CaracteristiquesTropLongues, MIRDO_ENR_CANAL_LG_CARACTERISTIQUES,
                     m.str());
            return {};
        }
        return std::string(reinterpret_cast<const char *>(enr_ + MIRDO_ENR_CANAL_CARACTERISTIQUES),
                           lg);
    }

    std::optional<ErreurDecodage> erreur;

private:
    void Signaler(Defaut defaut, uint16_t position, std::string message)
    {
        if (!erreur)
            erreur = ErreurDecodage{defaut, decalage_ + position, std::move(message)};
    }

    const uint8_t *enr_;
    size_t decalage_;
};

Application LireApplication(LecteurChamps &l)
{
    Application a;
    a.nomApplication = l.Texte("nomApplication", MIRDO_ENR_APPLICATION_NOM_APPLICATION,
                               MIRDO_ENR_APPLICATION_TAILLE_NOM_APPLICATION);
    a.numExclusivite = l.Mot(MIRDO_ENR_APPLICATION_NUM_EXCLUSIVITE);
    return a;
}

Session LireSession(LecteurChamps &l)
{
    Session s;
    s.numSession = l.Mot(MIRDO_ENR_SESSION_NUM_SESSION);
    s.nomLecteur =
        l.Texte("nomLecteur", MIRDO_ENR_SESSION_NOM_LECTEUR, MIRDO_ENR_SESSION_TAILLE_NOM_LECTEUR);
    s.hContexte = l.MotDouble(MIRDO_ENR_SESSION_H_CONTEXTE);
    s.tailleContexte = l.Mot(MIRDO_ENR_SESSION_TAILLE_CONTEXTE);
    s.numExclusivite = l.Mot(MIRDO_ENR_SESSION_NUM_EXCLUSIVITE);
    return s;
}

Canal LireCanal(LecteurChamps &l)
{
    Canal c;
    c.typeCanal = l.Octet(MIRDO_ENR_CANAL_TYPE_CANAL);
    c.indexCanal =
        l.Texte("indexCanal", MIRDO_ENR_CANAL_INDEX_CANAL, MIRDO_ENR_CANAL_TAILLE_INDEX_CANAL);
    c.typeConnexion = l.Mot(MIRDO_ENR_CANAL_TYPE_CONNEXION);
    c.protocole = l.Mot(MIRDO_ENR_CANAL_PROTOCOLE);
    c.numExclusivite = l.Mot(MIRDO_ENR_CANAL_NUM_EXCLUSIVITE);
    c.horsService = l.Mot(MIRDO_ENR_CANAL_HORS_SERVICE);
    c.nbSessions = l.Mot(MIRDO_ENR_CANAL_NB_SESSIONS);
    c.caracteristiques = l.Caracteristiques();
    return c;
}

PAD LirePAD(LecteurChamps &l)
{
    PAD p;
    p.numPAD = l.Octet(MIRDO_ENR_PAD_NUM_PAD);
    p.numExclusivite = l.Mot(MIRDO_ENR_PAD_NUM_EXCLUSIVITE);
    return p;
}

LAD LireLAD(LecteurChamps &l)
{
    LAD d;
    d.numLAD = l.Octet(MIRDO_ENR_LAD_NUM_LAD);
    d.numExclusivite = l.Mot(MIRDO_ENR_LAD_NUM_EXCLUSIVITE);
    d.hContexte = l.MotDouble(MIRDO_ENR_LAD_H_CONTEXTE);
    d.tailleContexte = l.Mot(MIRDO_ENR_LAD_TAILLE_CONTEXTE);
    d.etatEchange = l.Mot(MIRDO_ENR_LAD_ETAT_ECHANGE);
    return d;
}

Nom LireNom(LecteurChamps &l)
{
    Nom n;
    n.numAlias = l.Mot(MIRDO_ENR_NOM_NUM_ALIAS);
    n.nom = l.Texte("nom", MIRDO_ENR_NOM_NOM, MIRDO_ENR_NOM_TAILLE_NOM);
    return n;
}

Enregistrement LireSelonGenre(uint16_t genre, LecteurChamps &l)
{
    switch (genre) {
    case MIRDO_GENRE_APPLICATION: return LireApplication(l);
    case MIRDO_GENRE_SESSION: return LireSession(l);
    case MIRDO_GENRE_CANAL: return LireCanal(l);
    case MIRDO_GENRE_PAD: return LirePAD(l);
    case MIRDO_GENRE_LAD: return LireLAD(l);
    default: return LireNom(l);
    }
}

ResultatEnregistrement Echec(Defaut defaut, size_t position, std::string message)
{
    ResultatEnregistrement r;
    r.erreur = ErreurDecodage{defaut, position, std::move(message)};
    return r;
}

}  // namespace

ResultatEnregistrement DecoderEnregistrement(uint16_t genre, const uint8_t *octets, size_t taille,
                                             size_t decalage)
{
    const uint16_t attendu = MIRDO_TAILLE_ENREGISTREMENT(genre);
    if (attendu == 0) {
        std::ostringstream m;
        m << "unknown record kind " << genre << " for the record at " << DecrirePosition(decalage)
          << ": kinds run from 1 to 6";
        return Echec(Defaut::GenreInconnu, decalage, m.str());
    }
    if (octets == nullptr || taille < attendu) {
        std::ostringstream m;
        m << "the " << NomGenre(genre) << " record at " << DecrirePosition(decalage)
          << " is cut short: it needs " << attendu << " bytes, " << (octets ? taille : 0)
          << " given";
        return Echec(Defaut::EntreeTronquee, decalage, m.str());
    }
    LecteurChamps lecteur(octets, decalage);
    ResultatEnregistrement r{LireSelonGenre(genre, lecteur), std::nullopt};
    r.erreur = std::move(lecteur.erreur);
    return r;
}

std::string DecrirePosition(size_t position)
{
    std::ostringstream m;
    m << "offset " << position << " (0x" << std::hex << position << ")";
    return m.str();
}

const char *NomGenre(uint16_t genre)
{
    static const char *const noms[] = {"record", "application", "session", "channel",
                                       "PAD",    "LAD",         "name"};
    return genre >= 1 && genre <= 6 ? noms[genre] : noms[0];
}

}  // namespace mirdo::outils
