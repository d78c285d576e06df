// mirdo check's warnings: files the library accepts but that will not do
// what they seem to say, each warning with its line, section and key; the
// three exit statuses; the report as JSON; an output that cannot be written.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "commandes_essai.h"

namespace mirdo::essais {
namespace {

using outils::SORTIE_AVERTISSEMENTS;
using outils::SORTIE_ECHEC;
using outils::SORTIE_SUCCES;

// One channel, one PAD, one LAD with one alias, the simulated driver: a file
// ready to install. Line numbers in the cases below count from here.
std::string Base(const std::string &nomLib)
{
    return "[CONFIG]\n"                    // 1
           "NbCanaux=1\n"                  // 2
           "[Canal1]\n"                    // 3
           "Tcanal=1\n"                    // 4
           "Index=1\n"                     // 5
           "Protocole=1\n"                 // 6
           "NbPAD=1\n"                     // 7
           "Caracteristiques=MODE=ECHO\n"  // 8
           "[Canal1.PAD1]\n"               // 9
           "PAD=0\n"                       // 10
           "NbLAD=1\n"                     // 11
           "[Canal1.PAD1.LAD1]\n"          // 12
           "LAD=3\n"                       // 13
           "NomLAD=PRINC\n"                // 14
           "NbAlias=1\n"                   // 15
           "NomAlias1=AUX1\n"              // 16
           "[Protocole1]\n"                // 17
           "NomLib=" +
           nomLib + "\n";  // 18
}

struct CasAvertissement {
    const char *nom;
    const char *remplace;             // a text of the base file...
    const char *par;                  // ...replaced by this one; appended when remplace is empty
    std::vector<std::string> lignes;  // the warning lines, in order, all of them
};

void PrintTo(const CasAvertissement &cas, std::ostream *flux)
{
    *flux << cas.nom;
}

class CheckAvertissement : public ::testing::TestWithParam<CasAvertissement> {
protected:
    RepertoireEssai rep;
};

// The warning lines of a report: those between its "Warnings" title and the
// next blank line.
std::vector<std::string> LignesAvertissement(const std::string &sortie)
{
    std::vector<std::string> lignes;
    std::istringstream flux(sortie);
    bool dedans = false;
    for (std::string ligne; std::getline(flux, ligne);) {
        if (ligne == "Warnings, in file order")
            dedans = true;
        else if (ligne.empty())
            dedans = false;
        else if (dedans)
            lignes.push_back(ligne);
    }
    return lignes;
}

TEST_P(CheckAvertissement, LignesAttendues)
{
    const CasAvertissement &cas = GetParam();
    // A driver that judges no characteristics (pilote_test has no
    // ProCheckCharacteristics): the warnings here are the library's own, the
    // drivers' judgment has its tests in commandes_check_pilotes.cpp.
    std::string texte = Base(rep.CopierPilote("pilote_test"));
    if (cas.remplace[0] == '\0') {
        texte += cas.par;
    } else {
        const size_t position = texte.find(cas.remplace);
        ASSERT_NE(position, std::string::npos) << cas.remplace;
        texte.replace(position, std::string(cas.remplace).size(), cas.par);
    }
    const Execution e = Executer({"check", rep.Ecrire("essai.ini", texte)});
    EXPECT_EQ(LignesAvertissement(e.sortie), cas.lignes) << e.sortie;
    // The load's own verdict stands: every file here loads.
    EXPECT_TRUE(Contient(e.sortie, "load           CR_OK: success\n")) << e.sortie;
    EXPECT_EQ(e.statut, cas.lignes.empty() ? SORTIE_SUCCES : SORTIE_AVERTISSEMENTS) << e.sortie;
    if (cas.lignes.empty())
        EXPECT_TRUE(Contient(e.sortie, "Result: no problem, ready to install\n")) << e.sortie;
    else
        EXPECT_TRUE(Contient(e.sortie, "Result: no problem, " + std::to_string(cas.lignes.size()) +
                                           (cas.lignes.size() == 1 ? " warning:" : " warnings:")))
            << e.sortie;
}

const CasAvertissement casAvertissements[] = {
    {"Propre", "", "", {}},
    // Comments, a driver's own keys and sections: nothing to say.
    {"CommentairesEtSectionsDuPilote",
     "",
     "; a comment\nPort=4001\n[Simulateur]\nVitesse=9600\n",
     {}},
    {"CleMalEcrite",
     "NbAlias=1\n",
     "NbAlais=1\n",
     {"  line 15  [Canal1.PAD1.LAD1] NbAlais = \"1\": the library never reads this key "
      "(NbAlias?)",
      "  line 16  [Canal1.PAD1.LAD1] NomAlias1 = \"AUX1\": beyond NbAlias=0: never read"}},
    {"CleInconnue",
     "Tcanal=1\n",
     "Tcanal=1\nVitesse=9600\n",
     {"  line 5  [Canal1] Vitesse = \"9600\": the library never reads this key"}},
    {"AliasAuDelaDuCompte",
     "NomAlias1=AUX1\n",
     "NomAlias1=AUX1\nNomAlias2=AUX2\n",
     {"  line 17  [Canal1.PAD1.LAD1] NomAlias2 = \"AUX2\": beyond NbAlias=1: never read"}},
    {"CanalAuDelaDeNbCanaux",
     "",
     "[Canal2]\nTcanal=1\nIndex=2\n",
     {"  line 19  [Canal2]: beyond NbCanaux=1 of [CONFIG]: the loader never reads it"}},
    {"PADAuDelaDeNbPAD",
     "",
     "[Canal1.PAD2]\nPAD=1\nNbLAD=1\n",
     {"  line 19  [Canal1.PAD2]: beyond NbPAD=1 of [Canal1]: the loader never reads it"}},
    {"SectionMalNommee",
     "",
     "[Canal01]\nTcanal=1\n",
     {"  line 19  [Canal01]: not a name the loader reads (it reads Canal1, Canal1.PAD1, "
      "Canal1.PAD1.LAD1...)"}},
    {"SectionRepetee",
     "",
     "[canal1]\nIndex=2\n",
     {"  line 19  [canal1]: repeated: only the section of line 3 is read"}},
    {"CleRepetee",
     "PAD=0\n",
     "PAD=0\nPAD=1\n",
     {"  line 11  [Canal1.PAD1] PAD = \"1\": repeated: the library reads line 10"}},
    {"Protocole65537",
     "Protocole=1\n",
     "Protocole=65537\n",
     {"  line 6  [Canal1] Protocole = \"65537\": read as 65537, kept on 16 bits as 1"}},
    {"Tcanal257",
     "Tcanal=1\n",
     "Tcanal=257\n",
     {"  line 4  [Canal1] Tcanal = \"257\": read as 257, kept on 8 bits as 1"}},
    {"NbCanauxAuDelaDe32Bits",
     "NbCanaux=1\n",
     "NbCanaux=4294967297\n",
     {"  line 2  [CONFIG] NbCanaux = \"4294967297\": does not fit 32 bits: read as 1"}},
    {"NbCanauxHexadecimalAuDelaDe32Bits",
     "NbCanaux=1\n",
     "NbCanaux=0x100000001\n",
     {"  line 2  [CONFIG] NbCanaux = \"0x100000001\": does not fit 32 bits: read as 1"}},
    // Numbers read otherwise than they are written.
    {"NombreEnLettres",
     "PAD=0\n",
     "PAD=abc\n",
     {"  line 10  [Canal1.PAD1] PAD = \"abc\": not a number: read as 0"}},
    {"PrefixeEnCapitale",
     "PAD=0\n",
     "PAD=0X10\n",
     {"  line 10  [Canal1.PAD1] PAD = \"0X10\": read as 0: \"X10\" after the number is never "
      "read (a base prefix is 0x, 0o or 0b, in lower case)"}},
    {"PrefixeSeul",
     "PAD=0\n",
     "PAD=0x\n",
     {"  line 10  [Canal1.PAD1] PAD = \"0x\": not a number: read as 0"}},
    {"TexteApresLeNombre",
     "Tcanal=1\n",
     "Tcanal=1x\n",
     {"  line 4  [Canal1] Tcanal = \"1x\": read as 1: \"x\" after the number is never read"}},
    {"ZerosEcritsAutrement", "PAD=0\n", "PAD=0x0\n", {}},
    {"NombreCoupeA29Caracteres",
     "LAD=3\n",
     "LAD=000000000000000000000000000003\n",
     {"  line 13  [Canal1.PAD1.LAD1] LAD = \"000000000000000000000000000003\": only its first 29 "
      "characters are read: read as 0"}},
    // No comment syntax: a ';' in a value is part of it; a line of its own
    // is a key the library never asks for, and harmless.
    {"PointVirguleApresUnNombre",
     "NbPAD=1\n",
     "NbPAD=1 ; one PAD\n",
     {"  line 7  [Canal1] NbPAD = \"1 ; one PAD\": ';' starts no comment: it and what follows "
      "are part of the value"}},
    {"PointVirguleDansLesCaracteristiques",
     "MODE=ECHO\n",
     "MODE=ECHO ; echo line\n",
     {"  line 8  [Canal1] Caracteristiques = \"MODE=ECHO ; echo line\": ';' starts no comment: "
      "it and what follows are part of the value"}},
    {"NotesDansUneSectionLue", "Tcanal=1\n", "Tcanal=1\n; the reader's line\n#NbPAD=2\n", {}},
    // The characteristics are kept on 30 characters.
    {"CoupeDansUnMot",
     "MODE=ECHO\n",
     "MODE=ECHO ADR=lecte:4000 T=5000\n",
     {"  line 8  [Canal1] Caracteristiques = \"MODE=ECHO ADR=lecte:4000 T=5000\": cut to 30 "
      "characters: \"T=5000\" is read as \"T=500\""}},
    {"CoupeEntreDeuxMots",
     "MODE=ECHO\n",
     "MODE=ECHO ADR=lecteurs.lo:4000 T=5000 ADR=2\n",
     {"  line 8  [Canal1] Caracteristiques = \"MODE=ECHO ADR=lecteurs.lo:4000 T=5000 ADR=2\": cut "
      "to 30 characters: \"T=5000 ADR=2\" is never read"}},
    {"NoteAuDelaDeLaCoupe",
     "MODE=ECHO\n",
     "MODE=ECHO                      ; echo line\n",
     {"  line 8  [Canal1] Caracteristiques = \"MODE=ECHO                      ; echo line\": ';' "
      "starts no comment: it and what follows are part of the value",
      "  line 8  [Canal1] Caracteristiques = \"MODE=ECHO                      ; echo line\": cut "
      "to 30 characters: \"; echo line\" is never read"}},
    {"TrenteCaracteresTiennent", "MODE=ECHO\n", "MODE=ECHO ADR=lecteu:4000 T=50\n", {}},
    // Two LADs named PRINC: the library's search finds the later one first
    // (each new node goes to the front of its list).
    {"DeuxLADDeMemeNom",
     "NbLAD=1\n[Canal1.PAD1.LAD1]\nLAD=3\nNomLAD=PRINC\nNbAlias=1\nNomAlias1=AUX1\n",
     "NbLAD=2\n[Canal1.PAD1.LAD1]\nLAD=3\nNomLAD=PRINC\nNbAlias=1\nNomAlias1=AUX1\n"
     "[Canal1.PAD1.LAD2]\nLAD=4\nNomLAD=PRINC\n",
     {"  line 14  [Canal1.PAD1.LAD1] NomLAD = \"PRINC\": the library's search finds "
      "[Canal1.PAD1.LAD2] NomLAD first: this LAD can never be reached by that name"}},
};

INSTANTIATE_TEST_SUITE_P(Commande, CheckAvertissement, ::testing::ValuesIn(casAvertissements),
                         [](const ::testing::TestParamInfo<CasAvertissement> &cas) {
                             return cas.param.nom;
                         });

class CheckSortie : public ::testing::Test {
protected:
    std::string Fichier(const std::string &remplace, const std::string &par)
    {
        std::string texte = Base(rep.CopierPilote("pilote_simule"));
        if (!remplace.empty())
            texte.replace(texte.find(remplace), remplace.size(), par);
        return rep.Ecrire("essai.ini", texte);
    }
    RepertoireEssai rep;
};

// Clean, warnings only, refused: three statuses, the same with --json.
TEST_F(CheckSortie, TroisStatuts)
{
    const std::pair<std::string, int> cas[] = {
        {"", SORTIE_SUCCES},
        {"Tcanal=1\n", SORTIE_AVERTISSEMENTS},
        {"NbCanaux=1\n", SORTIE_ECHEC},
    };
    for (const auto &[remplace, statut] : cas) {
        const std::string par = remplace == "Tcanal=1\n" ? "Tcanal=1\nVitesse=1\n" : "NbCanaux=0\n";
        const std::string chemin = Fichier(remplace, remplace.empty() ? "" : par);
        EXPECT_EQ(Executer({"check", chemin}).statut, statut) << remplace;
        EXPECT_EQ(Executer({"check", chemin, "--json"}).statut, statut) << remplace;
    }
}

TEST_F(CheckSortie, RapportJson)
{
    const Execution e = Executer({"check", Fichier("NbAlias=1\n", "NbAlais=1\n"), "--json"});
    EXPECT_EQ(e.statut, SORTIE_AVERTISSEMENTS);
    EXPECT_EQ(e.erreurs, "");
    ASSERT_EQ(e.sortie.rfind("{\n", 0), 0u) << e.sortie;
    EXPECT_EQ(e.sortie.substr(e.sortie.size() - 2), "}\n");
    const char *attendus[] = {
        "  \"load\": {\n    \"code\": 0,\n    \"name\": \"CR_OK\",\n",
        "      \"type\": 1,\n      \"index\": \"1\",\n      \"protocol\": 1,\n",
        "      \"characteristics\": \"MODE=ECHO\",\n",
        "      \"state\": \"complete\",\n",
        "      \"line\": 15,\n      \"kind\": \"unknown-key\",\n"
        "      \"section\": \"Canal1.PAD1.LAD1\",\n      \"key\": \"NbAlais\",\n"
        "      \"value\": \"1\",\n"
        "      \"message\": \"the library never reads this key (NbAlias?)\"\n",
        "      \"kind\": \"key-beyond-count\",\n",
        "  \"problems\": [],\n  \"result\": \"warnings\"\n}\n",
    };
    for (const char *attendu : attendus)
        EXPECT_TRUE(Contient(e.sortie, attendu)) << attendu << "\nin:\n" << e.sortie;
}

TEST_F(CheckSortie, RapportJsonDUneFaute)
{
    const Execution e = Executer({"check", Fichier("NbCanaux=1\n", "NbCanaux=0X3\n"), "--json"});
    EXPECT_EQ(e.statut, SORTIE_ECHEC);
    EXPECT_TRUE(Contient(e.sortie,
                         "  \"fault\": {\n    \"section\": \"CONFIG\",\n"
                         "    \"key\": \"NbCanaux\",\n    \"keyMissing\": false,\n"
                         "    \"value\": \"0X3\",\n"
                         "    \"reason\": \"read as 0, outside 1 to 255\"\n  },\n"))
        << e.sortie;
    EXPECT_TRUE(Contient(e.sortie, "  \"result\": \"problems\"\n")) << e.sortie;
}

std::string Remplacer(std::string texte, const std::string &ceci, const std::string &cela)
{
    for (size_t i = texte.find(ceci); i != std::string::npos; i = texte.find(ceci, i + cela.size()))
        texte.replace(i, ceci.size(), cela);
    return texte;
}

// An ASCII text in UTF-16 with its byte order mark, as a Windows editor saves it.
std::string Utf16(const std::string &texte, bool grosBoutiste)
{
    std::string octets = grosBoutiste ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : texte) {
        octets += grosBoutiste ? '\0' : c;
        octets += grosBoutiste ? c : '\0';
    }
    return octets;
}

// The checker reads the file as the library does, whatever its encoding and
// line ends: the same warnings on the same lines (a file saved as UTF-16 was
// once called ready to install with a misspelt key).
TEST_F(CheckSortie, ChaqueCodageDonneLesMemesAvertissements)
{
    const std::string texte =
        Remplacer(Base(rep.CopierPilote("pilote_simule")), "NbAlias=1\n", "NbAlais=1\n");
    const std::vector<std::string> attendues = {
        "  line 15  [Canal1.PAD1.LAD1] NbAlais = \"1\": the library never reads this key "
        "(NbAlias?)",
        "  line 16  [Canal1.PAD1.LAD1] NomAlias1 = \"AUX1\": beyond NbAlias=0: never read"};
    const std::pair<std::string, std::string> formes[] = {
        {"utf8", texte},
        {"utf8-marque", "\xEF\xBB\xBF" + texte},
        {"utf16le", Utf16(texte, false)},
        {"utf16be", Utf16(texte, true)},
        {"crlf", Remplacer(texte, "\n", "\r\n")},
        {"cr", Remplacer(texte, "\n", "\r")},
        {"blancs", Remplacer(texte, "\n", " \t\x1a\n")},
    };
    for (const auto &[nom, contenu] : formes) {
        const Execution e = Executer({"check", rep.Ecrire(nom + ".ini", contenu)});
        EXPECT_EQ(LignesAvertissement(e.sortie), attendues) << nom << "\n" << e.sortie;
        EXPECT_EQ(e.statut, SORTIE_AVERTISSEMENTS) << nom;
    }
}

// No size past which the warnings stop (they once stopped in silence at
// 1 MiB): a driver's section of 1.5 MB after the misspelt key.
TEST_F(CheckSortie, UnGrandFichierGardeSesAvertissements)
{
    std::string texte =
        Remplacer(Base(rep.CopierPilote("pilote_simule")), "NbAlias=1\n", "NbAlais=1\n");
    texte += "[Simulateur]\n";
    for (int i = 0; texte.size() < 1500000; ++i)
        texte += "Cle" + std::to_string(i) + "=une valeur que le pilote lit\n";
    const Execution e = Executer({"check", rep.Ecrire("grand.ini", texte)});
    EXPECT_EQ(LignesAvertissement(e.sortie).size(), 2u) << e.sortie.substr(0, 4000);
    EXPECT_EQ(e.statut, SORTIE_AVERTISSEMENTS);
}

// A stream whose every write fails, as on a full disk (>/dev/full).
class FluxPlein : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
};

TEST_F(CheckSortie, UneSortieQuiNePeutEtreEcriteSortEn1)
{
    const std::string chemin = Fichier("", "");
    for (const char *option : {"", "--json", "--dot"}) {
        FluxPlein plein;
        std::ostream sortie(&plein);
        std::ostringstream erreurs;
        outils::Console console{sortie, erreurs};
        outils::Arguments arguments{"check", chemin};
        if (option[0] != '\0')
            arguments.push_back(option);
        EXPECT_EQ(outils::ExecuterMirdo(arguments, console), SORTIE_ECHEC) << option;
        EXPECT_TRUE(Contient(erreurs.str(), "the output could not be written")) << erreurs.str();
    }
}

}  // namespace
}  // namespace mirdo::essais
