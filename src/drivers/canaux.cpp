// Channel start-up (init chain) and disconnection at shutdown.
#include <cstdio>
#include <cstring>

#include "config/cles.h"
#include "drivers/fichier_pilote.h"
#include "drivers/pilotes.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/tampon.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/noeud.h"
#include "store/operations.h"

namespace mirdo {

namespace {

constexpr uint16_t NB_SECTIONS_CANAL = 255;
constexpr uint16_t NUMERO_INDEX_MAX = 63;  // start-up serves index numbers 1 to 63

struct TravailDemarrage {
    uint8_t essaye[NB_ENTREES_PROTOCOLES];
    LectureCanal lecture;
};

struct CanalCourant {
    uint16_t protocole;
    uint8_t type;
    uint16_t numero;  // channel index number, low 16 bits
};

CanalCourant LireCanalCourant()
{
    CanalCourant c{};
    LireProtocoleCanal(&c.protocole);
    LireTypeCanal(&c.type);
    LireNumeroIndexCanal(&c.numero);
    return c;
}

bool HorsFiltre(const CanalCourant &c)
{
    return (etat.typeCanalInstance != 0 && etat.typeCanalInstance != c.type) ||
           (etat.indexCanalInstance != 0 && etat.indexCanalInstance != c.numero);
}

bool NumeroServi(uint16_t numero)
{
    return numero >= 1 && numero <= NUMERO_INDEX_MAX;
}

}  // namespace

// The first Canal%u section whose Index and Tcanal match the current channel.
bool TrouverSection(LectureCanal &t, uint8_t type)
{
    char index[EnrCanal::TAILLE_INDEX_CANAL];
    LireIndexCanal(index);
    for (uint16_t n = 1; n <= NB_SECTIONS_CANAL; ++n) {
        std::snprintf(t.section, sizeof t.section, "Canal%u", static_cast<unsigned>(n));
        plateforme().LireProfilTexte(t.section, cle::INDEX, "", t.index, sizeof t.index,
                                     etat.cheminConfig);
        if (std::strcmp(t.index, index) != 0)
            continue;
        uint32_t tcanal =
            plateforme().LireProfilEntier(t.section, cle::TCANAL, 0, etat.cheminConfig);
        if (static_cast<uint8_t>(tcanal) == type)
            return true;
    }
    return false;
}

// The characteristics of the section found, as start-up stores them: a
// value starting with '?' is none, a longer one is cut to 30 bytes. Answers
// the length kept; `coupees` tells that the value was longer.
uint16_t LireCaracteristiques(LectureCanal &t, bool *coupees)
{
    char *texte = t.caracteristiques;
    plateforme().LireProfilTexte(t.section, cle::CARACTERISTIQUES, "?", texte,
                                 TAILLE_CARACTERISTIQUES_LUES, etat.cheminConfig);
    size_t longueur = texte[0] == '?' ? 0 : std::strlen(texte);
    *coupees = longueur > EnrCanal::TAILLE_CARACTERISTIQUES;
    if (*coupees)
        longueur = EnrCanal::TAILLE_CARACTERISTIQUES;
    return static_cast<uint16_t>(longueur);
}

namespace {

void EnregistrerCaracteristiques(LectureCanal &t)
{
    bool coupees = false;
    const uint16_t longueur = LireCaracteristiques(t, &coupees);
    EcrireCaracteristiquesCanal(reinterpret_cast<const uint8_t *>(t.caracteristiques), longueur);
}

// Initialises the channel's driver the first time its protocol is met, with
// the busy mark released around the driver. Sets `fin` when the loop must end
// after this channel.
uint16_t InitialiserSiPremier(TravailDemarrage &t, const CanalCourant &c, bool &fin)
{
    if (t.essaye[c.protocole])
        return CR_OK;
    t.essaye[c.protocole] = 1;
    JeuCurseurs jeu;
    SauverCurseurs(jeu);
    uint16_t statut = InitialiserPilote(c.protocole);
    RestaurerCurseurs(jeu);
    fin =
        statut != CR_OK && c.type == etat.typeCanalInstance && c.numero == etat.indexCanalInstance;
    return statut;
}

uint16_t DemarrerCanal(TravailDemarrage &t, bool &fin)
{
    uint16_t horsService = 0;
    LireHorsServiceCanal(&horsService);
    if (horsService == 1)
        return CR_OK;
    const CanalCourant c = LireCanalCourant();
    if (HorsFiltre(c) || c.protocole >= NB_ENTREES_PROTOCOLES) {
        EcrireHorsServiceCanal(1);
        return CR_OK;
    }
    uint16_t statut = InitialiserSiPremier(t, c, fin);
    if (statut != CR_OK)
        return statut;
    if (!NumeroServi(c.numero) || !TrouverSection(t.lecture, c.type)) {
        EcrireHorsServiceCanal(1);
        return CR_CONFIG_CANAL;
    }
    EnregistrerCaracteristiques(t.lecture);
    EcrireNbSessionsCanal(0);
    EcrireHorsServiceCanal(0);
    return CR_OK;
}

uint16_t ArreterCanal()
{
    const CanalCourant c = LireCanalCourant();
    if (!PiloteInitialise(c.protocole))
        return CR_PILOTE_NON_INITIALISE;
    uint16_t nbSessions = 0;
    LireNbSessionsCanal(&nbSessions);
    if (nbSessions == 0)
        return CR_OK;
    ProDisconnect_t deconnecter = etat.TableProtocoles[c.protocole].ProDisconnect;
    JeuCurseurs jeu;
    SauverCurseurs(jeu);
    uint16_t statut = deconnecter(c.type, static_cast<uint8_t>(c.numero));
    RestaurerCurseurs(jeu);
    return statut;
}

}  // namespace

uint16_t DemarrerCanaux()
{
    Tampon memoire(sizeof(TravailDemarrage));
    if (!memoire)
        return CR_RESSOURCES;
    TravailDemarrage &t = *reinterpret_cast<TravailDemarrage *>(memoire.octets());
    std::memset(t.essaye, 0, sizeof t.essaye);
    AttendreLibre();
    uint16_t statut = CR_OK;
    bool fin = false;
    Noeud *canal = nullptr;
    while (!fin && CanalSuivant(&canal) == CR_OK)
        statut = DemarrerCanal(t, fin);
    SortirAPI();
    return statut;
}

// What the characteristics mean is asked of each channel's driver while
// the drivers are examined (ExaminerPilotes, drivers/examen_pilotes.cpp),
// each loaded once: here is what start-up itself would read and keep.
void ExaminerCanaux(RapportExamen &rapport)
{
    Tampon memoire(sizeof(LectureCanal));
    if (!memoire)
        return;
    LectureCanal &t = *reinterpret_cast<LectureCanal *>(memoire.octets());
    AttendreLibre();
    // In list order, without a walk per channel (as start-up takes them).
    for (Noeud *canal = nullptr; CanalSuivant(&canal) == CR_OK;) {
        const CanalCourant c = LireCanalCourant();
        CanalExamen examen{c.numero, NumeroServi(c.numero), "", "", false};
        if (TrouverSection(t, c.type)) {
            const uint16_t longueur = LireCaracteristiques(t, &examen.caracteristiquesCoupees);
            t.caracteristiques[longueur] = '\0';
            examen.section = t.section;
            examen.caracteristiques = t.caracteristiques;
        }
        rapport.Canal(examen);
    }
    SortirAPI();
}

uint16_t ArreterCanaux()
{
    if (!AttendreLibreAuPlus(ATTENTE_ARRET_MS))
        return CR_ECHEC;
    uint16_t statut = CR_OK;
    Noeud *canal = nullptr;
    while (CanalSuivant(&canal) == CR_OK)
        statut = ArreterCanal();
    SortirAPI();
    return statut;
}

}  // namespace mirdo
