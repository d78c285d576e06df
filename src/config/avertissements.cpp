// The warnings of an examination: one pass over the file's lines as the
// checker reads them (config/lignes_ini.h: the lexer every reader of
// mirdo.ini shares, and the first line of each name), each line compared
// with what the library reads: config/cles.h, and the counts and values as
// the loader reads them, through the platform's profile functions.
//
// Map: the report; the counts; the values of one key; one key; a section
// header; the LAD names through the library's own search; the pass.
#include "config/avertissements.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "config/cles.h"
#include "config/lignes_ini.h"
#include "frame/etat.h"
#include "frame/marque.h"
#include "frame/tampon.h"
#include "mirdo_statuts.h"
#include "platform/lexique_ini.h"
#include "platform/platform.h"
#include "store/accesseurs.h"
#include "store/enregistrements.h"
#include "store/operations.h"

namespace mirdo {

namespace {

constexpr uint32_t TAILLE_TEXTE = 256;
constexpr uint32_t TAILLE_MESSAGE = 512;
// Start-up reads the characteristics into 255 characters and keeps 30.
constexpr uint32_t TAILLE_CARACTERISTIQUES_LUES = 255;

struct Travail {
    RapportExamen *rapport;
    const LignesIni *lignes;
    char section[TAILLE_TEXTE];  // the section of the pass, as a text
    NomSection nomSection;
    bool sectionLue;                        // the library reads the keys of the current section
    char cle[TAILLE_TEXTE];                 // the key of the line, as a text
    char valeur[TAILLE_TEXTE];              // its value as the file holds it
    char lu[TAILLE_CARACTERISTIQUES_LUES];  // its value as the library reads it
    char message[TAILLE_MESSAGE];
    char autre[TAILLE_TEXTE];
    char nom[TAILLE_TEXTE];
};

// A name or value of the file as a text for the report, cut to fit.
void EnTexte(char (&destination)[TAILLE_TEXTE], std::string_view source)
{
    const size_t n = source.size() < TAILLE_TEXTE - 1 ? source.size() : TAILLE_TEXTE - 1;
    if (n > 0)  // an empty view may have no data at all
        std::memcpy(destination, source.data(), n);
    destination[n] = '\0';
}

void Avertir(Travail &t, GenreAvertissement genre, uint32_t ligne, const char *section,
             const char *cle, const char *texte)
{
    t.rapport->Avertissement(AvertissementExamen{genre, ligne, section, cle, texte, t.message});
}

void AvertirCle(Travail &t, GenreAvertissement genre, const LigneLue &l)
{
    Avertir(t, genre, l.ligne.numero, t.section, t.cle, t.valeur);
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
                      "beyond NbPAD=%d of [%s]: the loader never reads it", static_cast<int>(nbPAD),
                      parent);
        return false;
    }
    if (n.genre == GenreSection::PAD)
        return true;
    std::snprintf(parent, sizeof parent, "Canal%d.PAD%d", static_cast<int>(n.canal),
                  static_cast<int>(n.pad));
    const int32_t nbLAD = Compte(parent, cle::NB_LAD, 1);
    if (nbLAD >= 0 && n.lad > nbLAD) {
        std::snprintf(t.message, sizeof t.message,
                      "beyond NbLAD=%d of [%s]: the loader never reads it", static_cast<int>(nbLAD),
                      parent);
        return false;
    }
    return true;
}

// --- the values of one key ---

// The library reads the whole text after '=' as the value: a ';' there
// starts no comment. Answers whether it warned.
bool VerifierPointVirgule(Travail &t, const LigneLue &l)
{
    if (l.ligne.valeur.find(';') == std::string_view::npos)
        return false;
    std::snprintf(t.message, sizeof t.message,
                  "';' starts no comment: it and what follows are part of the value");
    AvertirCle(t, GenreAvertissement::PointVirgule, l);
    return true;
}

