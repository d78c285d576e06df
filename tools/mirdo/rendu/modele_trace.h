// The store as the tools see it: the two trees rebuilt from a trace file or
// from records handed out by usDump. Plain values, one struct per record
// kind, each holding its children in file order.
#ifndef MIRDO_OUTILS_MODELE_TRACE_H
#define MIRDO_OUTILS_MODELE_TRACE_H

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace mirdo::outils {

// Kind 2.
struct Session {
    uint16_t numSession = 0;
    std::string nomLecteur;
    uint32_t hContexte = 0;
    uint16_t tailleContexte = 0;
    uint16_t numExclusivite = 0;
};

// Kind 1.
struct Application {
    std::string nomApplication;
    uint16_t numExclusivite = 0;
    std::vector<Session> sessions;
};

// Kind 6. numAlias 0 is the LAD's own name, n its n-th alias.
struct Nom {
    uint16_t numAlias = 0;
    std::string nom;
};

// Values of EnrLAD::etatEchange.
constexpr uint16_t ECHANGE_AUCUN = 0;
constexpr uint16_t ECHANGE_ECHOUE = 1;
constexpr uint16_t ECHANGE_EN_COURS = 2;

// Kind 5.
struct LAD {
    uint8_t numLAD = 0;
    uint16_t numExclusivite = 0;
    uint32_t hContexte = 0;
    uint16_t tailleContexte = 0;
    uint16_t etatEchange = ECHANGE_AUCUN;
    std::vector<Nom> noms;
};

// Kind 4.
struct PAD {
    uint8_t numPAD = 0;
    uint16_t numExclusivite = 0;
    std::vector<LAD> lads;
};

// Kind 3. caracteristiques holds exactly the lgCaracteristiques significant
// bytes, which may be any bytes at all.
struct Canal {
    uint8_t typeCanal = 0;
    std::string indexCanal;
    uint16_t typeConnexion = 0;
    uint16_t protocole = 0;
    uint16_t numExclusivite = 0;
    uint16_t horsService = 0;
    uint16_t nbSessions = 0;
    std::string caracteristiques;
    std::vector<PAD> pads;
};

// The whole store: the sessions tree and the channel tree.
struct Arbres {
    std::vector<Application> applications;
    std::vector<Canal> canaux;
};

// One record of any kind, its children left empty.
using Enregistrement = std::variant<Application, Session, Canal, PAD, LAD, Nom>;

}  // namespace mirdo::outils

#endif
