// The drivers of an examined file: each protocol's driver taken through the
// steps of the init chain (its file, the library's checks, the system's
// load, the nine look-ups, ProIdentify), asked what it makes of its
// channels' characteristics (ProCheckCharacteristics, when it has it), then
// unloaded. Nothing is kept in the state record: the entry points are bound
// into a local entry.
#include <cstring>

#include "drivers/faute_pilote.h"
#include "drivers/fichier_pilote.h"
#include "drivers/pilotes.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/rapport_examen.h"
#include "frame/tampon.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/accesseurs.h"
#include "store/operations.h"

namespace mirdo {

namespace {

// A default no file holds: the profile functions answer it only for a key
// that is not there.
constexpr char SENTINELLE[] = "\x01\x02";
constexpr uint32_t TAILLE_RAISON_SYSTEME = 512;

struct TravailExamen {
    uint16_t vus[NB_ENTREES_PROTOCOLES];  // in the order the chain meets them
    FichierPilote fichier;
    char raison[TAILLE_RAISON_SYSTEME];
    EntreeProtocole entree;
    LectureCanal lecture;
    char caracteristiques[MIRDO_TAILLE_CARACTERISTIQUES];  // as ProConnect gets them
    char raisonPilote[MIRDO_TAILLE_RAISON];
    char nomStatut[MIRDO_TAILLE_NOM_STATUT];
};

// The characteristics of the channel under CurCanal, as start-up stores them
// and ProConnect receives them (30 bytes, zero-padded); false when start-up
// finds no section for it.
bool CaracteristiquesDuCanal(TravailExamen &t)
{
    uint8_t type = 0;
    LireTypeCanal(&type);
    if (!TrouverSection(t.lecture, type))
        return false;
    bool coupees = false;
    const uint16_t longueur = LireCaracteristiques(t.lecture, &coupees);
    std::memset(t.caracteristiques, 0, sizeof t.caracteristiques);
    std::memcpy(t.caracteristiques, t.lecture.caracteristiques, longueur);
    return true;
}

void Juger(TravailExamen &t, JugementExamen &j)
{
    j.nomStatut = "";
    j.raison = "";
    j.juge = JugerCaracteristiques(t.entree, t.caracteristiques, &j.statut, t.raisonPilote,
                                   sizeof t.raisonPilote);
    if (!j.juge || j.statut == CR_OK)
        return;
    j.raison = t.raisonPilote;
    if (NomStatutPilote(t.entree, j.statut, t.nomStatut, sizeof t.nomStatut))
        j.nomStatut = t.nomStatut;
}

// Each channel of the protocol, in list order; the tree is read under the
// busy mark, the driver asked without it, as the chain calls ProIdentify.
void JugerCanaux(TravailExamen &t, uint16_t protocole, RapportExamen &rapport)
{
    uint16_t rang = 0;
    AttendreLibre();
    for (Noeud *canal = nullptr; CanalSuivant(&canal) == CR_OK; ++rang) {
        uint16_t p = 0;
        LireProtocoleCanal(&p);
        if (p != protocole || !CaracteristiquesDuCanal(t))
            continue;
        SortirAPI();
        JugementExamen j{rang, protocole, false, 0, "", ""};
        Juger(t, j);
        rapport.Jugement(j);
        AttendreLibre();
    }
    SortirAPI();
}

void Identifier(TravailExamen &t, PiloteExamen &p)
{
    if (t.entree.ProIdentify == nullptr)
        return;
    uint8_t zone[MIRDO_TAILLE_IDENTIFICATION] = {};
    p.identifie = true;
    p.statutIdentification = t.entree.ProIdentify(zone);
    std::memcpy(p.version, zone + MIRDO_POSITION_VERSION, 4);
    p.version[4] = '\0';
}

void ExaminerPilote(TravailExamen &t, uint16_t protocole, RapportExamen &rapport)
{
    PiloteExamen p{};
    p.protocole = protocole;
    p.nomLib = "";
    p.chemin = "";
    p.raisonSysteme = "";
    const bool tient = CheminPilote(protocole, t.fichier, SENTINELLE);
    if (std::strcmp(t.fichier.nomLib, SENTINELLE) == 0) {
        p.refus = RefusPilote::SansNomLib;
        rapport.Pilote(p);
        return;
    }
    p.nomLib = t.fichier.nomLib;
    if (!tient) {
        p.refus = RefusPilote::CheminTropLong;
        rapport.Pilote(p);
        return;
    }
    t.raison[0] = '\0';
    t.entree.hBibliotheque = ChargerFichierPilote(t.fichier, &p.refus, t.raison, sizeof t.raison);
    p.chemin = t.fichier.chemin;
    if (p.refus == RefusPilote::Systeme)
        p.raisonSysteme = t.raison;
    if (t.entree.hBibliotheque == nullptr) {
        rapport.Pilote(p);
        return;
    }
    p.nbManquants = LierPointsEntree(t.entree, p.manquants);
#define MIRDO_NOTER_FACULTATIF(nom) \
    if (t.entree.nom != nullptr)    \
        p.facultatifs[p.nbFacultatifs++] = #nom;
    MIRDO_POINTS_ENTREE_FACULTATIFS(MIRDO_NOTER_FACULTATIF)
#undef MIRDO_NOTER_FACULTATIF
    Identifier(t, p);
    rapport.Pilote(p);
    JugerCanaux(t, protocole, rapport);
    plateforme().LibererBibliotheque(t.entree.hBibliotheque);
}

}  // namespace

void ExaminerPilotes(RapportExamen &rapport)
{
    Tampon memoire(sizeof(TravailExamen));
    if (!memoire)
        return;
    TravailExamen &t = *reinterpret_cast<TravailExamen *>(memoire.octets());
    uint16_t nb = 0;
    // The protocols are gathered under the busy mark; the drivers are called
    // without it, as the chain calls ProIdentify.
    AttendreLibre();
    // In list order, without a walk per channel (as start-up takes them).
    for (Noeud *canal = nullptr; CanalSuivant(&canal) == CR_OK;) {
        uint16_t protocole = 0;
        LireProtocoleCanal(&protocole);
        ProtocoleNouveau(protocole, t.vus, nb);
    }
    SortirAPI();
    for (uint16_t i = 0; i < nb; ++i)
        ExaminerPilote(t, t.vus[i], rapport);
}

}  // namespace mirdo
