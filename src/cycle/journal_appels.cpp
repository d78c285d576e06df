// The lines of the call journal: what each of the ten calls is given and
// hands back, its status by name, and what the driver that failed in it
// says. Only reached with the journal on.
#include "cycle/journal_appels.h"

#include <cstring>

#include "mirdo.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"

namespace mirdo {

namespace {

// A call's first bytes are enough to tell one message from another.
constexpr size_t OCTETS_MONTRES = 16;
// The list is read no further than this for the line (the library reads it
// to its end).
constexpr size_t LISTE_MONTREE = 160;
constexpr size_t LONGUEUR_APPLICATION_LUE = MIRDO_TAILLE_NOM_APPLICATION;
constexpr size_t LONGUEUR_LECTEUR_LUE = MIRDO_TAILLE_NOM_LECTEUR;

bool Inscriptible(const void *adresse, size_t taille)
{
    return adresse != nullptr && !plateforme().EstNonInscriptible(adresse, taille);
}

// A number the caller hands by address, read where the library could.
template <typename T>
void Nombre(LigneJournal &l, const char *nom, const T *adresse)
{
    if (adresse == nullptr)
        l.Format(" %s=null", nom);
    else if (!Inscriptible(adresse, sizeof(T)))
        l.Format(" %s=unwritable", nom);
    else
        l.Format(" %s=%lu", nom, static_cast<unsigned long>(*adresse));
}

// The first bytes of a caller's area of `taille` bytes.
void Octets(LigneJournal &l, const char *nom, const void *zone, size_t taille)
{
    const size_t n = taille < OCTETS_MONTRES ? taille : OCTETS_MONTRES;
    if (zone == nullptr) {
        l.Format(" %s=null", nom);
    } else if (n > 0 && !Inscriptible(zone, n)) {
        l.Format(" %s=unwritable", nom);
    } else if (n > 0) {
        l.Format(" %s=", nom);
        l.Hex(static_cast<const uint8_t *>(zone), taille, OCTETS_MONTRES);
    }
}

void Texte(LigneJournal &l, const char *nom, const char *texte, size_t maximum)
{
    l.Format(" %s=", nom);
    l.Cite(texte, maximum);
}

// A status's name: the library's own, else the one its driver gives, else
// PILOTE as the status table calls any driver's status.
const char *NomStatut(uint16_t statut, const FautePilote &faute, char *nom, uint32_t taille)
{
    const MirdoDescriptionStatut d = MirdoDecrireStatut(statut);
    if (std::strcmp(d.nom, "PILOTE") != 0)
        return d.nom;
    if (faute.entree != nullptr && NomStatutPilote(*faute.entree, statut, nom, taille))
        return nom;
    return "PILOTE";
}

}  // namespace

// Set by Journaliser right before it makes the call, in the witness of the
// thread's word, and cleared by the call's hook: the one run that goes on
// to the body.
bool CorpsAttendu()
{
    auto *temoin = static_cast<TemoinAppel *>(plateforme().MotDuFil());
    if (temoin == nullptr || !temoin->corpsAttendu)
        return false;
    temoin->corpsAttendu = false;
    return true;
}

AppelJournalise::AppelJournalise(const char *nom) : exterieur_(plateforme().MotDuFil())
{
    Plateforme &p = plateforme();
    p.FixerMotDuFil(&temoin_);
    ligne_.Date(p.HeureMicrosecondes());
    ligne_.Format(" pid=%lu tid=%lu %s", static_cast<unsigned long>(p.IdentifiantProcessus()),
                  static_cast<unsigned long>(p.IdentifiantFil()), nom);
}

void AppelJournalise::Appeler()
{
    debut_ = plateforme().InstantNs();
    temoin_.corpsAttendu = true;
}

void AppelJournalise::Retour(uint16_t statut)
{
    duree_ = (plateforme().InstantNs() - debut_) / 1000u;
    temoin_.corpsAttendu = false;
    statut_ = statut;
    char nom[MIRDO_TAILLE_NOM_STATUT];
    ligne_.Format(" -> 0x%04X ", statut);
    ligne_.Texte(NomStatut(statut, temoin_.faute, nom, sizeof nom));
}

void AppelJournalise::Ecrire()
{
    ligne_.Format(" in %lu.%03lu ms", static_cast<unsigned long>(duree_ / 1000),
                  static_cast<unsigned long>(duree_ % 1000));
    // The outer call's witness back first: the driver's entry points are
    // asked for why on this thread's word as it was.
    plateforme().FixerMotDuFil(exterieur_);
    const FautePilote &faute = temoin_.faute;
    if (faute.entree != nullptr) {
        if (PiloteARepondu()) {
            ligne_.Format("; %s: ", faute.pointEntree);
        } else {
            char nom[MIRDO_TAILLE_NOM_STATUT];
            ligne_.Format("; %s answered 0x%04X ", faute.pointEntree, faute.statut);
            ligne_.Texte(NomStatut(faute.statut, faute, nom, sizeof nom)).Texte(": ");
        }
        char raison[MIRDO_TAILLE_RAISON];
        ligne_.Texte(RaisonFautePilote(faute, raison, sizeof raison)
                         ? raison
                         : "(the driver gives no reason)");
    }
    EcrireLigneJournal(ligne_);
}

// --- each call ---

void Decrire(AppelJournalise &j, appels::OuvrirSession, const char *nomApplication,
             const char *nomLecteur, uint16_t *, uint8_t *)
{
    Texte(j.Ligne(), "nomApplication", nomApplication, LONGUEUR_APPLICATION_LUE);
    Texte(j.Ligne(), "nomLecteur", nomLecteur, LONGUEUR_LECTEUR_LUE);
}

void Resultats(AppelJournalise &j, appels::OuvrirSession, uint16_t statut, const char *,
               const char *, uint16_t *numSession, uint8_t *numLAD)
{
    if (statut == CR_OK)
        j.Ligne().Format(" numSession=%u numLAD=%u", *numSession, *numLAD);
}

void Decrire(AppelJournalise &j, appels::FermerSession, uint32_t numSession, uint16_t *)
{
    j.Ligne().Format(" numSession=%lu", static_cast<unsigned long>(numSession));
}

void Resultats(AppelJournalise &j, appels::FermerSession, uint16_t statut, uint32_t,
               uint16_t *numExclusivite)
{
    // Still part of an exclusivity: the library says which.
    if (statut == CR_CONFLIT_EXCLUSIVITE)
        j.Ligne().Format(" numExclusivite=%u", *numExclusivite);
}

void Decrire(AppelJournalise &j, appels::DebutExclusivite, const char *liste, char *, char *,
             uint16_t *)
{
    Texte(j.Ligne(), "liste", liste, LISTE_MONTREE);
}

void Resultats(AppelJournalise &j, appels::DebutExclusivite, uint16_t statut, const char *, char *,
               char *, uint16_t *numExclusivite)
{
    if (statut == CR_OK)
        j.Ligne().Format(" numExclusivite=%u", *numExclusivite);
}

void Decrire(AppelJournalise &j, appels::FinExclusivite, uint32_t numExclusivite)
{
    j.Ligne().Format(" numExclusivite=%lu", static_cast<unsigned long>(numExclusivite));
}

void Resultats(AppelJournalise &, appels::FinExclusivite, uint16_t, uint32_t) {}

void Decrire(AppelJournalise &j, appels::EcritContexte, uint32_t typeContexte, uint32_t numSession,
             void *contexte, uint16_t *taille)
{
    j.Ligne().Format(" typeContexte=%lu numSession=%lu", static_cast<unsigned long>(typeContexte),
                     static_cast<unsigned long>(numSession));
    Nombre(j.Ligne(), "taille", taille);
    if (Inscriptible(taille, sizeof *taille))
        Octets(j.Ligne(), "contexte", contexte, *taille);
}

void Resultats(AppelJournalise &, appels::EcritContexte, uint16_t, uint32_t, uint32_t, void *,
               uint16_t *)
{}

void Decrire(AppelJournalise &j, appels::LitContexte, uint32_t typeContexte, uint32_t numSession,
             void *, uint16_t *taille)
{
    j.Ligne().Format(" typeContexte=%lu numSession=%lu", static_cast<unsigned long>(typeContexte),
                     static_cast<unsigned long>(numSession));
    Nombre(j.Ligne(), "taille", taille);
    j.memoire = Inscriptible(taille, sizeof *taille) ? *taille : 0;
}

void Resultats(AppelJournalise &j, appels::LitContexte, uint16_t statut, uint32_t, uint32_t,
               void *contexte, uint16_t *taille)
{
    // CR_TAILLE: the area is too small, and the size says what is stored.
    if (statut != CR_OK && statut != CR_TAILLE)
        return;
    j.Ligne().Format(" taille=%u", *taille);
    if (statut == CR_OK) {
        j.Ligne().Texte(" contexte=");
        j.Ligne().Hex(static_cast<const uint8_t *>(contexte),
                      *taille < j.memoire ? *taille : j.memoire, OCTETS_MONTRES);
    }
}

void Decrire(AppelJournalise &j, appels::Echange, uint32_t numSession, uint32_t parametre,
             void *message, uint32_t *lgMessage, void *, uint32_t *lgReponse)
{
    j.Ligne().Format(" numSession=%lu parametre=%lu", static_cast<unsigned long>(numSession),
                     static_cast<unsigned long>(parametre));
    Nombre(j.Ligne(), "lgMessage", lgMessage);
    if (Inscriptible(lgMessage, sizeof *lgMessage))
        Octets(j.Ligne(), "message", message, *lgMessage);
    Nombre(j.Ligne(), "lgReponse", lgReponse);
    j.memoire = Inscriptible(lgReponse, sizeof *lgReponse) ? *lgReponse : 0;
}

void Resultats(AppelJournalise &j, appels::Echange, uint16_t statut, uint32_t, uint32_t, void *,
               uint32_t *, void *reponse, uint32_t *lgReponse)
{
    // The driver had the areas: the size is its answer, whatever the status.
    if (statut != CR_OK && !j.PiloteARepondu())
        return;
    j.Ligne().Format(" lgReponse=%lu", static_cast<unsigned long>(*lgReponse));
    if (statut == CR_OK && *lgReponse > 0) {
        j.Ligne().Texte(" reponse=");
        j.Ligne().Hex(static_cast<const uint8_t *>(reponse),
                      *lgReponse < j.memoire ? *lgReponse : j.memoire, OCTETS_MONTRES);
    }
}

void Decrire(AppelJournalise &j, appels::usDump, uint32_t arbre, uint32_t numSession,
             uint16_t *rang, uint16_t *taille, void *)
{
    j.Ligne().Format(" arbre=%lu numSession=%lu", static_cast<unsigned long>(arbre),
                     static_cast<unsigned long>(numSession));
    Nombre(j.Ligne(), "rang", rang);
    Nombre(j.Ligne(), "taille", taille);
}

void Resultats(AppelJournalise &j, appels::usDump, uint16_t statut, uint32_t, uint32_t,
               uint16_t *rang, uint16_t *taille, void *)
{
    if (statut == CR_OK)
        j.Ligne().Format(" rang=%u taille=%u", *rang, *taille);
}

void Decrire(AppelJournalise &j, appels::LireVersion, char *, uint16_t *nombre, void *)
{
    Nombre(j.Ligne(), "nombre", nombre);
}

void Resultats(AppelJournalise &j, appels::LireVersion, uint16_t statut, char *version,
               uint16_t *nombre, void *)
{
    if (statut != CR_OK)
        return;
    j.Ligne().Format(" version=\"%.4s\" nombre=%u", version, *nombre);
}

void Decrire(AppelJournalise &j, appels::InitMirdo, uint32_t typeCanal, uint32_t indexCanal)
{
    j.Ligne().Format(" typeCanal=%lu indexCanal=%lu", static_cast<unsigned long>(typeCanal),
                     static_cast<unsigned long>(indexCanal));
}

void Resultats(AppelJournalise &, appels::InitMirdo, uint16_t, uint32_t, uint32_t) {}

}  // namespace mirdo
