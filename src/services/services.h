// Internal operations of the client services.
#ifndef MIRDO_SERVICES_SERVICES_H
#define MIRDO_SERVICES_SERVICES_H

#include <cstddef>
#include <cstdint>

#include "frame/etat.h"
#include "mirdo_statuts.h"

namespace mirdo {

// The checks of a call's own arguments (null pointers, then the caller's
// areas through the write probe), run before the busy mark is taken: they
// read only the caller's memory, so no other section has to wait for the
// probe. Their answer still comes in its place, after the latched status
// and before the session. While a status is latched they are not run (the
// call answers it without looking at its arguments); should the status be
// cleared before the mark is had, they run then, under the mark.
template <typename Verification>
class VerificationHorsMarque {
public:
    explicit VerificationHorsMarque(Verification verification)
        : verification_(verification), faite_(etat.statutInit.load() == CR_OK)
    {
        if (faite_)
            statut_ = verification_();
    }
    uint16_t Statut()
    {
        if (!faite_)
            statut_ = verification_();
        faite_ = true;
        return statut_;
    }

private:
    Verification verification_;
    bool faite_;
    uint16_t statut_ = CR_OK;
};

// A value of the caller's memory read once: the call checks its areas
// against it and uses it to the end, whatever the caller writes meanwhile
// (from another thread, while the call waits for the busy mark). Read as
// volatile, so that the compiler never loads it a second time in its place.
template <typename T>
T LireUneFois(const T *valeur)
{
    return *static_cast<const volatile T *>(valeur);
}

// The part that session and exclusivity numbers share: the instance's
// channel, from InitMirdo (0 and 0 when it was not called); the low 8 bits
// are the number's own part.
inline uint16_t BaseNumeros()
{
    return static_cast<uint16_t>(etat.typeCanalInstance * 16384u + etat.indexCanalInstance * 256u);
}

uint16_t AllouerNumeroSession(uint16_t *numSession);
uint16_t CreerSession(const char *nomApplication, const char *nomLecteur, uint16_t numSession);
uint16_t SupprimerSession(uint16_t numSession);

// A request list split into its entries, kept for the rest of the call.
constexpr uint16_t NB_ENTREES_LISTE_MAX = 255;
// The longest list text accepted: 255 entries of a 99-character session
// part, a colon and a type part of as many characters, each followed by a
// comma. The rules bound neither empty entries nor the type part; a text
// longer than this is refused as malformed (0x4000), unless a fault of an
// entry before that length answered first.
constexpr size_t LONGUEUR_LISTE_MAX = NB_ENTREES_LISTE_MAX * (99 + 1 + 99 + 1);
struct ListeExclusivite {
    uint16_t nombre;
    uint16_t sessions[NB_ENTREES_LISTE_MAX];
    uint16_t types[NB_ENTREES_LISTE_MAX];
};

// Checks the whole list into `liste`: 0; CR_PARAMETRE_INVALIDE for a
// malformed entry, a repeated session, more than 255 entries or a session
// part of 100 characters or more, a text longer than LONGUEUR_LISTE_MAX;
// CR_SESSION_INCONNUE for a session part written as 0. The first fault in
// the text's order answers, and the text is read only up to the byte that
// decides the answer (its terminator for a list accepted), whose count goes
// to *lus when `lus` is not null. The caller's text is only read.
uint16_t ValiderListeExclusivite(const char *texte, ListeExclusivite &liste, size_t *lus = nullptr);
// The n-th entry (n from 1); CR_ECHEC past the last one.
uint16_t LireEntreeListe(const ListeExclusivite &liste, uint16_t n, uint16_t *numSession,
                         uint16_t *typeExclusivite);
uint16_t AllouerNumeroExclusivite(uint16_t *numExclusivite);
// The exclusivity in force on the reader under the cursors: its LAD's number,
// else its PAD's, else its channel's; 0 when none holds one.
uint16_t ExclusiviteEnVigueur();

// The exchange with the reader's driver. `lgMessage` is the message length
// the checks read; `lgReponse` is handed to the driver, which reads the
// response area's size from it and writes the answer's length there.
uint16_t EchangerMessage(const char *nomLecteur, void *message, uint32_t lgMessage, void *reponse,
                         uint32_t *lgReponse, uint16_t parametre);

}  // namespace mirdo

#endif