// A prefix in capitals (0X10) reads as the number 0 followed by text.
const char *ConseilPrefixe(const char *texte)
{
    while (*texte == ' ' || *texte == '+' || *texte == '-')
        ++texte;
    const bool capitale =
        texte[0] == '0' && (texte[1] == 'X' || texte[1] == 'O' || texte[1] == 'B');
    return capitale ? " (a base prefix is 0x, 0o or 0b, in lower case)" : "";
}

// A number key as GetPrivateProfileIntA reads it: the text it reads (the
// value's first 29 characters, through the platform's own function), its
// value, and where the lexer's reading of that text stops.
struct NombreLu {
    char texte[ini::TAILLE_ENTIER];
    uint32_t valeur;
    long signe;  // the value as the library compares it, signed
    ini::Nombre lecture;
    bool coupe;  // the number runs on past the 29 characters
};

// False for a key without text: its default, which the loader judges.
bool LireNombreCle(Travail &t, NombreLu &n)
{
    Plateforme &p = plateforme();
    if (p.LireProfilTexte(t.section, t.cle, "", n.texte, sizeof n.texte, etat.cheminConfig) == 0)
        return false;
    n.valeur = p.LireProfilEntier(t.section, t.cle, 0, etat.cheminConfig);
    n.signe = static_cast<long>(static_cast<int32_t>(n.valeur));
    n.lecture = ini::LireNombre(n.texte);
    p.LireProfilTexte(t.section, t.cle, "", t.lu, sizeof t.lu, etat.cheminConfig);
    n.coupe = n.lecture.fin == std::strlen(n.texte) && ini::LireNombre(t.lu).fin > n.lecture.fin;
    return true;
}

// Beyond 32 bits, or beyond the field that keeps it: the sentence in t.message.
bool Replie(Travail &t, const NombreLu &n, uint8_t bits)
{
    const uint32_t garde = bits >= 32 ? n.valeur : n.valeur & ((1u << bits) - 1u);
    if (garde != n.valeur)
        std::snprintf(t.message, sizeof t.message, "read as %lu, kept on %u bits as %lu",
                      static_cast<unsigned long>(n.valeur), static_cast<unsigned>(bits),
                      static_cast<unsigned long>(garde));
    else if (n.lecture.depasse)
        std::snprintf(t.message, sizeof t.message, "does not fit 32 bits: read as %ld", n.signe);
    return garde != n.valeur || n.lecture.depasse;
}

// No digit, or text after the number: the sentence in t.message.
bool MalLu(Travail &t, const NombreLu &n)
{
    const char *reste = n.texte + n.lecture.fin;
    if (n.lecture.chiffres && *reste == '\0')
        return false;
    if (!n.lecture.chiffres)
        std::snprintf(t.message, sizeof t.message, "not a number: read as %ld%s", n.signe,
                      ConseilPrefixe(n.texte));
    else
        std::snprintf(t.message, sizeof t.message,
                      "read as %ld: \"%s\" after the number is never read%s", n.signe, reste,
                      ConseilPrefixe(n.texte));
    return true;
}

// Cut, wrapped, or not all a number: one warning at most, the cause first;
// beside a ';' warning, which says why, the misreading is not repeated.
void VerifierNombre(Travail &t, const LigneLue &l, uint8_t bits, bool pointVirgule)
{
    NombreLu n;
    if (!LireNombreCle(t, n))
        return;
    if (n.coupe) {
        std::snprintf(t.message, sizeof t.message,
                      "only its first %u characters are read: read as %ld",
                      static_cast<unsigned>(ini::TAILLE_ENTIER - 1), n.signe);
        AvertirCle(t, GenreAvertissement::ValeurCoupee, l);
    } else if (Replie(t, n, bits)) {
        AvertirCle(t, GenreAvertissement::ValeurRepliee, l);
    } else if (!pointVirgule && MalLu(t, n)) {
        AvertirCle(t, GenreAvertissement::NombreMalLu, l);
    }
}

bool Blanc(char c)
{
    return c == ' ' || c == '\t';
}

