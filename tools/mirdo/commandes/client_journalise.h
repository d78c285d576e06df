// The calls a client command makes, each printed through the journal with
// what it handed back. Every status is compared with the one expected, so
// that a command can tell a run that went as planned from one that did not.
#ifndef MIRDO_OUTILS_CLIENT_JOURNALISE_H
#define MIRDO_OUTILS_CLIENT_JOURNALISE_H

#include <cstdint>
#include <map>
#include <string>

#include "mirdo/commandes/bibliotheque_mirdo.h"
#include "mirdo/rendu/collecte_enregistrements.h"
#include "mirdo/commandes/journal_appels.h"
#include "mirdo/rendu/octets_texte.h"
#include "mirdo/commandes/raisons_pilotes.h"
#include "mirdo_statuts.h"

namespace mirdo::outils {

// A status and the number that came with it (a session, an exclusivity).
struct Resultat {
    uint16_t statut;
    uint16_t numero;
};

// Context types of EcritContexte and LitContexte.
constexpr uint32_t CONTEXTE_SESSION = 1;
constexpr uint32_t CONTEXTE_LECTEUR = 2;

// Big enough for any answer a reader gives in one exchange.
constexpr uint32_t TAILLE_ZONE_REPONSE = 65536;

class ClientJournalise {
public:
    // `montrerAttendu`: a status other than the expected one is marked with
    // the one expected (for a scenario; a plain client has only CR_OK to
    // expect, and the status says enough).
    ClientJournalise(const AppelsMirdo &appels, JournalAppels &journal, bool montrerAttendu)
        : appels_(appels), journal_(journal), montrerAttendu_(montrerAttendu)
    {}

    uint16_t InitMirdo(const std::string &acteur, uint32_t type, uint32_t index,
                       uint16_t attendu = CR_OK);
    uint16_t LireVersion(const std::string &acteur, uint16_t attendu = CR_OK);
    Resultat OuvrirSession(const std::string &acteur, const std::string &application,
                           const std::string &lecteur, uint16_t attendu = CR_OK);
    Resultat DebutExclusivite(const std::string &acteur, const std::string &liste,
                              uint16_t attendu = CR_OK);
    uint16_t FinExclusivite(const std::string &acteur, uint16_t numero, uint16_t attendu = CR_OK);
    uint16_t FermerSession(const std::string &acteur, uint16_t session, uint16_t attendu = CR_OK);
    uint16_t Echange(const std::string &acteur, uint16_t session, const Octets &message,
                     uint16_t attendu = CR_OK);
    uint16_t EcritContexte(const std::string &acteur, uint32_t type, uint16_t session,
                           const Octets &contexte, uint16_t attendu = CR_OK);
    uint16_t LitContexte(const std::string &acteur, uint32_t type, uint16_t session,
                         uint16_t taille, uint16_t attendu = CR_OK);
    // usDump from the first record of the tree to its last, each record
    // added to `collecte`; one line for the whole walk, with the status of
    // its last call.
    uint16_t Dump(const std::string &acteur, uint32_t arbre, uint16_t session,
                  CollecteEnregistrements &collecte, uint16_t attendu = CR_OK);

    // After a call a driver failed in (a driver's own status, or a
    // connection the driver refused), ask the reader's driver for the
    // status's name and its reason, through `raisons` (null: never).
    void DemanderRaisons(RaisonsPilotes *raisons) { raisons_ = raisons; }

    // Something other than a status that did not turn out as expected.
    void Surprise(const std::string &texte);

    // Calls whose status was not the one expected.
    unsigned Surprises() const { return surprises_; }
    JournalAppels &Journal() { return journal_; }

private:
    uint16_t Noter(const std::string &acteur, const std::string &appel, uint16_t statut,
                   uint16_t attendu, const std::string &lecteur = "");
    // The reader of a session or exclusivity this client obtained; empty
    // when unknown.
    std::string Lecteur(const std::map<uint16_t, std::string> &table, uint16_t numero) const;

    const AppelsMirdo &appels_;
    JournalAppels &journal_;
    bool montrerAttendu_;
    unsigned surprises_ = 0;
    RaisonsPilotes *raisons_ = nullptr;
    std::map<uint16_t, std::string> lecteursSessions_;
    std::map<uint16_t, std::string> lecteursExclusivites_;
};

}  // namespace mirdo::outils

#endif
