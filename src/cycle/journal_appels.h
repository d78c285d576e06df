// The call journal's hook in the ten exported calls (the journal itself is
// diag/journal.h). Each call's first line is
//
//     MIRDO_JOURNALISER(Echange, numSession, parametre, message, lgMessage, reponse, lgReponse);
//
// With the journal off that is one load and one branch. On, the call runs
// again through Journaliser, which lets the second run through to the body
// and writes one line once it returns (the busy mark left): the time, the
// process and thread, the call and its arguments, the status and its name,
// what the call handed back, how long it took, and, when a driver failed
// inside it, that driver's answer and reason. A call made inside another
// (a driver calling back, DebutExclusivite undoing through FinExclusivite)
// gets its own line, written before the outer one.
#ifndef MIRDO_CYCLE_JOURNAL_APPELS_H
#define MIRDO_CYCLE_JOURNAL_APPELS_H

#include <cstdint>

#include "diag/journal.h"
#include "drivers/faute_pilote.h"

#define MIRDO_JOURNALISER(appel, ...)                         \
    if (::mirdo::JournalOuvert() && !::mirdo::CorpsAttendu()) \
    return ::mirdo::Journaliser(::mirdo::appels::appel{}, ::appel, __VA_ARGS__)

namespace mirdo {

// True once, on the thread whose Journaliser is running the call: the call
// then goes on to its body instead of being journalised again.
bool CorpsAttendu();

// One call being journalised: its line, its clock, its witness in the
// thread's word, and the outer call's witness kept aside meanwhile.
class AppelJournalise {
public:
    explicit AppelJournalise(const char *nom);
    AppelJournalise(const AppelJournalise &) = delete;
    AppelJournalise &operator=(const AppelJournalise &) = delete;
    LigneJournal &Ligne() { return ligne_; }
    // Right before the call: its body is expected, its time starts.
    void Appeler();
    // Right after: the status and its name.
    void Retour(uint16_t statut);
    // The call's answer came from a driver (which then had the arguments).
    bool PiloteARepondu() const
    {
        return temoin_.faute.entree != nullptr && temoin_.faute.statut == statut_;
    }
    // The duration and the driver's reason; the line written.
    void Ecrire();

    // What the arguments' description keeps for the results' (a response
    // area's size before the call).
    uint32_t memoire = 0;

private:
    LigneJournal ligne_;
    TemoinAppel temoin_{};
    void *exterieur_;
    uint64_t debut_ = 0;
    uint64_t duree_ = 0;
    uint16_t statut_ = 0;
};

// The ten calls, for the descriptions of their arguments and results.
namespace appels {
#define MIRDO_APPEL_JOURNALISE(nom)              \
    struct nom {                                 \
        static constexpr const char *NOM = #nom; \
    };
MIRDO_APPEL_JOURNALISE(OuvrirSession)
MIRDO_APPEL_JOURNALISE(FermerSession)
MIRDO_APPEL_JOURNALISE(DebutExclusivite)
MIRDO_APPEL_JOURNALISE(FinExclusivite)
MIRDO_APPEL_JOURNALISE(EcritContexte)
MIRDO_APPEL_JOURNALISE(LitContexte)
MIRDO_APPEL_JOURNALISE(Echange)
MIRDO_APPEL_JOURNALISE(usDump)
MIRDO_APPEL_JOURNALISE(LireVersion)
MIRDO_APPEL_JOURNALISE(InitMirdo)
#undef MIRDO_APPEL_JOURNALISE
}  // namespace appels

// Before the call: its arguments as the caller gave them (texts read with
// the library's bounds, areas only where the write probe allows). After:
// what it handed back, read only where the status says it was written.
void Decrire(AppelJournalise &j, appels::OuvrirSession, const char *nomApplication,
             const char *nomLecteur, uint16_t *numSession, uint8_t *numLAD);
void Resultats(AppelJournalise &j, appels::OuvrirSession, uint16_t statut, const char *,
               const char *, uint16_t *numSession, uint8_t *numLAD);
void Decrire(AppelJournalise &j, appels::FermerSession, uint32_t numSession,
             uint16_t *numExclusivite);
void Resultats(AppelJournalise &j, appels::FermerSession, uint16_t statut, uint32_t,
               uint16_t *numExclusivite);
void Decrire(AppelJournalise &j, appels::DebutExclusivite, const char *liste, char *nomApplication,
             char *nomLecteur, uint16_t *numExclusivite);
void Resultats(AppelJournalise &j, appels::DebutExclusivite, uint16_t statut, const char *,
               char *nomApplication, char *nomLecteur, uint16_t *numExclusivite);
void Decrire(AppelJournalise &j, appels::FinExclusivite, uint32_t numExclusivite);
void Resultats(AppelJournalise &j, appels::FinExclusivite, uint16_t statut, uint32_t);
void Decrire(AppelJournalise &j, appels::EcritContexte, uint32_t typeContexte, uint32_t numSession,
             void *contexte, uint16_t *taille);
void Resultats(AppelJournalise &j, appels::EcritContexte, uint16_t statut, uint32_t, uint32_t,
               void *, uint16_t *);
void Decrire(AppelJournalise &j, appels::LitContexte, uint32_t typeContexte, uint32_t numSession,
             void *contexte, uint16_t *taille);
void Resultats(AppelJournalise &j, appels::LitContexte, uint16_t statut, uint32_t, uint32_t,
               void *contexte, uint16_t *taille);
void Decrire(AppelJournalise &j, appels::Echange, uint32_t numSession, uint32_t parametre,
             void *message, uint32_t *lgMessage, void *reponse, uint32_t *lgReponse);
void Resultats(AppelJournalise &j, appels::Echange, uint16_t statut, uint32_t, uint32_t, void *,
               uint32_t *, void *reponse, uint32_t *lgReponse);
void Decrire(AppelJournalise &j, appels::usDump, uint32_t arbre, uint32_t numSession,
             uint16_t *rang, uint16_t *taille, void *tampon);
void Resultats(AppelJournalise &j, appels::usDump, uint16_t statut, uint32_t, uint32_t,
               uint16_t *rang, uint16_t *taille, void *);
void Decrire(AppelJournalise &j, appels::LireVersion, char *version, uint16_t *nombre, void *table);
void Resultats(AppelJournalise &j, appels::LireVersion, uint16_t statut, char *version,
               uint16_t *nombre, void *);
void Decrire(AppelJournalise &j, appels::InitMirdo, uint32_t typeCanal, uint32_t indexCanal);
void Resultats(AppelJournalise &j, appels::InitMirdo, uint16_t statut, uint32_t, uint32_t);

template <typename Appel, typename Fonction, typename... Arguments>
uint16_t Journaliser(Appel appel, Fonction fonction, Arguments... arguments)
{
    AppelJournalise journal(Appel::NOM);
    Decrire(journal, appel, arguments...);
    journal.Appeler();
    const uint16_t statut = fonction(arguments...);
    journal.Retour(statut);
    Resultats(journal, appel, statut, arguments...);
    journal.Ecrire();
    return statut;
}

}  // namespace mirdo

#endif
