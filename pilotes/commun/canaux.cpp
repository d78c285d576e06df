#include "canaux.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "cadrage.h"
#include "calme.h"
#include "caracteristiques.h"
#include "echeance.h"
#include "explication.h"
#include "ligne.h"
#include "verrou.h"

namespace pilote_reel {
namespace {

// Room for this many channels and lines over the driver's life; a slot is
// never given back, so that no exchange can meet its line reused.
constexpr size_t CANAUX_MAX = 255;
constexpr size_t LIGNES_MAX = 1024;
constexpr size_t NOMBRE_CLES = 0x10000;
// A message and its header up to this size leave in one write.
constexpr size_t ENVOI_GROUPE = 1024;

struct Ligne {
    Verrou verrou;
    Poignee poignee;
    bool ouverte;
    uint32_t generation;  // of the settings the line was opened with
    // After a timeout on a line kept open; it stays when the line is closed
    // and opened again, as a reopened device is the same wire.
    Quarantaine quarantaine;
};

struct Canal {
    Reglages reglages;  // under the table's lock
    bool connecte;
    // Why the last call that failed on the channel failed (ProLastError),
    // under the table's lock; empty when none did.
    char raison[MIRDO_TAILLE_RAISON];
    // Changes at each ProConnect and ProDisconnect: a line opened under
    // other settings is closed before its next use.
    std::atomic<uint32_t> generation;
    uint16_t lignes[LIGNES_PAR_CANAL];  // 1 + the line's slot; 0 before its first use
};

struct Table {
    Verrou verrou;
    uint8_t places[NOMBRE_CLES];  // 1 + the channel's slot; 0 never connected
    size_t nbCanaux;
    Canal canaux[CANAUX_MAX];
    size_t nbLignes;
    Ligne lignes[LIGNES_MAX];
};

// Plain static storage with nothing to destroy: it stays valid after the
// static destructors have run, and nothing is left behind when the driver
// is unloaded.
Table table;
static_assert(std::is_trivially_destructible<Table>::value, "no destructor may run at exit");

uint16_t Cle(uint32_t typeCanal, uint32_t numIndex)
{
    return static_cast<uint16_t>(((typeCanal & 0xFF) << 8) | (numIndex & 0xFF));
}

Canal *Trouver(uint16_t cle)
{
    uint8_t place = table.places[cle];
    return place == 0 ? nullptr : &table.canaux[place - 1];
}

// The channel's slot, given at its first ProConnect (accepted or not);
// null when the table is full. Under the table's lock.
Canal *Place(uint16_t cle)
{
    if (table.places[cle] == 0) {
        if (table.nbCanaux == CANAUX_MAX)
            return nullptr;
        table.places[cle] = static_cast<uint8_t>(++table.nbCanaux);
    }
    return Trouver(cle);
}

// Keeps why the call failed as the channel's reason. Under the table's lock.
void Retenir(Canal *canal, const Explication &e)
{
    if (canal != nullptr)
        std::memcpy(canal->raison, e.texte, sizeof canal->raison);
}

// What the faults found outside a line say, when nothing more precise was
// told where they were found.
void ExpliquerParDefaut(Faute f, uint32_t delai, Explication *e)
{
    if (e->Donnee())
        return;
    switch (f) {
    case Faute::NonConnecte:
        Expliquer(e, "the channel is not connected (no ProConnect, or a ProDisconnect since)");
        break;
    case Faute::Memoire:
        Expliquer(e, "the driver's table of %lu lines is full",
                  static_cast<unsigned long>(LIGNES_MAX));
        break;
    case Faute::Ouverture: Expliquer(e, "the line cannot be opened"); break;
    case Faute::Coupure: Expliquer(e, "the line broke during the exchange"); break;
    case Faute::Delai:
        Expliquer(e, "no complete answer within %lu ms", static_cast<unsigned long>(delai));
        break;
    default: Expliquer(e, "the exchange failed"); break;
    }
}

void Fermer(Ligne &ligne)
{
    if (ligne.ouverte)
        FermerLigne(ligne.poignee);
    ligne.ouverte = false;
}

// What an exchange takes from the table, under its lock.
struct Prise {
    Canal *canal = nullptr;
    Ligne *ligne = nullptr;
    Reglages reglages;
    uint32_t generation = 0;
};

Faute Prendre(uint16_t cle, size_t indice, Prise *prise)
{
    std::lock_guard<Verrou> garde(table.verrou);
    Canal *canal = Trouver(cle);
    if (canal == nullptr || !canal->connecte)
        return Faute::NonConnecte;
    if (canal->lignes[indice] == 0) {
        if (table.nbLignes == LIGNES_MAX)
            return Faute::Memoire;
        canal->lignes[indice] = static_cast<uint16_t>(++table.nbLignes);
    }
    prise->canal = canal;
    prise->ligne = &table.lignes[canal->lignes[indice] - 1];
    prise->reglages = canal->reglages;
    prise->generation = canal->generation.load();
    return Faute::Aucune;
}

Faute Envoyer(const Poignee &ligne, const uint8_t *entete, size_t taille, const void *message,
              uint32_t lgMessage, const Echeance &echeance)
{
    const uint8_t *octets = static_cast<const uint8_t *>(message);
    if (taille == 0)
        return EcrireLigne(ligne, octets, lgMessage, echeance);
    if (taille + lgMessage <= ENVOI_GROUPE) {
        uint8_t groupe[ENVOI_GROUPE];
        std::memcpy(groupe, entete, taille);
        if (lgMessage > 0)
            std::memcpy(groupe + taille, octets, lgMessage);
        return EcrireLigne(ligne, groupe, taille + lgMessage, echeance);
    }
    Faute f = EcrireLigne(ligne, entete, taille, echeance);
    return f != Faute::Aucune ? f : EcrireLigne(ligne, octets, lgMessage, echeance);
}

Faute Ouvrir(Ligne &ligne, const Reglages &r, uint8_t pad, const Echeance &echeance)
{
    Faute f = OuvrirLigne(r.destination, pad, echeance, &ligne.poignee);
    ligne.ouverte = f == Faute::Aucune;
    return f;
}

// The line open and holding nothing an earlier exchange left. A kept line
// found closed by the other end is opened again: nothing of this message
// has been written, so it cannot reach the reader twice. Once a message has
// been written, no fault sends it again: the reader may have read it.
Faute Preparer(Ligne &ligne, const Reglages &r, uint8_t pad, const Echeance &echeance)
{
    if (ligne.ouverte && ligne.quarantaine.dureeMs == 0 && Purger(ligne.poignee) != Faute::Aucune)
        Fermer(ligne);
    if (!ligne.ouverte) {
        Faute f = Ouvrir(ligne, r, pad, echeance);
        if (f != Faute::Aucune)
            return f;
    }
    if (ligne.quarantaine.dureeMs == 0)
        return Faute::Aucune;
    return AttendreLeCalme(ligne.poignee, echeance, &ligne.quarantaine);
}

Faute EchangerSurLigne(Ligne &ligne, const Reglages &r, uint8_t pad, const void *message,
                       uint32_t lgMessage, uint8_t *zone, uint32_t capacite, uint32_t *lgReponse,
                       uint32_t delai, const Echeance &echeance)
{
    // A message its length cannot carry opens nothing.
    uint8_t entete[3];
    size_t taille = 0;
    Faute f = Entete(r.cadrage, AvecAdresse(r.destination), pad, lgMessage, entete, &taille);
    if (f != Faute::Aucune) {
        Expliquer(ligne.poignee.explication, "LG=%u carries %lu bytes at most; the message is %lu",
                  r.cadrage.octetsLongueur, r.cadrage.octetsLongueur == 1 ? 255ul : 65535ul,
                  static_cast<unsigned long>(lgMessage));
        return f;
    }
    f = Preparer(ligne, r, pad, echeance);
    if (f != Faute::Aucune)
        return f;
    f = Envoyer(ligne.poignee, entete, taille, message, lgMessage, echeance);
    if (f == Faute::Aucune)
        f = RecevoirReponse(ligne.poignee, r.cadrage, echeance, zone, capacite, lgReponse);
    // The rest of the message or its answer may still be on its way.
    if (f == Faute::Delai && LIGNE_GARDEE_APRES_DELAI)
        ligne.quarantaine = Quarantaine{delai, Maintenant()};
    return f;
}

// What a fault leaves of the line: closed, and opened again by the next
// exchange; a timeout closes it unless the driver keeps it (destination.h).
bool FermeLaLigne(Faute f)
{
    return f == Faute::Ouverture || f == Faute::Coupure ||
           (f == Faute::Delai && !LIGNE_GARDEE_APRES_DELAI);
}

Faute EchangerSousGarde(uint32_t typeCanal, uint32_t numIndex, uint32_t numPAD, uint32_t parametre,
                        const void *message, uint32_t lgMessage, void *reponse, uint32_t *lgReponse,
                        Explication *e)
{
    const uint32_t capacite = *lgReponse;
    *lgReponse = 0;
    const uint8_t pad = static_cast<uint8_t>(numPAD & 0xFF);
    Prise prise;
    Faute f = Prendre(Cle(typeCanal, numIndex), LIGNES_PAR_CANAL > 1 ? pad : 0, &prise);
    if (f != Faute::Aucune) {
        ExpliquerParDefaut(f, 0, e);
        return f;
    }
    const uint32_t delai =
        (parametre & 0xFFFF) != 0 ? (parametre & 0xFFFF) : prise.reglages.cadrage.delaiMs;
    Ligne &ligne = *prise.ligne;
    std::lock_guard<Verrou> garde(ligne.verrou);
    // The time runs from the exchange's turn on its line: waiting behind
    // another exchange does not use it up.
    const Echeance echeance(delai);
    if (ligne.generation != prise.generation)
        Fermer(ligne);
    ligne.generation = prise.generation;
    ligne.poignee.explication = e;
    f = EchangerSurLigne(ligne, prise.reglages, pad, message, lgMessage,
                         static_cast<uint8_t *>(reponse), capacite, lgReponse, delai, echeance);
    ligne.poignee.explication = nullptr;
    if (FermeLaLigne(f) || prise.canal->generation.load() != prise.generation)
        Fermer(ligne);
    if (f == Faute::ReponseTropGrande)
        Expliquer(e, "the answer is %lu bytes, the response area %lu",
                  static_cast<unsigned long>(*lgReponse), static_cast<unsigned long>(capacite));
    if (f != Faute::Aucune && f != Faute::ReponseTropGrande)
        *lgReponse = 0;
    ExpliquerParDefaut(f, delai, e);
    return f;
}

// Closes the lines no exchange holds; a line in use is closed by its
// exchange when it ends, as the generation has changed.
void FermerLibres(Canal *canal)
{
    for (uint16_t place : canal->lignes) {
        if (place == 0)
            continue;
        Ligne &ligne = table.lignes[place - 1];
        if (!ligne.verrou.try_lock())
            continue;
        Fermer(ligne);
        ligne.verrou.unlock();
    }
}

void DeconnecterCanal(Canal *canal)
{
    canal->connecte = false;
    canal->generation.fetch_add(1);
    FermerLibres(canal);
}

}  // namespace

Faute Connecter(uint32_t typeCanal, uint32_t numIndex, const char *caracteristiques)
{
    Reglages reglages;
    Explication e;
    const bool lues = LireCaracteristiques(caracteristiques, &reglages, &e);
    std::lock_guard<Verrou> garde(table.verrou);
    Canal *canal = Place(Cle(typeCanal, numIndex));
    if (!lues) {
        Expliquer(&e, "characteristics %s", Explication(e).texte);
        Retenir(canal, e);
        return Faute::Caracteristiques;
    }
    if (canal == nullptr)
        return Faute::Memoire;
    canal->reglages = reglages;
    canal->connecte = true;
    canal->generation.fetch_add(1);
    FermerLibres(canal);
    return Faute::Aucune;
}

void Deconnecter(uint32_t typeCanal, uint32_t numIndex)
{
    std::lock_guard<Verrou> garde(table.verrou);
    if (Canal *canal = Trouver(Cle(typeCanal, numIndex)))
        DeconnecterCanal(canal);
}

void ToutDeconnecter()
{
    std::lock_guard<Verrou> garde(table.verrou);
    for (size_t i = 0; i < table.nbCanaux; ++i)
        DeconnecterCanal(&table.canaux[i]);
}

Faute Echanger(uint32_t typeCanal, uint32_t numIndex, uint32_t numPAD, uint32_t parametre,
               const void *message, uint32_t lgMessage, void *reponse, uint32_t *lgReponse)
{
    // The library always gives the size's address; without it nothing can
    // be answered.
    if (lgReponse == nullptr)
        return Faute::ReponseTropGrande;
    Explication e;
    const Faute f = EchangerSousGarde(typeCanal, numIndex, numPAD, parametre, message, lgMessage,
                                      reponse, lgReponse, &e);
    if (f != Faute::Aucune) {
        // Kept once the line is left: the next exchange may already use it.
        std::lock_guard<Verrou> garde(table.verrou);
        Retenir(Trouver(Cle(typeCanal, numIndex)), e);
    }
    return f;
}

bool Juger(const char *caracteristiques, Explication *e)
{
    Reglages reglages;
    return LireCaracteristiques(caracteristiques, &reglages, e);
}

bool LireRaison(uint32_t typeCanal, uint32_t numIndex, char *raison, size_t taille)
{
    std::lock_guard<Verrou> garde(table.verrou);
    const Canal *canal = Trouver(Cle(typeCanal, numIndex));
    if (canal == nullptr || canal->raison[0] == '\0' || taille == 0)
        return false;
    const size_t n = std::min(std::strlen(canal->raison), taille - 1);
    std::memcpy(raison, canal->raison, n);
    raison[n] = '\0';
    return true;
}

}  // namespace pilote_reel
