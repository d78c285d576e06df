// The core's examination gathered: a report that copies each piece as the
// core hands it over, the tree rebuilt from its records as a trace's would be.
#include "mirdo/verification/examen_configuration.h"

#include <algorithm>
#include <filesystem>

#include "cycle/examen.h"
#include "mirdo/rendu/collecte_enregistrements.h"
#include "mirdo_enregistrements.h"

namespace mirdo::outils {
namespace {

EtatPilote Etat(const PiloteExamen &p)
{
    switch (p.refus) {
    case RefusPilote::SansNomLib: return EtatPilote::SansNomLib;
    case RefusPilote::CheminTropLong: return EtatPilote::CheminTropLong;
    case RefusPilote::Absent: return EtatPilote::Absent;
    case RefusPilote::Nom16Bits: return EtatPilote::Nom16Bits;
    case RefusPilote::Systeme: return EtatPilote::Refuse;
    case RefusPilote::Aucun: break;
    }
    return p.nbManquants == 0 ? EtatPilote::Complet : EtatPilote::Incomplet;
}

const char *NomGenre(GenreAvertissement genre)
{
    switch (genre) {
    case GenreAvertissement::CleInconnue: return "unknown-key";
    case GenreAvertissement::CleHorsCompte: return "key-beyond-count";
    case GenreAvertissement::CleEnDouble: return "repeated-key";
    case GenreAvertissement::SectionHorsCompte: return "section-beyond-count";
    case GenreAvertissement::SectionEnDouble: return "repeated-section";
    case GenreAvertissement::SectionInconnue: return "unknown-section";
    case GenreAvertissement::ValeurRepliee: return "value-wraps";
    case GenreAvertissement::NomInaccessible: return "unreachable-name";
    case GenreAvertissement::PointVirgule: return "semicolon-in-value";
    case GenreAvertissement::NombreMalLu: return "number-misread";
    case GenreAvertissement::ValeurCoupee: return "value-cut";
    case GenreAvertissement::NonExamine: return "not-examined";
    }
    return "";
}

class Collecteur final : public RapportExamen {
public:
    explicit Collecteur(Examen &examen) : examen_(examen) {}

    void Illisible(const char *raison) override { examen_.illisible = raison; }
    void Chargement(uint16_t statut) override { examen_.statut = statut; }
    void Faute(const FauteExamen &f) override
    {
        examen_.faute = FauteExaminee{f.section, f.cle, f.texte, f.raison, f.cleAbsente};
    }
    void Enregistrement(uint16_t genre, const uint8_t *octets, uint32_t taille) override
    {
        collecte_.Ajouter(genre, octets, taille);
    }
    void Canal(const CanalExamen &c) override
    {
        if (canaux_.empty())
            canaux_ = collecte_.Arbres().arbres.canaux;
        CanalExamine examine;
        if (examen_.canaux.size() < canaux_.size())
            examine.canal = canaux_[examen_.canaux.size()];
        examine.numero = c.numero;
        examine.numeroValide = c.numeroValide;
        examine.section = c.section;
        examine.caracteristiques = c.caracteristiques;
        examine.caracteristiquesCoupees = c.caracteristiquesCoupees;
        examen_.canaux.push_back(std::move(examine));
    }
    void Pilote(const PiloteExamen &p) override
    {
        PiloteExamine pilote;
        pilote.protocole = p.protocole;
        pilote.nomLib = p.nomLib;
        pilote.chemin = p.chemin;
        pilote.etat = Etat(p);
        pilote.raisonSysteme = p.raisonSysteme;
        pilote.manquants.assign(p.manquants, p.manquants + p.nbManquants);
        pilote.facultatifs.assign(p.facultatifs, p.facultatifs + p.nbFacultatifs);
        pilote.identifie = p.identifie;
        pilote.statutIdentification = p.statutIdentification;
        if (p.identifie)
            pilote.version.assign(p.version, 4);
        examen_.pilotes.push_back(std::move(pilote));
    }
    void Jugement(const JugementExamen &j) override
    {
        if (j.rang < examen_.canaux.size())
            examen_.canaux[j.rang].jugement =
                JugementExamine{j.juge, j.statut, j.nomStatut, j.raison};
    }
    void Avertissement(const AvertissementExamen &a) override
    {
        examen_.avertissements.push_back(
            AvertissementExamine{NomGenre(a.genre), a.ligne, a.section, a.cle, a.texte, a.message});
    }

private:
    Examen &examen_;
    CollecteEnregistrements collecte_;
    std::vector<mirdo::outils::Canal> canaux_;
};

std::string CheminComplet(const std::string &chemin)
{
    std::error_code erreur;
    const std::filesystem::path complet = std::filesystem::absolute(chemin, erreur);
    return erreur ? chemin : complet.lexically_normal().string();
}

}  // namespace

Examen ExaminerConfiguration(const std::string &chemin)
{
    Examen examen;
    examen.chemin = CheminComplet(chemin);
    Collecteur collecteur(examen);
    mirdo::ExaminerConfiguration(examen.chemin.c_str(), collecteur);
    // The warnings come by kind; a reader takes them in file order.
    std::stable_sort(examen.avertissements.begin(), examen.avertissements.end(),
                     [](const AvertissementExamine &a, const AvertissementExamine &b) {
                         return a.ligne < b.ligne;
                     });
    return examen;
}

std::vector<Nom> NomsEnOrdre(const LAD &lad)
{
    std::vector<Nom> noms = lad.noms;
    std::stable_sort(noms.begin(), noms.end(),
                     [](const Nom &a, const Nom &b) { return a.numAlias < b.numAlias; });
    return noms;
}

std::string ConfigurationInstallee()
{
    char chemin[512];
    const uint32_t longueur = CheminConfigurationInstallee(chemin, sizeof chemin);
    return std::string(chemin, longueur);
}

}  // namespace mirdo::outils
