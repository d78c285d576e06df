// Driver libraries: loading and identifying them (init chain), binding and
// initialising one (channel start-up), terminating and unloading them all
// (shutdown chain).
#include <cstdio>
#include <cstring>

#include "config/cles.h"
#include "drivers/faute_pilote.h"
#include "drivers/fichier_pilote.h"
#include "drivers/pilotes.h"
#include "frame/etat.h"
#include "frame/rapport_examen.h"
#include "frame/tampon.h"
#include "frame/texte.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/accesseurs.h"
#include "store/noeud.h"
#include "store/operations.h"

namespace mirdo {

namespace {

// The work memory of ChargerProtocoles: the protocol numbers met so far and
// the driver's file.
struct TravailProtocoles {
    uint16_t vus[NB_ENTREES_PROTOCOLES];
    FichierPilote fichier;
};

void Identifier(EntreeProtocole &entree, uint16_t protocole)
{
    entree.ProIdentify = reinterpret_cast<ProIdentify_t>(
        plateforme().AdresseSymbole(entree.hBibliotheque, "ProIdentify"));
    if (entree.ProIdentify == nullptr)
        return;
    uint8_t zone[MIRDO_TAILLE_IDENTIFICATION] = {};
    if (entree.ProIdentify(zone) != CR_OK || etat.nbVersions >= NB_ENTREES_PROTOCOLES)
        return;
    uint8_t *version = etat.TableVersions + etat.nbVersions * TAILLE_ENTREE_VERSION;
    const uint32_t numero = protocole;
    for (int i = 0; i < 4; ++i)
        version[i] = static_cast<uint8_t>(numero >> (8 * i));
    std::memcpy(version + 4, zone + MIRDO_POSITION_VERSION, 4);
    ++etat.nbVersions;
}

template <typename T>
bool Lier(void *bibliotheque, const char *nom, T &adresse)
{
    adresse = reinterpret_cast<T>(plateforme().AdresseSymbole(bibliotheque, nom));
    return adresse != nullptr;
}

// Back to Absent: no library, no address, not initialised.
void ViderEntree(EntreeProtocole &e)
{
    e.initialise.store(0);
    e.hBibliotheque = nullptr;
#define MIRDO_VIDER_POINT(nom) e.nom = nullptr;
    MIRDO_POINTS_ENTREE(MIRDO_VIDER_POINT)
    MIRDO_POINTS_ENTREE_FACULTATIFS(MIRDO_VIDER_POINT)
#undef MIRDO_VIDER_POINT
}

}  // namespace

bool ProtocoleNouveau(uint16_t protocole, uint16_t *vus, uint16_t &nbVus)
{
    if (protocole >= NB_ENTREES_PROTOCOLES)
        return false;
    for (uint16_t i = 0; i < nbVus; ++i)
        if (vus[i] == protocole)
            return false;
    vus[nbVus++] = protocole;
    return true;
}

// The library path is the Windows directory followed by NomLib. A path that
// does not fit 260 bytes names no driver: it is never cut to name another file.
// Where the platform has a folder of installed drivers (Linux: the one a
// package installs, where upgrades reach the drivers; 64-bit Windows: the
// system folder, where its drivers sit apart from the 32-bit library's), the
// same NomLib there is the second choice (ChargerFichierPilote), so that a
// configuration names pilote_tcp.so and nothing is copied beside it.
bool CheminPilote(uint16_t protocole, FichierPilote &f, const char *defaut)
{
    std::snprintf(f.section, sizeof f.section, "%s%u", cle::PROTOCOLE,
                  static_cast<unsigned>(protocole));
    const uint32_t longueur = plateforme().LireProfilTexte(
        f.section, cle::NOM_LIB, defaut, f.nomLib, sizeof f.nomLib, etat.cheminConfig);
    f.installe[0] = '\0';
    if (longueur >= TAILLE_NOM_LIB - 1 ||
        !CopierTexte(f.chemin, TAILLE_CHEMIN, etat.repertoireWindows) ||
        !AjouterTexte(f.chemin, TAILLE_CHEMIN, f.nomLib))
        return false;
    if (plateforme().RepertoirePilotesInstalles(f.installe, TAILLE_CHEMIN) == 0 ||
        !AjouterTexte(f.installe, TAILLE_CHEMIN, f.nomLib))
        f.installe[0] = '\0';
    return true;
}

namespace {

// Loads `chemin`; when the system refuses it and `systeme` is not null, its
// reason goes there at once, before any other call can replace it.
void *ChargerEtDire(const char *chemin, RefusPilote &refus, char *systeme, uint32_t taille)
{
    void *bibliotheque = ChargerPilote(chemin, &refus);
    if (refus == RefusPilote::Systeme && systeme != nullptr)
        plateforme().DerniereErreurChargement(systeme, taille);
    return bibliotheque;
}

}  // namespace

// The Windows directory's file first; when it cannot be loaded (absent,
// refused: a driver of the other width), the installed drivers' folder's.
// The path kept in f.chemin and the refusal answered are those of the last
// file the system was given: the installed one when it exists.
void *ChargerFichierPilote(FichierPilote &f, RefusPilote *refus, char *systeme, uint32_t taille)
{
    RefusPilote raison = RefusPilote::Aucun;
    void *bibliotheque = ChargerEtDire(f.chemin, raison, systeme, taille);
    if (bibliotheque == nullptr && f.installe[0] != '\0') {
        RefusPilote second = RefusPilote::Aucun;
        bibliotheque = ChargerEtDire(f.installe, second, systeme, taille);
        if (second != RefusPilote::Absent) {
            CopierTexte(f.chemin, TAILLE_CHEMIN, f.installe);
            raison = second;
        }
    }
    if (refus != nullptr)
        *refus = raison;
    return bibliotheque;
}

// The nine look-ups, in the list's order, each address stored even when a
// later one is missing; the names not found go to `manquants`. Then the
// optional ones, which a driver may lack: they count for nothing.
uint8_t LierPointsEntree(EntreeProtocole &e, const char **manquants)
{
    uint8_t nb = 0;
#define MIRDO_LIER_POINT(nom)                  \
    if (!Lier(e.hBibliotheque, #nom, e.nom)) { \
        if (manquants != nullptr)              \
            manquants[nb] = #nom;              \
        ++nb;                                  \
    }
    MIRDO_POINTS_ENTREE(MIRDO_LIER_POINT)
#undef MIRDO_LIER_POINT
#define MIRDO_LIER_FACULTATIF(nom) Lier(e.hBibliotheque, #nom, e.nom);
    MIRDO_POINTS_ENTREE_FACULTATIFS(MIRDO_LIER_FACULTATIF)
#undef MIRDO_LIER_FACULTATIF
    return nb;
}

void *ChargerPilote(const char *chemin, RefusPilote *refus)
{
    RefusPilote raison = RefusPilote::Aucun;
    void *bibliotheque = nullptr;
    // Only a regular file, looked at without blocking (a FIFO under the
    // driver's name would hold the init chain for ever).
    if (!plateforme().EstFichierOrdinaire(chemin)) {
        raison = RefusPilote::Absent;
    } else {
        // 16-bit drivers cannot be loaded into this library.
        if (std::strstr(chemin, "w16") != nullptr || std::strstr(chemin, "W16") != nullptr)
            raison = RefusPilote::Nom16Bits;
        else if ((bibliotheque = plateforme().ChargerBibliotheque(chemin)) == nullptr)
            raison = RefusPilote::Systeme;
    }
    if (refus != nullptr)
        *refus = raison;
    return bibliotheque;
}

uint16_t ChargerProtocoles()
{
    Tampon memoire(sizeof(TravailProtocoles));
    if (!memoire)
        return CR_RESSOURCES;
    TravailProtocoles &t = *reinterpret_cast<TravailProtocoles *>(memoire.octets());
    etat.nbProtocoles = 0;
    uint16_t statut = CR_OK;
    // The channels are taken in list order from one to the next.
    Noeud *canal = nullptr;
    while (statut == CR_OK && CanalSuivant(&canal) == CR_OK) {
        uint16_t protocole = 0, numero = 0;
        LireProtocoleCanal(&protocole);
        if (!ProtocoleNouveau(protocole, t.vus, etat.nbProtocoles))
            continue;
        LireNumeroIndexCanal(&numero);
        EntreeProtocole &entree = etat.TableProtocoles[protocole];
        entree.hBibliotheque = CheminPilote(protocole, t.fichier, "?")
                                   ? ChargerFichierPilote(t.fichier, nullptr, nullptr, 0)
                                   : nullptr;
        if (entree.hBibliotheque == nullptr) {
            EcrireHorsServiceCanal(1);
            if (numero == etat.indexCanalInstance)
                statut = CR_PILOTE_NON_CHARGE;
            continue;
        }
        // A driver may call the library back from ProIdentify, which moves the
        // cursors: the channel is put back under CurCanal before it is marked.
        Identifier(entree, protocole);
        etat.CurCanal = canal;
        EcrireHorsServiceCanal(0);
    }
    return statut;
}

uint16_t InitialiserPilote(uint16_t protocole)
{
    if (protocole >= NB_ENTREES_PROTOCOLES)
        return CR_PROTOCOLE_INVALIDE;
    EntreeProtocole &entree = etat.TableProtocoles[protocole];
    if (entree.hBibliotheque == nullptr)
        return CR_PILOTE_NON_CHARGE;
    Tampon chemin(TAILLE_CHEMIN);
    if (!chemin)
        return CR_RESSOURCES;
    if (LierPointsEntree(entree, nullptr) != 0)
        return CR_PILOTE_INCOMPLET;
    CopierTexte(chemin.texte(), TAILLE_CHEMIN, etat.cheminConfig);
    uint16_t statut = entree.ProInit(protocole, chemin.texte(), 0);
    if (statut == CR_OK)
        entree.initialise.store(1, std::memory_order_release);
    else  // no channel is named to ProInit: its reason is asked for channel 0, 0
        NoterFautePilote(entree, "ProInit", 0, 0, statut);
    return statut;
}

uint16_t DechargerPilotes()
{
    for (EntreeProtocole &entree : etat.TableProtocoles) {
        if (entree.hBibliotheque == nullptr)
            continue;
        if (entree.initialise.load(std::memory_order_acquire) == 1)
            entree.ProTermin();
        plateforme().LibererBibliotheque(entree.hBibliotheque);
        ViderEntree(entree);
    }
    return CR_OK;
}

bool PiloteInitialise(uint16_t protocole)
{
    return protocole < NB_ENTREES_PROTOCOLES &&
           etat.TableProtocoles[protocole].initialise.load(std::memory_order_acquire) == 1;
}

}  // namespace mirdo
