// The warnings of an examination. The file is taken apart line by line as
// the profile functions take it (trimmed names compared without regard to
// case, the first of a repeated section or key is the one read); what the
// library reads is config/cles.h and the counts as the loader reads them.
//
// Map: the file in memory and its lines; the sections' counts; the checks of
// one key; the LAD names through the library's own search; the pass itself.
#include "config/avertissements.h"

#include <cstdio>
#include <cstring>

#include "config/cles.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/tampon.h"
#include "mirdo_statuts.h"
#include "platform/platform.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/operations.h"

namespace mirdo {

namespace {

constexpr uint32_t TAILLE_FICHIER_MAX = 1u << 20;  // a larger file gets no warnings
constexpr uint32_t TAILLE_TEXTE = 256;
constexpr uint32_t TAILLE_MESSAGE = 512;

struct Fichier {
    const char *octets;
    uint32_t taille;
};

// One header or key line, taken apart.
struct Ligne {
    uint32_t numero;
    bool entete;
    char nom[TAILLE_TEXTE];     // the section's or the key's name, trimmed
    char valeur[TAILLE_TEXTE];  // the key's value, trimmed
};

struct Travail {
    RapportExamen *rapport;
    Fichier fichier;
    Ligne ligne;            // the line of the pass
    char section[TAILLE_TEXTE];
    NomSection nomSection;
    bool sectionLue;        // the library reads the keys of the current section
    Ligne recherche;        // the line of a search through the file
    char message[TAILLE_MESSAGE];
    char autre[TAILLE_TEXTE];
    char nom[TAILLE_TEXTE];
};

bool Blanc(char c)
{
    return c == ' ' || c == '\t';
}

char Minuscule(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MemeNom(const char *a, const char *b)
{
    for (; *a != '\0' && Minuscule(*a) == Minuscule(*b); ++a, ++b) {
    }
    return *a == '\0' && *b == '\0';
}

// [debut, fin) trimmed, up to a NUL, into `destination`, cut to fit.
void Morceau(char *destination, const char *debut, const char *fin)
{
    while (debut < fin && Blanc(*debut))
        ++debut;
    while (fin > debut && Blanc(fin[-1]))
        --fin;
    size_t n = 0;
    while (debut + n < fin && debut[n] != '\0' && n < TAILLE_TEXTE - 1)
        ++n;
    std::memcpy(destination, debut, n);
    destination[n] = '\0';
}

// Takes [debut, fin) apart into `l`; false for a line that is neither a
// header nor a key (empty, or a comment).
bool Decouper(const char *debut, const char *fin, Ligne &l)
{
    while (debut < fin && Blanc(*debut))
        ++debut;
    while (fin > debut && (Blanc(fin[-1]) || fin[-1] == '\r'))
        --fin;
    if (debut == fin || *debut == ';' || *debut == '#')
        return false;
    const char *crochet = fin;
    while (crochet > debut && crochet[-1] != ']')
        --crochet;
    l.entete = *debut == '[' && crochet > debut + 1;
    if (l.entete) {
        Morceau(l.nom, debut + 1, crochet - 1);
        l.valeur[0] = '\0';
        return true;
    }
    const char *egal = static_cast<const char *>(std::memchr(debut, '=', fin - debut));
    Morceau(l.nom, debut, egal != nullptr ? egal : fin);
    Morceau(l.valeur, egal != nullptr ? egal + 1 : fin, fin);
    return true;
}

// Calls visiter(l) for each header and key line in file order, until it
// answers false.
template <typename F>
void Parcourir(const Fichier &f, Ligne &l, F &&visiter)
{
    const char *p = f.octets;
    const char *const fin = f.octets + f.taille;
    for (uint32_t numero = 1; p < fin; ++numero) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\n', fin - p));
        if (eol == nullptr)
            eol = fin;
        l.numero = numero;
        if (Decouper(p, eol, l) && !visiter(l))
            return;
        p = eol + 1;
    }
}

// The line of the first header `section`; 0 when none.
uint32_t LigneSection(Travail &t, const char *section)
{
    uint32_t trouvee = 0;
    Parcourir(t.fichier, t.recherche, [&](const Ligne &l) {
        if (l.entete && MemeNom(l.nom, section))
            trouvee = l.numero;
        return trouvee == 0;
    });
    return trouvee;
}

// The line of `cle` in the first section `section`, the one the library
// reads; 0 when none.
uint32_t LigneCle(Travail &t, const char *section, const char *cle)
{
    uint32_t trouvee = 0;
    bool dedans = false, vue = false;
    Parcourir(t.fichier, t.recherche, [&](const Ligne &l) {
        if (l.entete) {
            if (vue && dedans)
                return false;
            dedans = MemeNom(l.nom, section) && !vue;
            vue = vue || dedans;
        } else if (dedans && MemeNom(l.nom, cle)) {
            trouvee = l.numero;
        }
        return trouvee == 0;
    });
    return trouvee;
}

void Avertir(Travail &t, GenreAvertissement genre, uint32_t ligne, const char *section,
             const char *cle, const char *texte)
{
    t.rapport->Avertissement(AvertissementExamen{genre, ligne, section, cle, texte, t.message});
}

// --- the counts, as the loader reads them ---

// A count's value, or -1 when the loader refuses it (its fault says so). A
// missing NbAlias is 0 for the loader; the other counts are then refused.
int32_t Compte(const char *section, const char *cle, int32_t minimum)
{
    const int32_t defaut = minimum == 0 ? 0 : -1;
    const int32_t n = static_cast<int32_t>(
        plateforme().LireProfilEntier(section, cle, defaut, etat.cheminConfig));
    return n >= minimum && n <= COMPTE_MAX ? n : -1;
}

// False, with the sentence in t.message, for a channel, PAD or LAD section
// beyond its count.
bool DansLesComptes(Travail &t, const NomSection &n)
{
    char parent[48];
    const int32_t nbCanaux = Compte(cle::CONFIG, cle::NB_CANAUX, 1);
    if (nbCanaux >= 0 && n.canal > nbCanaux) {
        std::snprintf(t.message, sizeof t.message,
                      "beyond NbCanaux=%d of [CONFIG]: the loader never reads it",
                      static_cast<int>(nbCanaux));
        return false;
    }
    if (n.genre == GenreSection::Canal)
        return true;
    std::snprintf(parent, sizeof parent, "Canal%d", static_cast<int>(n.canal));
    const int32_t nbPAD = Compte(parent, cle::NB_PAD, 1);
    if (nbPAD >= 0 && n.pad > nbPAD) {
        std::snprintf(t.message, sizeof t.message,
                      "beyond NbPAD=%d of [%s]: the loader never reads it",
                      static_cast<int>(nbPAD), parent);
        return false;
    }
    if (n.genre == GenreSection::PAD)
        return true;
    std::snprintf(parent, sizeof parent, "Canal%d.PAD%d", static_cast<int>(n.canal),
                  static_cast<int>(n.pad));
    const int32_t nbLAD = Compte(parent, cle::NB_LAD, 1);
    if (nbLAD >= 0 && n.lad > nbLAD) {
        std::snprintf(t.message, sizeof t.message,
                      "beyond NbLAD=%d of [%s]: the loader never reads it",
                      static_cast<int>(nbLAD), parent);
        return false;
    }
    return true;
}

// --- one key ---

// A decimal text beyond 32 bits: the profile functions wrap it.
bool Depasse32Bits(const char *texte)
{
    if (*texte == '+' || *texte == '-')
        ++texte;
    uint64_t valeur = 0;
    for (; *texte >= '0' && *texte <= '9'; ++texte) {
        valeur = valeur * 10 + static_cast<uint64_t>(*texte - '0');
        if (valeur > 0xFFFFFFFFull)
            return true;
    }
    return false;
}

void VerifierNombre(Travail &t, const Ligne &l, uint8_t bits)
{
    const uint32_t lu = plateforme().LireProfilEntier(t.section, l.nom, 0, etat.cheminConfig);
    const uint32_t garde = bits >= 32 ? lu : lu & ((1u << bits) - 1u);
    const bool enDehors = Depasse32Bits(l.valeur);
    if (!enDehors && garde == lu)
        return;
    if (garde == lu)
        std::snprintf(t.message, sizeof t.message, "does not fit 32 bits: read as %ld",
                      static_cast<long>(static_cast<int32_t>(lu)));
    else
        std::snprintf(t.message, sizeof t.message, "read as %lu, kept on %u bits as %lu",
                      static_cast<unsigned long>(lu), static_cast<unsigned>(bits),
                      static_cast<unsigned long>(garde));
    Avertir(t, GenreAvertissement::ValeurRepliee, l.numero, t.section, l.nom, l.valeur);
}

void VerifierCle(Travail &t, const Ligne &l)
{
    uint8_t bits = 0;
    int32_t alias = 0;
    if (!CleLue(t.nomSection.genre, l.nom, &bits, &alias)) {
        const char *voisine = CleVoisine(t.nomSection.genre, l.nom);
        std::snprintf(t.message, sizeof t.message, "the library never reads this key%s%s%s",
                      voisine != nullptr ? " (" : "", voisine != nullptr ? voisine : "",
                      voisine != nullptr ? "?)" : "");
        Avertir(t, GenreAvertissement::CleInconnue, l.numero, t.section, l.nom, l.valeur);
        return;
    }
    const uint32_t premiere = LigneCle(t, t.section, l.nom);
    if (premiere != l.numero) {
        std::snprintf(t.message, sizeof t.message, "repeated: the library reads line %lu",
                      static_cast<unsigned long>(premiere));
        Avertir(t, GenreAvertissement::CleEnDouble, l.numero, t.section, l.nom, l.valeur);
        return;
    }
    const int32_t nbAlias = alias > 0 ? Compte(t.section, cle::NB_ALIAS, 0) : -1;
    if (nbAlias >= 0 && alias > nbAlias) {
        std::snprintf(t.message, sizeof t.message, "beyond NbAlias=%d: never read",
                      static_cast<int>(nbAlias));
        Avertir(t, GenreAvertissement::CleHorsCompte, l.numero, t.section, l.nom, l.valeur);
        return;
    }
    if (bits != 0)
        VerifierNombre(t, l, bits);
}

// --- a section header ---

void EntrerSection(Travail &t, const Ligne &l)
{
    std::memcpy(t.section, l.nom, sizeof t.section);
    t.nomSection = AnalyserSection(l.nom);
    t.sectionLue = false;
    if (SectionDuPilote(t.nomSection.genre))
        return;
    const uint32_t premiere = LigneSection(t, l.nom);
    if (premiere != l.numero) {
        std::snprintf(t.message, sizeof t.message,
                      "repeated: only the section of line %lu is read",
                      static_cast<unsigned long>(premiere));
        Avertir(t, GenreAvertissement::SectionEnDouble, l.numero, l.nom, "", "");
        return;
    }
    if (t.nomSection.genre == GenreSection::CanalMalNomme) {
        std::snprintf(t.message, sizeof t.message,
                      "not a name the loader reads (it reads Canal1, Canal1.PAD1, "
                      "Canal1.PAD1.LAD1...)");
        Avertir(t, GenreAvertissement::SectionInconnue, l.numero, l.nom, "", "");
        return;
    }
    const bool canal = t.nomSection.genre == GenreSection::Canal ||
                       t.nomSection.genre == GenreSection::PAD ||
                       t.nomSection.genre == GenreSection::LAD;
    if (canal && !DansLesComptes(t, t.nomSection)) {
        Avertir(t, GenreAvertissement::SectionHorsCompte, l.numero, l.nom, "", "");
        return;
    }
    t.sectionLue = true;
}

// --- LAD names, through the library's search ---

// What names a LAD: its channel's type and index, its PAD's and its own number.
struct IdentiteLAD {
    uint8_t type;
    char index[EnrCanal::TAILLE_INDEX_CANAL];
    uint8_t pad;
    uint8_t lad;
};

bool MemeLAD(const IdentiteLAD &a, const IdentiteLAD &b)
{
    return a.type == b.type && a.pad == b.pad && a.lad == b.lad &&
           std::strcmp(a.index, b.index) == 0;
}

// The LAD the library's search finds for `nom`; false when none.
bool LADCherche(const char *nom, IdentiteLAD &id)
{
    AttendreLibre();
    const bool trouve = ChercherLecteur(nom) == CR_OK;
    if (trouve) {
        LireTypeCanal(&id.type);
        LireIndexCanal(id.index);
        LireNumPAD(&id.pad);
        LireNumLAD(&id.lad);
    }
    SortirAPI();
    return trouve;
}

// Calls f(section, identity) for each LAD section the loader reads, in its order.
template <typename F>
void PourChaqueLAD(F &&f)
{
    char canal[48], pad[48], lad[48];
    Plateforme &p = plateforme();
    const int32_t nbCanaux = Compte(cle::CONFIG, cle::NB_CANAUX, 1);
    for (int32_t i = 1; i <= nbCanaux; ++i) {
        std::snprintf(canal, sizeof canal, "Canal%d", static_cast<int>(i));
        IdentiteLAD id{};
        id.type = static_cast<uint8_t>(p.LireProfilEntier(canal, cle::TCANAL, 0, etat.cheminConfig));
        p.LireProfilTexte(canal, cle::INDEX, "", id.index, sizeof id.index, etat.cheminConfig);
        const int32_t nbPAD = Compte(canal, cle::NB_PAD, 1);
        for (int32_t j = 1; j <= nbPAD; ++j) {
            std::snprintf(pad, sizeof pad, "Canal%d.PAD%d", static_cast<int>(i), static_cast<int>(j));
            id.pad = static_cast<uint8_t>(p.LireProfilEntier(pad, cle::PAD, 0, etat.cheminConfig));
            const int32_t nbLAD = Compte(pad, cle::NB_LAD, 1);
            for (int32_t k = 1; k <= nbLAD; ++k) {
                std::snprintf(lad, sizeof lad, "Canal%d.PAD%d.LAD%d", static_cast<int>(i),
                              static_cast<int>(j), static_cast<int>(k));
                id.lad = static_cast<uint8_t>(p.LireProfilEntier(lad, cle::LAD, 0, etat.cheminConfig));
                if (!f(static_cast<const char *>(lad), static_cast<const IdentiteLAD &>(id)))
                    return;
            }
        }
    }
}

// Calls f(key) for the name keys of a LAD section: NomLAD, then its aliases.
template <typename F>
void PourChaqueNom(const char *section, char *tampon, size_t taille, F &&f)
{
    f(cle::NOM_LAD);
    const int32_t nbAlias = Compte(section, cle::NB_ALIAS, 0);
    for (int32_t m = 1; m <= nbAlias; ++m) {
        std::snprintf(tampon, taille, "%s%d", cle::NOM_ALIAS, static_cast<int>(m));
        f(static_cast<const char *>(tampon));
    }
}

// The first LAD section of identity `id` that holds the name t.nom, into
// t.autre; empty when none.
void SectionDuNom(Travail &t, const IdentiteLAD &id)
{
    t.autre[0] = '\0';
    char nomCle[32];
    PourChaqueLAD([&](const char *section, const IdentiteLAD &autre) {
        if (!MemeLAD(autre, id))
            return true;
        PourChaqueNom(section, nomCle, sizeof nomCle, [&](const char *nom) {
            char valeur[TAILLE_TEXTE];
            plateforme().LireProfilTexte(section, nom, "", valeur, sizeof valeur, etat.cheminConfig);
            if (t.autre[0] == '\0' && std::strcmp(valeur, t.nom) == 0)
                std::snprintf(t.autre, sizeof t.autre, "[%s] %s", section, nom);
        });
        return t.autre[0] == '\0';
    });
}

void VerifierNoms(Travail &t)
{
    char nomCle[32];
    PourChaqueLAD([&](const char *section, const IdentiteLAD &id) {
        PourChaqueNom(section, nomCle, sizeof nomCle, [&](const char *nom) {
            plateforme().LireProfilTexte(section, nom, "", t.nom, sizeof t.nom, etat.cheminConfig);
            IdentiteLAD trouve{};
            if (!LADCherche(t.nom, trouve) || MemeLAD(trouve, id))
                return;
            SectionDuNom(t, trouve);
            std::snprintf(t.message, sizeof t.message,
                          "the library's search finds %s first: this LAD can never be reached "
                          "by that name",
                          t.autre[0] != '\0' ? t.autre : "another LAD of that name");
            Avertir(t, GenreAvertissement::NomInaccessible, LigneCle(t, section, nom), section,
                    nom, t.nom);
        });
        return true;
    });
}

// The length of an open file; -1 when it cannot be had or is too large.
long Longueur(std::FILE *f)
{
    long longueur = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        longueur = std::ftell(f);
    const bool bon = longueur >= 0 && static_cast<unsigned long>(longueur) <= TAILLE_FICHIER_MAX &&
                     std::fseek(f, 0, SEEK_SET) == 0;
    return bon ? longueur : -1;
}

void Passer(Travail &t, bool charge)
{
    t.section[0] = '\0';
    t.sectionLue = false;
    Parcourir(t.fichier, t.ligne, [&](const Ligne &l) {
        if (l.entete)
            EntrerSection(t, l);
        else if (t.sectionLue)
            VerifierCle(t, l);
        return true;
    });
    if (charge)
        VerifierNoms(t);
}

}  // namespace

void SignalerAvertissements(RapportExamen &rapport, bool charge)
{
    std::FILE *f = std::fopen(etat.cheminConfig, "rb");
    if (f == nullptr)
        return;
    const long longueur = Longueur(f);
    Tampon contenu(longueur >= 0 ? static_cast<size_t>(longueur) + 1 : 1);
    const size_t taille = longueur >= 0 ? static_cast<size_t>(longueur) : 0;
    const bool lu = longueur >= 0 && contenu && std::fread(contenu.octets(), 1, taille, f) == taille;
    std::fclose(f);
    Tampon memoire(sizeof(Travail));
    if (!lu || !memoire)
        return;
    Travail &t = *reinterpret_cast<Travail *>(memoire.octets());
    t.rapport = &rapport;
    t.fichier = Fichier{contenu.texte(), static_cast<uint32_t>(taille)};
    Passer(t, charge);
}

}  // namespace mirdo
