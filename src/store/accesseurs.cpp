/*
 * Reads, writes and compares fields of the records behind the current nodes, the cursors held in
 * etat. Callers position a cursor first, for instance with ChercherLecteur, then call an accessor,
 * which passes the cursor and a field position to a shared helper. The helpers obtain the record
 * through Enr; with no current node they answer CR_ECHEC, or false for a comparison, and leave the
 * caller's output as it was. No accessor moves a cursor, so several fields of one node can be read
 * in a row.
 */
#include "store/accesseurs.h"

#include <cstring>

#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/texte.h"
#include "mirdo_statuts.h"
#include "store/enregistrements.h"
#include "store/noeud.h"

namespace mirdo {

namespace {

// Gives the record's bytes, or null when the cursor is null; the callers test that result before
// adding a position to it. The result is writable even from a const Noeud, which is how the write
// helpers change a record.
uint8_t *Enr(const Noeud *curseur)
{
    // Placed here, the check runs on every record access, before the cursor is looked at.
    MIRDO_EXIGER_GARDE();
    return curseur != nullptr ? curseur->enregistrement : nullptr;
}

uint16_t Lire8(const Noeud *cur, uint16_t position, uint8_t *valeur)
{
    const uint8_t *e = Enr(cur);
    if (e == nullptr)
        return CR_ECHEC;
    *valeur = e[position];
    return CR_OK;
}

uint16_t LireMot(const Noeud *cur, uint16_t position, uint16_t *valeur)
{
    const uint8_t *e = Enr(cur);
    if (e == nullptr)
        return CR_ECHEC;
    *valeur = Lire16(e, position);
    return CR_OK;
}

// A null cursor writes nothing and shows only in the status, so a caller that ignores the status
// must know its cursor is set.
uint16_t EcrireMot(const Noeud *cur, uint16_t position, uint16_t valeur)
{
    uint8_t *e = Enr(cur);
    if (e == nullptr)
        return CR_ECHEC;
    Ecrire16(e, position, valeur);
    return CR_OK;
}

uint16_t LireBloc(const Noeud *cur, uint16_t position, uint32_t *valeur)
{
    const uint8_t *e = Enr(cur);
    if (e == nullptr)
        return CR_ECHEC;
    *valeur = Lire32(e, position);
    return CR_OK;
}

// The value comes by pointer, and a null one is refused with the same CR_ECHEC as a missing node.
uint16_t EcrireBloc(const Noeud *cur, uint16_t position, const uint32_t *valeur)
{
    uint8_t *e = Enr(cur);
    if (e == nullptr || valeur == nullptr)
        return CR_ECHEC;
    Ecrire32(e, position, *valeur);
    return CR_OK;
}

// Copies a text field with its terminator; the field holds one by
// construction, and the copy never goes past the field.
uint16_t LireTexte(const Noeud *cur, uint16_t position, uint16_t taille, char *texte)
{
    const uint8_t *e = Enr(cur);
    if (e == nullptr)
        return CR_ECHEC;
    // The search stops at the field's end. Without a terminator the length falls back to taille -
    // 1, so at most taille bytes are written and the caller's buffer must hold that many. A 9-byte
    // field holding 4 characters writes 5 bytes.
    const void *fin = std::memchr(e + position, 0, taille);
    size_t longueur =
        fin != nullptr ? static_cast<const uint8_t *>(fin) - (e + position) : taille - 1u;
    std::memcpy(texte, e + position, longueur);
    texte[longueur] = '\0';
    return CR_OK;
}

// Exact, case-sensitive comparison. With no current node, no text is equal.
bool TexteEgal(const Noeud *cur, uint16_t position, uint16_t taille, const char *texte)
{
    const uint8_t *e = Enr(cur);
    if (e == nullptr)
        return false;
    const char *champ = reinterpret_cast<const char *>(e + position);
    for (uint16_t i = 0; i < taille; ++i) {
        // Testing the difference before the terminator keeps the reading inside a shorter texte:
        // "AB" against a field "ABC" differs at index 2, on texte's own terminator, and nothing
        // after it is read.
        if (champ[i] != texte[i])
            return false;
        if (champ[i] == '\0')
            return true;
    }
    return false;  // a field without terminator equals no text
}

// Copies the record as raw bytes, numbers and texts alike; enr must have room for taille bytes.
uint16_t LireEnr(const Noeud *cur, uint16_t taille, uint8_t *enr)
{
    const uint8_t *e = Enr(cur);
    if (e == nullptr)
        return CR_ECHEC;
    std::memcpy(enr, e, taille);
    return CR_OK;
}

}  // namespace

uint16_t LireEnrApplication(uint8_t *enr)
{
    return LireEnr(etat.CurApplication, EnrApplication::TAILLE, enr);
}
uint16_t LireNomApplication(char *nom)
{
    return LireTexte(etat.CurApplication, EnrApplication::NOM_APPLICATION,
                     EnrApplication::TAILLE_NOM_APPLICATION, nom);
}
uint16_t LireNumExclusiviteApplication(uint16_t *num)
{
    return LireMot(etat.CurApplication, EnrApplication::NUM_EXCLUSIVITE, num);
}
uint16_t EcrireNumExclusiviteApplication(uint16_t num)
{
    return EcrireMot(etat.CurApplication, EnrApplication::NUM_EXCLUSIVITE, num);
}

uint16_t LireEnrSession(uint8_t *enr)
{
    return LireEnr(etat.CurSession, EnrSession::TAILLE, enr);
}
uint16_t LireNumSession(uint16_t *num)
{
    return LireMot(etat.CurSession, EnrSession::NUM_SESSION, num);
}
// The buffer needs EnrSession::TAILLE_NOM_LECTEUR bytes. Fermer takes this copy before the session
// is removed, and finds the reader's channel with it.
uint16_t LireNomLecteurSession(char *nom)
{
    return LireTexte(etat.CurSession, EnrSession::NOM_LECTEUR, EnrSession::TAILLE_NOM_LECTEUR, nom);
}
uint16_t LireContexteSession(uint32_t *bloc)
{
    return LireBloc(etat.CurSession, EnrSession::H_CONTEXTE, bloc);
}
uint16_t EcrireContexteSession(const uint32_t *bloc)
{
    return EcrireBloc(etat.CurSession, EnrSession::H_CONTEXTE, bloc);
}
uint16_t LireTailleContexteSession(uint16_t *taille)
{
    return LireMot(etat.CurSession, EnrSession::TAILLE_CONTEXTE, taille);
}
uint16_t EcrireTailleContexteSession(uint16_t taille)
{
    return EcrireMot(etat.CurSession, EnrSession::TAILLE_CONTEXTE, taille);
}
uint16_t LireNumExclusiviteSession(uint16_t *num)
{
    return LireMot(etat.CurSession, EnrSession::NUM_EXCLUSIVITE, num);
}
uint16_t EcrireNumExclusiviteSession(uint16_t num)
{
    return EcrireMot(etat.CurSession, EnrSession::NUM_EXCLUSIVITE, num);
}

uint16_t LireEnrCanal(uint8_t *enr)
{
    return LireEnr(etat.CurCanal, EnrCanal::TAILLE, enr);
}
uint16_t LireTypeCanal(uint8_t *type)
{
    return Lire8(etat.CurCanal, EnrCanal::TYPE_CANAL, type);
}
uint16_t LireIndexCanal(char *index)
{
    return LireTexte(etat.CurCanal, EnrCanal::INDEX_CANAL, EnrCanal::TAILLE_INDEX_CANAL, index);
}
// The index is stored as text and converted at each call. On failure numero is not written.
uint16_t LireNumeroIndexCanal(uint16_t *numero)
{
    char index[EnrCanal::TAILLE_INDEX_CANAL];
    uint16_t statut = LireIndexCanal(index);
    if (statut == CR_OK)
        *numero = static_cast<uint16_t>(ConvertirDecimal(index));
    return statut;
}
// Keeps the low 8 bits of the converted index: a text "300" would give 44.
uint16_t LireNumIndexCanal(uint8_t *numIndex)
{
    uint16_t numero = 0;
    uint16_t statut = LireNumeroIndexCanal(&numero);
    if (statut == CR_OK)
        *numIndex = static_cast<uint8_t>(numero);
    return statut;
}
uint16_t LireProtocoleCanal(uint16_t *protocole)
{
    return LireMot(etat.CurCanal, EnrCanal::PROTOCOLE, protocole);
}
uint16_t LireNumExclusiviteCanal(uint16_t *num)
{
    return LireMot(etat.CurCanal, EnrCanal::NUM_EXCLUSIVITE, num);
}
uint16_t EcrireNumExclusiviteCanal(uint16_t num)
{
    return EcrireMot(etat.CurCanal, EnrCanal::NUM_EXCLUSIVITE, num);
}
// Ouvrir refuses the channel only when this reads exactly 1.
uint16_t LireHorsServiceCanal(uint16_t *hs)
{
    return LireMot(etat.CurCanal, EnrCanal::HORS_SERVICE, hs);
}
uint16_t EcrireHorsServiceCanal(uint16_t hs)
{
    return EcrireMot(etat.CurCanal, EnrCanal::HORS_SERVICE, hs);
}
uint16_t LireNbSessionsCanal(uint16_t *nb)
{
    return LireMot(etat.CurCanal, EnrCanal::NB_SESSIONS, nb);
}
// Stores the count as given; the caller does the read and the arithmetic, and connects or
// disconnects the channel around 0.
uint16_t EcrireNbSessionsCanal(uint16_t nb)
{
    return EcrireMot(etat.CurCanal, EnrCanal::NB_SESSIONS, nb);
}
// The caller chooses n, up to the field's size; the length recorded by EcrireCaracteristiquesCanal
// is not consulted.
uint16_t LireCaracteristiquesCanal(uint8_t *octets, uint16_t n)
{
    const uint8_t *e = Enr(etat.CurCanal);
    if (e == nullptr || n > EnrCanal::TAILLE_CARACTERISTIQUES)
        return CR_ECHEC;
    std::memcpy(octets, e + EnrCanal::CARACTERISTIQUES, n);
    return CR_OK;
}
// Replaces the first n bytes and records n as the length. Bytes past n keep their former content:
// writing 3 after 8 leaves bytes 3 to 7 in place under a length of 3.
uint16_t EcrireCaracteristiquesCanal(const uint8_t *octets, uint16_t n)
{
    uint8_t *e = Enr(etat.CurCanal);
    // Checked before any write, so a refused call leaves both the bytes and the length unchanged.
    if (e == nullptr || n > EnrCanal::TAILLE_CARACTERISTIQUES)
        return CR_ECHEC;
    // With n at 0 octets may be null, which memcpy does not allow even for a zero size; the call
    // then just sets the length to 0.
    if (n > 0)
        std::memcpy(e + EnrCanal::CARACTERISTIQUES, octets, n);
    Ecrire16(e, EnrCanal::LG_CARACTERISTIQUES, n);
    return CR_OK;
}

uint16_t LireEnrPAD(uint8_t *enr)
{
    return LireEnr(etat.CurPAD, EnrPAD::TAILLE, enr);
}
uint16_t LireNumPAD(uint8_t *num)
{
    return Lire8(etat.CurPAD, EnrPAD::NUM_PAD, num);
}
uint16_t LireNumExclusivitePAD(uint16_t *num)
{
    return LireMot(etat.CurPAD, EnrPAD::NUM_EXCLUSIVITE, num);
}
uint16_t EcrireNumExclusivitePAD(uint16_t num)
{
    return EcrireMot(etat.CurPAD, EnrPAD::NUM_EXCLUSIVITE, num);
}

uint16_t LireEnrLAD(uint8_t *enr)
{
    return LireEnr(etat.CurLAD, EnrLAD::TAILLE, enr);
}
// Reads through CurLAD, which is why Ouvrir calls ChercherLecteur again just before it.
uint16_t LireNumLAD(uint8_t *num)
{
    return Lire8(etat.CurLAD, EnrLAD::NUM_LAD, num);
}
uint16_t LireNumExclusiviteLAD(uint16_t *num)
{
    return LireMot(etat.CurLAD, EnrLAD::NUM_EXCLUSIVITE, num);
}
uint16_t EcrireNumExclusiviteLAD(uint16_t num)
{
    return EcrireMot(etat.CurLAD, EnrLAD::NUM_EXCLUSIVITE, num);
}
uint16_t LireContexteLAD(uint32_t *bloc)
{
    return LireBloc(etat.CurLAD, EnrLAD::H_CONTEXTE, bloc);
}
uint16_t EcrireContexteLAD(const uint32_t *bloc)
{
    return EcrireBloc(etat.CurLAD, EnrLAD::H_CONTEXTE, bloc);
}
uint16_t LireTailleContexteLAD(uint16_t *taille)
{
    return LireMot(etat.CurLAD, EnrLAD::TAILLE_CONTEXTE, taille);
}
uint16_t EcrireTailleContexteLAD(uint16_t taille)
{
    return EcrireMot(etat.CurLAD, EnrLAD::TAILLE_CONTEXTE, taille);
}
uint16_t LireEtatEchangeLAD(uint16_t *e)
{
    return LireMot(etat.CurLAD, EnrLAD::ETAT_ECHANGE, e);
}
uint16_t EcrireEtatEchangeLAD(uint16_t e)
{
    return EcrireMot(etat.CurLAD, EnrLAD::ETAT_ECHANGE, e);
}

uint16_t LireEnrNom(uint8_t *enr)
{
    return LireEnr(etat.CurNom, EnrNom::TAILLE, enr);
}
uint16_t LireNumAlias(uint16_t *num)
{
    return LireMot(etat.CurNom, EnrNom::NUM_ALIAS, num);
}
// DejaOuverte calls this for each alias of a LAD, with a buffer of EnrNom::TAILLE_NOM bytes.
uint16_t LireNom(char *nom)
{
    return LireTexte(etat.CurNom, EnrNom::NOM, EnrNom::TAILLE_NOM, nom);
}

// False means either another name or no current application; a caller that must tell them apart
// needs a status from LireNomApplication.
bool NomApplicationEgal(const char *texte)
{
    return TexteEgal(etat.CurApplication, EnrApplication::NOM_APPLICATION,
                     EnrApplication::TAILLE_NOM_APPLICATION, texte);
}
bool NomLecteurSessionEgal(const char *texte)
{
    return TexteEgal(etat.CurSession, EnrSession::NOM_LECTEUR, EnrSession::TAILLE_NOM_LECTEUR,
                     texte);
}
bool NomEgal(const char *texte)
{
    return TexteEgal(etat.CurNom, EnrNom::NOM, EnrNom::TAILLE_NOM, texte);
}

}  // namespace mirdo