// The characteristics as start-up keeps them, their first 30 characters:
// a word the cut falls in, or the words it drops, change what they say.
// What the text means is its driver's to judge: that examination belongs
// with the drivers' own (drivers/canaux.cpp, ExaminerCanaux), above this
// layer; here, only what the library itself does to the text.
void VerifierCaracteristiques(Travail &t, const LigneLue &l)
{
    char *texte = t.lu;
    plateforme().LireProfilTexte(t.section, cle::CARACTERISTIQUES, "?", texte,
                                 TAILLE_CARACTERISTIQUES_LUES, etat.cheminConfig);
    constexpr size_t GARDES = EnrCanal::TAILLE_CARACTERISTIQUES;
    if (texte[0] == '?' || std::strlen(texte) <= GARDES)
        return;
    if (!Blanc(texte[GARDES - 1]) && !Blanc(texte[GARDES])) {
        size_t debut = GARDES - 1, fin = GARDES;
        while (debut > 0 && !Blanc(texte[debut - 1]))
            --debut;
        while (texte[fin] != '\0' && !Blanc(texte[fin]))
            ++fin;
        std::snprintf(t.message, sizeof t.message,
                      "cut to %u characters: \"%.*s\" is read as \"%.*s\"",
                      static_cast<unsigned>(GARDES), static_cast<int>(fin - debut), texte + debut,
                      static_cast<int>(GARDES - debut), texte + debut);
    } else {
        size_t debut = GARDES;
        while (Blanc(texte[debut]))
            ++debut;
        std::snprintf(t.message, sizeof t.message, "cut to %u characters: \"%s\" is never read",
                      static_cast<unsigned>(GARDES), texte + debut);
    }
    AvertirCle(t, GenreAvertissement::ValeurCoupee, l);
}

// --- one key ---

// A line whose name starts with ';' or '#' is a note to the file's reader.
// The library reads it as a key it never asks for (there is no comment
// syntax), which changes nothing: it is passed over.
bool Note(std::string_view nom)
{
    return !nom.empty() && (nom.front() == ';' || nom.front() == '#');
}

void VerifierCle(Travail &t, const LigneLue &l)
{
    if (Note(l.ligne.nom))
        return;
    EnTexte(t.cle, l.ligne.nom);
    EnTexte(t.valeur, l.ligne.valeur);
    uint8_t bits = 0;
    int32_t alias = 0;
    if (!CleLue(t.nomSection.genre, t.cle, &bits, &alias)) {
        const char *voisine = CleVoisine(t.nomSection.genre, t.cle);
        std::snprintf(t.message, sizeof t.message, "the library never reads this key%s%s%s",
                      voisine != nullptr ? " (" : "", voisine != nullptr ? voisine : "",
                      voisine != nullptr ? "?)" : "");
        AvertirCle(t, GenreAvertissement::CleInconnue, l);
        return;
    }
    if (l.premiere != l.ligne.numero) {
        std::snprintf(t.message, sizeof t.message, "repeated: the library reads line %lu",
                      static_cast<unsigned long>(l.premiere));
        AvertirCle(t, GenreAvertissement::CleEnDouble, l);
        return;
    }
    const int32_t nbAlias = alias > 0 ? Compte(t.section, cle::NB_ALIAS, 0) : -1;
    if (nbAlias >= 0 && alias > nbAlias) {
        std::snprintf(t.message, sizeof t.message, "beyond NbAlias=%d: never read",
                      static_cast<int>(nbAlias));
        AvertirCle(t, GenreAvertissement::CleHorsCompte, l);
        return;
    }
    const bool pointVirgule = VerifierPointVirgule(t, l);
    if (bits != 0)
        VerifierNombre(t, l, bits, pointVirgule);
    else if (t.nomSection.genre == GenreSection::Canal &&
             ini::MemeNom(t.cle, cle::CARACTERISTIQUES))
        VerifierCaracteristiques(t, l);
}

// --- a section header ---

