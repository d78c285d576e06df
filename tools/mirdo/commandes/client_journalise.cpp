/*
 * Wraps each library call in the same sequence: make the call, pass its status to Noter, then
 * print what the call returned as detail lines. Noter compares the status with the expected one,
 * counts differences and, when a source of reasons is set, asks the reader's driver why it failed.
 * Sessions and exclusivities obtained here are remembered with their reader's name, so that later
 * calls, which carry only a number, can still be traced to a driver.
 */
#include "mirdo/commandes/client_journalise.h"

#include <cstdlib>
#include <vector>

#include "mirdo/commandes/client_mirdo.h"
#include "mirdo/rendu/rendu_texte.h"
#include "mirdo/rendu/statut_texte.h"
#include "mirdo_enregistrements.h"

namespace mirdo::outils {
namespace {

std::string CompteOctets(size_t n)
{
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

std::string NomContexte(uint32_t type)
{
    return type == CONTEXTE_LECTEUR   ? "reader"
           : type == CONTEXTE_SESSION ? "session"
                                      : "type " + std::to_string(type);
}

}  // namespace

// A status the library does not recognise as its own is taken as the driver's. The driver is asked
// only when a source is set, the reader is known, and the status is the driver's or a refused
// connection. The status's name is asked for in the first case only, since a refused connection is
// a library status. An empty reader name therefore turns the questions off.
uint16_t ClientJournalise::Noter(const std::string &acteur, const std::string &appel,
                                 uint16_t statut, uint16_t attendu, const std::string &lecteur)
{
    const bool duPilote = !EstStatutBibliotheque(statut);
    const bool demander =
        raisons_ != nullptr && !lecteur.empty() && (duPilote || statut == CR_CONNEXION_REFUSEE);
    journal_.Appel(acteur, appel, statut,
                   demander && duPilote ? raisons_->NomStatut(lecteur, statut) : "");
    if (demander)
        journal_.Detail("why: " + raisons_->Raison(lecteur));
    if (statut == attendu)
        return statut;
    // The difference is counted even when it is not printed, so Surprises() does not depend on
    // montrerAttendu_.
    ++surprises_;
    if (montrerAttendu_)
        journal_.Detail("!! expected " + NomStatut(attendu));
    return statut;
}

uint16_t ClientJournalise::InitMirdo(const std::string &acteur, uint32_t type, uint32_t index,
                                     uint16_t attendu)
{
    const uint16_t statut = appels_.InitMirdo(type, index);
    return Noter(acteur, "InitMirdo(" + std::to_string(type) + ", " + std::to_string(index) + ")",
                 statut, attendu);
}

uint16_t ClientJournalise::LireVersion(const std::string &acteur, uint16_t attendu)
{
    const VersionMirdo v = LireVersionMirdo(appels_);
    Noter(acteur, "LireVersion(room for 255 drivers)", v.statut, attendu);
    std::string texte = "version " + v.version;
    for (const VersionMirdo::Pilote &p : v.pilotes)
        texte += "; protocol " + std::to_string(p.protocole) + " driver \"" + p.version + "\"";
    // Printed whatever the status, because drivers may be listed even after a failed
    // initialisation.
    journal_.Detail(texte);
    return v.statut;
}

Resultat ClientJournalise::OuvrirSession(const std::string &acteur, const std::string &application,
                                         const std::string &lecteur, uint16_t attendu)
{
    uint16_t session = 0;
    uint8_t lad = 0;
    const uint16_t statut =
        appels_.OuvrirSession(application.c_str(), lecteur.c_str(), &session, &lad);
    Noter(acteur, "OuvrirSession(" + Cite(application) + ", " + Cite(lecteur) + ")", statut,
          attendu, lecteur);
    if (statut != CR_OK)
        return {statut, 0};
    // Assignment replaces the old reader when the library hands out a session number again.
    // Entries stay after a close, so a second close of the same number can still be linked to its
    // reader.
    lecteursSessions_[session] = lecteur;
    journal_.Detail("session " + std::to_string(session) + ", LAD " + std::to_string(lad));
    return {statut, session};
}

// The reader comes from the number at the start of the list: strtoul stops at the first character
// that is not a digit, so "12,15" looks up session 12. A list with no leading number looks up
// session 0. If the session was not opened through this client, the name is empty and no driver is
// asked.
Resultat ClientJournalise::DebutExclusivite(const std::string &acteur, const std::string &liste,
                                            uint16_t attendu)
{
    char application[MIRDO_TAILLE_NOM_APPLICATION] = {};
    char lecteur[MIRDO_TAILLE_NOM_LECTEUR] = {};
    uint16_t numero = 0;
    const uint16_t statut = appels_.DebutExclusivite(liste.c_str(), application, lecteur, &numero);
    // The library leaves the names terminated; the last byte is ours anyway.
    application[sizeof application - 1] = '\0';
    lecteur[sizeof lecteur - 1] = '\0';
    // The list's first session names the reader a driver's refusal is
    // asked about.
    const std::string lecteurListe =
        Lecteur(lecteursSessions_, static_cast<uint16_t>(std::strtoul(liste.c_str(), nullptr, 10)));
    Noter(acteur, "DebutExclusivite(" + Cite(liste) + ")", statut, attendu, lecteurListe);
    if (statut == CR_OK) {
        journal_.Detail("exclusivity " + std::to_string(numero));
        // Kept so that FinExclusivite, which receives only the number, can name the reader if the
        // driver fails.
        lecteursExclusivites_[numero] = lecteurListe;
    } else if (statut == CR_CONFLIT_EXCLUSIVITE && application[0] != '\0')
        journal_.Detail("held by application " + Cite(application) + ", whose session on " +
                        Cite(lecteur) + " takes part in it");
    // On failure the number is forced to 0, whatever the library wrote into it.
    return {statut, statut == CR_OK ? numero : uint16_t{0}};
}

uint16_t ClientJournalise::FinExclusivite(const std::string &acteur, uint16_t numero,
                                          uint16_t attendu)
{
    const uint16_t statut = appels_.FinExclusivite(numero);
    return Noter(acteur, "FinExclusivite(" + std::to_string(numero) + ")", statut, attendu,
                 Lecteur(lecteursExclusivites_, numero));
}

uint16_t ClientJournalise::FermerSession(const std::string &acteur, uint16_t session,
                                         uint16_t attendu)
{
    // Filled by the library; it is read only on a conflict, where it names the exclusivity that
    // still holds the session.
    uint16_t exclusivite = 0;
    const uint16_t statut = appels_.FermerSession(session, &exclusivite);
    Noter(acteur, "FermerSession(" + std::to_string(session) + ")", statut, attendu,
          Lecteur(lecteursSessions_, session));
    if (statut == CR_CONFLIT_EXCLUSIVITE)
        journal_.Detail("still part of exclusivity " + std::to_string(exclusivite));
    return statut;
}

uint16_t ClientJournalise::Echange(const std::string &acteur, uint16_t session,
                                   const Octets &message, uint16_t attendu)
{
    // The library checks that the message area is writable: it gets a copy.
    Octets envoi = message;
    // The extra byte gives even an empty message a valid address; lgMessage still counts only the
    // message itself.
    envoi.push_back(0);
    Octets reponse(TAILLE_ZONE_REPONSE);
    uint32_t lgMessage = static_cast<uint32_t>(message.size());
    uint32_t lgReponse = TAILLE_ZONE_REPONSE;
    const uint16_t statut =
        appels_.Echange(session, 0, envoi.data(), &lgMessage, reponse.data(), &lgReponse);
    Noter(acteur,
          "Echange(session " + std::to_string(session) + ", " + CompteOctets(message.size()) + ")",
          statut, attendu, Lecteur(lecteursSessions_, session));
    // A returned length above the area's size gives an empty answer; resizing to it would pad the
    // answer with zeros that the reader never sent.
    reponse.resize(statut == CR_OK && lgReponse <= TAILLE_ZONE_REPONSE ? lgReponse : 0);
    journal_.Echange(message, statut == CR_OK ? &reponse : nullptr);
    return statut;
}

uint16_t ClientJournalise::EcritContexte(const std::string &acteur, uint32_t type, uint16_t session,
                                         const Octets &contexte, uint16_t attendu)
{
    // The call works on a copy, so the line printed below shows the bytes the caller supplied,
    // even if the library writes into its buffer.
    Octets copie = contexte;
    uint16_t taille = static_cast<uint16_t>(contexte.size());
    const uint16_t statut = appels_.EcritContexte(type, session, copie.data(), &taille);
    Noter(acteur,
          "EcritContexte(" + NomContexte(type) + ", session " + std::to_string(session) + ", " +
              CompteOctets(contexte.size()) + ")",
          statut, attendu);
    journal_.Detail("stored    " + HexEtAscii(contexte));
    return statut;
}

uint16_t ClientJournalise::LitContexte(const std::string &acteur, uint32_t type, uint16_t session,
                                       uint16_t taille, uint16_t attendu)
{
    Octets zone(taille);
    // Carries the area's size in and a length out: the bytes read on success, or the size of the
    // stored context when the status is CR_TAILLE.
    uint16_t lu = taille;
    const uint16_t statut = appels_.LitContexte(type, session, zone.data(), &lu);
    Noter(acteur,
          "LitContexte(" + NomContexte(type) + ", session " + std::to_string(session) + ", " +
              std::to_string(taille) + "-byte area)",
          statut, attendu);
    if (statut == CR_OK) {
        // The length is capped at the area's size, so the printed bytes stay within what was
        // offered to the library.
        zone.resize(lu <= taille ? lu : taille);
        journal_.Detail("read      " + HexEtAscii(zone));
    } else if (statut == CR_TAILLE) {
        journal_.Detail("the context holds " + CompteOctets(lu));
    }
    return statut;
}

// The library advances rang itself: it goes in as the record wanted and comes back as the next
// one, or 0 at the end. The walk also stops at the first failed status or at a record the
// collection refuses.
uint16_t ClientJournalise::Dump(const std::string &acteur, uint32_t arbre, uint16_t session,
                                CollecteEnregistrements &collecte, uint16_t attendu)
{
    uint8_t zone[MIRDO_ENR_TAILLE_MAX];
    uint16_t rang = 1;
    uint16_t statut = CR_OK;
    size_t lus = 0;
    uint16_t tailleInconnue = 0;
    // The library answers rang 0 after the last record; the count stops a
    // library that would never say so.
    for (uint32_t appel = 0; rang != 0 && appel < 0x10000u; ++appel) {
        // Reset on every turn because the call replaces it with the record's size. Otherwise a
        // short record would shrink the area offered for the next one.
        uint16_t taille = sizeof zone;
        statut = appels_.usDump(arbre, session, &rang, &taille, zone);
        if (statut != CR_OK)
            break;
        if (!collecte.Ajouter(GenreSelonTaille(taille), zone, taille)) {
            // The status is still CR_OK here, so the size is kept and reported after the status
            // line; the refused record is not included in lus.
            tailleInconnue = taille;
            break;
        }
        ++lus;
    }
    Noter(acteur,
          "usDump(" + std::to_string(arbre) + ", session " + std::to_string(session) +
              ", from record 1)",
          statut, attendu);
    journal_.Detail(std::to_string(lus) + (lus == 1 ? " record" : " records") + " of tree " +
                    std::to_string(arbre) +
                    (arbre == 1 ? " (applications and sessions)" : " (channels)"));
    if (tailleInconnue != 0)
        Surprise("a record of " + std::to_string(tailleInconnue) + " bytes, a size no kind has");
    return statut;
}

std::string ClientJournalise::Lecteur(const std::map<uint16_t, std::string> &table,
                                      uint16_t numero) const
{
    // find, unlike operator[], adds no entry for an unknown number.
    const auto trouve = table.find(numero);
    return trouve != table.end() ? trouve->second : "";
}

void ClientJournalise::Surprise(const std::string &texte)
{
    ++surprises_;
    journal_.Detail("!! " + texte);
}

}  // namespace mirdo::outils
