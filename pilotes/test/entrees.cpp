// The nine entry points: each records its call, runs the test's callback and
// answers the status the test set.
#include <cstring>

#include "journal.h"
#include "mirdo_pilote.h"
#include "porte.h"
#include "reponse.h"

using pilote_test::Appeler;
using pilote_test::Donnees;
using pilote_test::Passage;
using pilote_test::Point;

namespace {

// Borrows the caller's text; the journal makes its own copy while recording. A null and an empty
// path both end up as no data.
Donnees Texte(const char *texte)
{
    if (texte == nullptr)
        return {};
    return {texte, static_cast<uint32_t>(std::strlen(texte))};
}

// Records the call, then waits at the entry point's gate.
uint16_t Passer(Point point, std::initializer_list<uint32_t> arguments, Donnees donnees = {})
{
    // Recording comes before the gate, so a test that sees a call held there can already read its
    // entry. The status is chosen here too: changing it while the call waits does not affect that
    // call.
    const uint16_t statut = Appeler(point, arguments, donnees);
    // The destructor ends the count as Passer returns, so whatever an entry point does after
    // Passer happens outside the gate.
    Passage passage(point);
    return statut;
}

}  // namespace

extern "C" {

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProInit(uint32_t protocole, const char *cheminConfig,
                                                  uint32_t reserve)
{
    return Passer(Point::Init, {protocole, reserve}, Texte(cheminConfig));
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProTermin(void)
{
    return Passer(Point::Termin, {});
}

#ifndef PILOTE_SANS_GETSTATUS
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProGetStatus(void)
{
    return Passer(Point::GetStatus, {});
}
#endif

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProIdentify(uint8_t *identification)
{
    uint16_t statut = Passer(Point::Identify, {});
    // Written whatever the status, even an error, and after the call has left the gate's count.
    pilote_test::Identifier(identification);
    return statut;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProExchange(uint32_t typeCanal, uint32_t numIndex,
                                                      uint32_t numPAD, uint32_t parametre,
                                                      void *message, uint32_t lgMessage,
                                                      void *reponse, uint32_t *lgReponse)
{
    // Read before Repondre, which may overwrite *lgReponse: the journal must show the size the
    // caller offered.
    uint32_t taille = lgReponse == nullptr ? 0 : *lgReponse;
    uint16_t statut =
        Appeler(Point::Exchange, {typeCanal, numIndex, numPAD, parametre, lgMessage, taille},
                {message, lgMessage});
    // Not done through Passer: the passage must live until the response is written, so that
    // AppelsEnCours still counts the exchange while Repondre uses the caller's buffers.
    Passage passage(Point::Exchange);
    pilote_test::Repondre(message, lgMessage, reponse, lgReponse);
    return statut;
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProSetExclusivity(uint32_t typeCanal, uint32_t numIndex,
                                                            uint32_t numPAD)
{
    return Passer(Point::SetExclusivity, {typeCanal, numIndex, numPAD});
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProReleaseExclusivity(uint32_t typeCanal,
                                                                uint32_t numIndex, uint32_t numPAD)
{
    return Passer(Point::ReleaseExclusivity, {typeCanal, numIndex, numPAD});
}

MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProConnect(uint32_t typeCanal, uint32_t numIndex,
                                                     const char *caracteristiques)
{
    // The length is fixed, with no search for a terminator, so a non-null pointer must give at
    // least MIRDO_TAILLE_CARACTERISTIQUES readable bytes.
    Donnees octets{caracteristiques, MIRDO_TAILLE_CARACTERISTIQUES};
    return Passer(Point::Connect, {typeCanal, numIndex}, caracteristiques ? octets : Donnees{});
}

// No connection state is kept: a disconnect with no earlier ProConnect is recorded and answered
// like any other.
MIRDO_PILOTE_EXPORTE uint16_t MIRDO_APPEL ProDisconnect(uint32_t typeCanal, uint32_t numIndex)
{
    return Passer(Point::Disconnect, {typeCanal, numIndex});
}

}  // extern "C"

// The definitions must keep the exact types the library calls through.
MIRDO_VERIFIER_POINT(ProInit)
MIRDO_VERIFIER_POINT(ProTermin)
#ifndef PILOTE_SANS_GETSTATUS
MIRDO_VERIFIER_POINT(ProGetStatus)
#endif
MIRDO_VERIFIER_POINT(ProIdentify)
MIRDO_VERIFIER_POINT(ProExchange)
MIRDO_VERIFIER_POINT(ProSetExclusivity)
MIRDO_VERIFIER_POINT(ProReleaseExclusivity)
MIRDO_VERIFIER_POINT(ProConnect)
MIRDO_VERIFIER_POINT(ProDisconnect)
