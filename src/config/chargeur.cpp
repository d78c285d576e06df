// Reading the channel description of mirdo.ini (sections CONFIG, Canal%d,
// Canal%d.PAD%d and Canal%d.PAD%d.LAD%d) into ArbreCanaux. The load stops at
// the first error; nodes created before it stay in the tree. Given a report
// (the examination of a file), the load also tells where it stopped: the key,
// its text as the file holds it, and why it is refused.
//
// Map: LireLAD (names and aliases of one LAD section), LirePAD (a PAD section
// and its LADs), LireCanal (a channel section and its PADs), then the load.
#include <cstdio>
#include <cstring>

#include "config/chargeur.h"
#include "config/cles.h"
#include "frame/etat.h"
#include "frame/rapport_examen.h"
#include "frame/tampon.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/enregistrements.h"

namespace mirdo {

namespace {

constexpr uint32_t TAILLE_NOM_SECTION = 255;
constexpr uint32_t TAILLE_LECTURE_NOM_LAD = 10;  // a longer value arrives cut to 9
constexpr uint32_t TAILLE_LECTURE_ALIAS = 20;    // a longer value arrives cut to 19
constexpr uint32_t LONGUEUR_NOM_MAX = 8;
constexpr char RAISON_NOM[] = "a name is 1 to 8 characters";

constexpr uint32_t TAILLE_RAISON = 96;
// A default no file holds: the profile functions answer it only for a key
// that is not there.
constexpr char SENTINELLE[] = "\x01\x02";

// The loader's work memory: the channel record, the text buffers and, for an
// examination, the report with room for the text at fault.
struct Travail {
    uint8_t canal[EnrCanal::TAILLE];
    char section[TAILLE_NOM_SECTION];
    char cle[TAILLE_NOM_SECTION];
    char valeur[TAILLE_NOM_SECTION];
    RapportExamen *rapport;
    char brut[TAILLE_NOM_SECTION];
    char raison[TAILLE_RAISON];
};

int32_t Entier(const char *section, const char *nom, int32_t defaut)
{
    return static_cast<int32_t>(
        plateforme().LireProfilEntier(section, nom, defaut, etat.cheminConfig));
}

void Texte(const char *section, const char *nom, char *tampon, uint32_t taille)
{
    plateforme().LireProfilTexte(section, nom, "", tampon, taille, etat.cheminConfig);
}

// Tells the report, when there is one, which key failed, its text as it
// stands in the file and why it is refused; answers the status.
uint16_t Faute(Travail &t, uint16_t statut, const char *section, const char *nom,
               const char *raison)
{
    if (t.rapport == nullptr)
        return statut;
    bool absente = false;
    t.brut[0] = '\0';
    if (nom[0] != '\0') {
        plateforme().LireProfilTexte(section, nom, SENTINELLE, t.brut, sizeof t.brut,
                                     etat.cheminConfig);
        absente = std::strcmp(t.brut, SENTINELLE) == 0;
        if (absente)
            t.brut[0] = '\0';
    }
    t.rapport->Faute(FauteExamen{statut, section, nom, absente, t.brut,
                                 absente ? "the file has no such key" : raison});
    return statut;
}

// A number out of the loader's range: what it was read as, and the range.
uint16_t FauteEntier(Travail &t, uint16_t statut, const char *section, const char *nom,
                     int32_t valeur, int32_t minimum, int32_t maximum)
{
    std::snprintf(t.raison, sizeof t.raison, "read as %ld, outside %ld to %ld",
                  static_cast<long>(valeur), static_cast<long>(minimum),
                  static_cast<long>(maximum));
    return Faute(t, statut, section, nom, t.raison);
}

bool NomAcceptable(const char *nom)
{
    size_t longueur = std::strlen(nom);
    return longueur >= 1 && longueur <= LONGUEUR_NOM_MAX;
}

struct Lieu {
    uint8_t typeCanal;
    const char *indexCanal;
    uint8_t numPAD;
    uint8_t numLAD;
};

uint16_t LireAliases(Travail &t, const Lieu &lieu)
{
    const int32_t nbAlias = Entier(t.section, cle::NB_ALIAS, 0);
    if (nbAlias < 0 || nbAlias > COMPTE_MAX)
        return FauteEntier(t, CR_CONFIG_NOMBRE, t.section, cle::NB_ALIAS, nbAlias, 0, COMPTE_MAX);
    for (int32_t m = 1; m <= nbAlias; ++m) {
        std::snprintf(t.cle, sizeof t.cle, "%s%d", cle::NOM_ALIAS, static_cast<int>(m));
        Texte(t.section, t.cle, t.valeur, TAILLE_LECTURE_ALIAS);
        if (!NomAcceptable(t.valeur))
            return Faute(t, CR_CONFIG_NOM, t.section, t.cle, RAISON_NOM);
        uint16_t statut = CreerNom(lieu.typeCanal, lieu.indexCanal, lieu.numPAD, lieu.numLAD,
                                   t.valeur, static_cast<uint16_t>(m));
        if (statut != CR_OK)
            return statut;
    }
    return CR_OK;
}

uint16_t LireLAD(Travail &t, Lieu lieu)
{
    const int32_t numLAD = Entier(t.section, cle::LAD, 256);
    if (numLAD < 0 || numLAD > 255)
        return FauteEntier(t, CR_CONFIG_LAD, t.section, cle::LAD, numLAD, 0, 255);
    lieu.numLAD = static_cast<uint8_t>(numLAD);
    uint16_t statut = CreerLAD(lieu.typeCanal, lieu.indexCanal, lieu.numPAD, lieu.numLAD);
    if (statut != CR_OK)
        return statut;
    Texte(t.section, cle::NOM_LAD, t.valeur, TAILLE_LECTURE_NOM_LAD);
    if (!NomAcceptable(t.valeur))
        return Faute(t, CR_CONFIG_NOM, t.section, cle::NOM_LAD, RAISON_NOM);
    statut = CreerNom(lieu.typeCanal, lieu.indexCanal, lieu.numPAD, lieu.numLAD, t.valeur, 0);
    if (statut != CR_OK)
        return statut;
    return LireAliases(t, lieu);
}

uint16_t LirePAD(Travail &t, int i, int j, Lieu lieu)
{
    std::snprintf(t.section, sizeof t.section, "Canal%d.PAD%d", i, j);
    const int32_t numPAD = Entier(t.section, cle::PAD, 256);
    if (numPAD < 0 || numPAD > 255)
        return FauteEntier(t, CR_CONFIG_PAD, t.section, cle::PAD, numPAD, 0, 255);
    lieu.numPAD = static_cast<uint8_t>(numPAD);
    uint16_t statut = CreerPAD(lieu.typeCanal, lieu.indexCanal, lieu.numPAD);
    if (statut != CR_OK)
        return statut;
    const int32_t nbLAD = Entier(t.section, cle::NB_LAD, 256);
    if (nbLAD < 1 || nbLAD > COMPTE_MAX)
        return FauteEntier(t, CR_CONFIG_NOMBRE, t.section, cle::NB_LAD, nbLAD, 1, COMPTE_MAX);
    for (int k = 1; k <= nbLAD && statut == CR_OK; ++k) {
        std::snprintf(t.section, sizeof t.section, "Canal%d.PAD%d.LAD%d", i, j, k);
        statut = LireLAD(t, lieu);
    }
    return statut;
}

// Reads the channel section's keys into the work record.
uint16_t LireEnrCanalSection(Travail &t)
{
    std::memset(t.canal, 0, sizeof t.canal);
    const int32_t type = Entier(t.section, cle::TCANAL, 0);
    t.canal[EnrCanal::TYPE_CANAL] = static_cast<uint8_t>(type);
    char *index = reinterpret_cast<char *>(t.canal + EnrCanal::INDEX_CANAL);
    Texte(t.section, cle::INDEX, index, EnrCanal::TAILLE_INDEX_CANAL);
    Ecrire16(t.canal, EnrCanal::TYPE_CONNEXION,
             static_cast<uint16_t>(Entier(t.section, cle::TCONNEXION, 1)));
    const int32_t brut = Entier(t.section, cle::PROTOCOLE, 0xFFFF);
    const uint16_t protocole = static_cast<uint16_t>(brut);
    Ecrire16(t.canal, EnrCanal::PROTOCOLE, protocole);
    if (protocole == 0xFFFF)
        return Faute(t, CR_CONFIG_PROTOCOLE, t.section, cle::PROTOCOLE,
                     "read as 65535 on 16 bits, the value the library takes for no key");
    if (protocole > 99) {
        std::snprintf(t.raison, sizeof t.raison, "read as %u on 16 bits, outside 0 to 99",
                      static_cast<unsigned>(protocole));
        return Faute(t, CR_PROTOCOLE_INVALIDE, t.section, cle::PROTOCOLE, t.raison);
    }
    if (t.canal[EnrCanal::TYPE_CANAL] == 0)
        return Faute(t, CR_CONFIG_CANAL, t.section, cle::TCANAL,
                     "read as 0 on 8 bits; a channel type is 1 to 255");
    if (index[0] == '\0')
        return Faute(t, CR_CONFIG_CANAL, t.section, cle::INDEX, "an index must not be empty");
    return CR_OK;
}

uint16_t LireCanal(Travail &t, int i)
{
    std::snprintf(t.section, sizeof t.section, "Canal%d", i);
    uint16_t statut = LireEnrCanalSection(t);
    if (statut != CR_OK)
        return statut;
    if (CreerCanal(t.canal) != CR_OK)
        return Faute(t, CR_CONFIG_NOMBRE, t.section, "", "no memory for the channel");
    // The index text is copied: the work record's section buffer is reused.
    char index[EnrCanal::TAILLE_INDEX_CANAL];
    std::memcpy(index, t.canal + EnrCanal::INDEX_CANAL, sizeof index);
    const Lieu lieu{t.canal[EnrCanal::TYPE_CANAL], index, 0, 0};
    const int32_t nbPAD = Entier(t.section, cle::NB_PAD, 256);
    if (nbPAD < 1 || nbPAD > COMPTE_MAX)
        return FauteEntier(t, CR_CONFIG_NOMBRE, t.section, cle::NB_PAD, nbPAD, 1, COMPTE_MAX);
    for (int j = 1; j <= nbPAD && statut == CR_OK; ++j)
        statut = LirePAD(t, i, j, lieu);
    // The creators' own codes: out of memory, or no channel for the parent.
    if (statut == CR_ECHEC)
        return Faute(t, CR_CONFIG_NOMBRE, t.section, "", "no memory for its PADs, LADs and names");
    if (statut == CR_RESSOURCES)
        return Faute(t, CR_CONFIG_CANAL, t.section, "", "no channel to hang its PADs on");
    return statut;
}

}  // namespace

uint16_t ChargerConfiguration(RapportExamen *rapport)
{
    if (etat.racineCanaux != nullptr)
        return CR_ECHEC;
    Tampon memoire(sizeof(Travail));
    if (!memoire)
        return CR_RESSOURCES;
    Travail &t = *reinterpret_cast<Travail *>(memoire.octets());
    t.rapport = rapport;
    const int32_t nbCanaux = Entier(cle::CONFIG, cle::NB_CANAUX, 1000);
    if (nbCanaux == 1000)
        return Faute(t, CR_CONFIG_NBCANAUX, cle::CONFIG, cle::NB_CANAUX,
                     "read as 1000, the value the library takes for no key");
    if (nbCanaux < 1 || nbCanaux > COMPTE_MAX)
        return FauteEntier(t, CR_CONFIG_NOMBRE, cle::CONFIG, cle::NB_CANAUX, nbCanaux, 1,
                           COMPTE_MAX);
    uint16_t statut = CR_OK;
    for (int i = 1; i <= nbCanaux && statut == CR_OK; ++i)
        statut = LireCanal(t, i);
    return statut;
}

}  // namespace mirdo
