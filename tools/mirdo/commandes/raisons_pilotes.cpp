#include "mirdo/commandes/raisons_pilotes.h"

#include <map>

#include "mirdo/verification/examen_configuration.h"
#include "mirdo/verification/lecteurs_configures.h"
#include "mirdo/commandes/systeme_outil.h"
#include "mirdo_pilote.h"

namespace mirdo::outils {

// A driver file opened by the tool, and its two entry points that say why.
struct PiloteOuvert {
    void *poignee = nullptr;
    ProStatusName_t nomStatut = nullptr;
    ProLastError_t derniereErreur = nullptr;
};

struct RaisonsPilotes::Etat {
    Examen examen;
    std::vector<LecteurConfigure> lecteurs;
    std::map<std::string, PiloteOuvert> pilotes;  // by file

    // The driver of the reader's channel, opened once; null when the reader
    // is not configured or its driver does not load.
    const PiloteOuvert *Pilote(const LecteurConfigure &l)
    {
        if (l.pilote == nullptr || l.pilote->etat == EtatPilote::SansNomLib ||
            l.pilote->chemin.empty())
            return nullptr;
        auto trouve = pilotes.find(l.pilote->chemin);
        if (trouve == pilotes.end()) {
            PiloteOuvert p;
            std::string raison;
            p.poignee = OuvrirBibliotheque(l.pilote->chemin, raison);
            if (p.poignee != nullptr) {
                p.nomStatut = reinterpret_cast<ProStatusName_t>(
                    SymboleBibliotheque(p.poignee, "ProStatusName"));
                p.derniereErreur = reinterpret_cast<ProLastError_t>(
                    SymboleBibliotheque(p.poignee, "ProLastError"));
            }
            trouve = pilotes.emplace(l.pilote->chemin, p).first;
        }
        return trouve->second.poignee != nullptr ? &trouve->second : nullptr;
    }
};

namespace {

// A driver's text as a line shows it: cut at the area's end, control bytes
// made spaces.
std::string Assainir(const char *texte, size_t taille)
{
    std::string ligne;
    for (size_t i = 0; i < taille && texte[i] != '\0'; ++i)
        ligne += static_cast<unsigned char>(texte[i]) < 0x20 ? ' ' : texte[i];
    return ligne;
}

}  // namespace

RaisonsPilotes::RaisonsPilotes(std::string configuration) : configuration_(std::move(configuration))
{}

// The driver files are given back before the library is: a file the tool
// still held would outlive the library's unload and keep its state.
RaisonsPilotes::~RaisonsPilotes()
{
    if (etat_ == nullptr)
        return;
    for (auto &[chemin, pilote] : etat_->pilotes)
        if (pilote.poignee != nullptr)
            FermerBibliotheque(pilote.poignee);
}

RaisonsPilotes::Etat &RaisonsPilotes::Examiner()
{
    if (etat_ == nullptr) {
        etat_ = std::make_unique<Etat>();
        etat_->examen = ExaminerConfiguration(configuration_);
        etat_->lecteurs = LecteursConfigures(etat_->examen);
    }
    return *etat_;
}

std::string RaisonsPilotes::NomStatut(const std::string &lecteur, uint16_t statut)
{
    Etat &e = Examiner();
    const LecteurConfigure *l = TrouverLecteur(e.lecteurs, lecteur);
    const PiloteOuvert *p = l != nullptr ? e.Pilote(*l) : nullptr;
    if (p == nullptr || p->nomStatut == nullptr)
        return "";
    char nom[MIRDO_TAILLE_NOM_STATUT] = {};
    return p->nomStatut(statut, nom, sizeof nom) == 0 ? Assainir(nom, sizeof nom) : "";
}

std::string RaisonsPilotes::Raison(const std::string &lecteur)
{
    Etat &e = Examiner();
    const LecteurConfigure *l = TrouverLecteur(e.lecteurs, lecteur);
    if (l == nullptr)
        return "the reader is not in " + configuration_ + ", so its driver cannot be asked why";
    const PiloteOuvert *p = e.Pilote(*l);
    if (p == nullptr)
        return "its driver cannot be loaded by the tool, so it cannot be asked why";
    if (p->derniereErreur == nullptr)
        return "the driver gives no reason (it has no ProLastError)";
    char raison[MIRDO_TAILLE_RAISON] = {};
    const uint32_t index = static_cast<uint32_t>(l->canal->numero & 0xFF);
    if (p->derniereErreur(l->canal->canal.typeCanal, index, raison, sizeof raison) != 0)
        return "the driver gives no reason for this channel";
    return Assainir(raison, sizeof raison);
}

std::vector<std::string> RaisonsPilotes::NomsVoisins(const std::string &lecteur)
{
    return outils::NomsVoisins(Examiner().lecteurs, lecteur);
}

}  // namespace mirdo::outils