void EntrerSection(Travail &t, const LigneLue &l)
{
    EnTexte(t.section, l.ligne.nom);
    t.nomSection = AnalyserSection(t.section);
    t.sectionLue = false;
    if (SectionDuPilote(t.nomSection.genre))
        return;
    if (l.premiere != l.ligne.numero) {
        std::snprintf(t.message, sizeof t.message, "repeated: only the section of line %lu is read",
                      static_cast<unsigned long>(l.premiere));
        Avertir(t, GenreAvertissement::SectionEnDouble, l.ligne.numero, t.section, "", "");
        return;
    }
    if (t.nomSection.genre == GenreSection::CanalMalNomme) {
        std::snprintf(t.message, sizeof t.message,
                      "not a name the loader reads (it reads Canal1, Canal1.PAD1, "
                      "Canal1.PAD1.LAD1...)");
        Avertir(t, GenreAvertissement::SectionInconnue, l.ligne.numero, t.section, "", "");
        return;
    }
    const bool canal = t.nomSection.genre == GenreSection::Canal ||
                       t.nomSection.genre == GenreSection::PAD ||
                       t.nomSection.genre == GenreSection::LAD;
    if (canal && !DansLesComptes(t, t.nomSection)) {
        Avertir(t, GenreAvertissement::SectionHorsCompte, l.ligne.numero, t.section, "", "");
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
        id.type =
            static_cast<uint8_t>(p.LireProfilEntier(canal, cle::TCANAL, 0, etat.cheminConfig));
        p.LireProfilTexte(canal, cle::INDEX, "", id.index, sizeof id.index, etat.cheminConfig);
        const int32_t nbPAD = Compte(canal, cle::NB_PAD, 1);
        for (int32_t j = 1; j <= nbPAD; ++j) {
            std::snprintf(pad, sizeof pad, "Canal%d.PAD%d", static_cast<int>(i),
                          static_cast<int>(j));
            id.pad = static_cast<uint8_t>(p.LireProfilEntier(pad, cle::PAD, 0, etat.cheminConfig));
            const int32_t nbLAD = Compte(pad, cle::NB_LAD, 1);
            for (int32_t k = 1; k <= nbLAD; ++k) {
                std::snprintf(lad, sizeof lad, "Canal%d.PAD%d.LAD%d", static_cast<int>(i),
                              static_cast<int>(j), static_cast<int>(k));
                id.lad =
                    static_cast<uint8_t>(p.LireProfilEntier(lad, cle::LAD, 0, etat.cheminConfig));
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
            plateforme().LireProfilTexte(section, nom, "", valeur, sizeof valeur,
                                         etat.cheminConfig);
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
            Avertir(t, GenreAvertissement::NomInaccessible, t.lignes->LigneCle(section, nom),
                    section, nom, t.nom);
        });
        return true;
    });
}

// --- the pass ---

void Passer(Travail &t, LignesIni &lignes, bool charge)
{
    t.section[0] = '\0';
    t.sectionLue = false;
    for (LigneLue l; lignes.Suivante(l);) {
        if (l.ligne.genre == ini::GenreLigne::EnTete)
            EntrerSection(t, l);
        else if (t.sectionLue)
            VerifierCle(t, l);
    }
    if (charge)
        VerifierNoms(t);
}

// The file could not be looked through: said, so that a file is never
// called clean unexamined.
void SignalerNonExamine(RapportExamen &rapport, const char *raison)
{
    char message[TAILLE_MESSAGE];
    std::snprintf(message, sizeof message, "the warnings were not looked for: %s", raison);
    rapport.Avertissement(
        AvertissementExamen{GenreAvertissement::NonExamine, 0, "", "", "", message});
}

}  // namespace

void SignalerAvertissements(RapportExamen &rapport, bool charge)
{
    LignesIni lignes;
    Tampon memoire(sizeof(Travail));
    const char *raison = memoire ? lignes.Lire(etat.cheminConfig) : "its memory cannot be had";
    if (raison != nullptr) {
        SignalerNonExamine(rapport, raison);
        return;
    }
    Travail &t = *new (memoire.octets()) Travail{};
    t.rapport = &rapport;
    t.lignes = &lignes;
    Passer(t, lignes, charge);
}

}  // namespace mirdo
