// The trees as JSON, byte for byte: the shape scripts rely on.
#include <gtest/gtest.h>

#include "arbre_exemple.h"
#include "mirdo/rendu/ecrivain_json.h"
#include "mirdo/rendu/rendu_json.h"

using namespace mirdo::outils;

namespace {

// Compares JSON output with exact expected text at three levels: whole trees and single records
// through RendreJson, strings through ChaineJson, and the layout of EcrivainJson driven by hand.
// Most expectations pin key order, two-space indentation and final line ends, so a change to any
// of these fails here even if the JSON stays valid. The exchange and service cases search for a
// fragment instead. The tests share no state, and each builds its own input.
TEST(TraceRenduJson, LArbreExemple)
{
    EXPECT_EQ(RendreJson(mirdo::essais::ArbreExemple()), R"({
  "formatVersion": 1,
  "applications": [
    {
      "name": "APPLI",
      "exclusivity": 0,
      "sessions": [
        {
          "session": 1,
          "reader": "LECT1",
          "contextSize": 0,
          "contextHandle": 0,
          "exclusivity": 0
        }
      ]
    }
  ],
  "channels": [
    {
      "type": 1,
      "index": "1",
      "connection": 1,
      "protocol": 7,
      "exclusivity": 0,
      "inService": true,
      "outOfService": 0,
      "sessionCount": 1,
      "characteristics": "MODE=ECHO",
      "pads": [
        {
          "pad": 0,
          "exclusivity": 0,
          "lads": [
            {
              "lad": 3,
              "exclusivity": 0,
              "contextSize": 0,
              "contextHandle": 0,
              "exchange": "idle",
              "exchangeState": 0,
              "names": [
                {
                  "alias": 0,
                  "name": "LECT1"
                },
                {
                  "alias": 1,
                  "name": "AUX1"
                }
              ]
            }
          ]
        }
      ]
    }
  ]
}
)");
}

TEST(TraceRenduJson, UnMagasinVide)
{
    // An empty store still yields both arrays, so a reader of the output finds the same top-level
    // keys as in a full one.
    EXPECT_EQ(RendreJson(Arbres{}),
              "{\n  \"formatVersion\": 1,\n  \"applications\": [],\n"
              "  \"channels\": []\n}\n");
}

TEST(TraceRenduJson, UnEnregistrementSeulPorteSonGenre)
{
    LAD d;
    d.numLAD = 4;
    d.numExclusivite = 2;
    // The largest 32-bit value has to print in full as an unsigned number, not as -1.
    d.hContexte = 4294967295u;
    d.tailleContexte = 8;
    d.etatEchange = ECHANGE_EN_COURS;
    // A record rendered alone carries its kind and its own fields but not its children, so this
    // name must be absent from the output.
    d.noms.push_back({0, "IGNORE"});
    EXPECT_EQ(RendreJson(Enregistrement{d}), R"({
  "formatVersion": 1,
  "kind": "lad",
  "lad": 4,
  "exclusivity": 2,
  "contextSize": 8,
  "contextHandle": 4294967295,
  "exchange": "underWay",
  "exchangeState": 2
}
)");
}

TEST(TraceRenduJson, EtatsDEchangeEtService)
{
    struct Cas {
        uint16_t etat;
        const char *nom;
    };
    // 3 is the first value past the three named states; it must give a word as well instead of
    // failing.
    const Cas cas[] = {{0, "\"exchange\": \"idle\""},
                       {1, "\"exchange\": \"failed\""},
                       {2, "\"exchange\": \"underWay\""},
                       {3, "\"exchange\": \"unknown\""}};
    for (const Cas &c : cas) {
        LAD d;
        d.etatEchange = c.etat;
        EXPECT_NE(RendreJson(Enregistrement{d}).find(c.nom), std::string::npos) << c.etat;
    }
    Canal hs;
    // Any non-zero value means out of service: 5 turns inService to false, while outOfService
    // keeps the number itself.
    hs.horsService = 5;
    const std::string json = RendreJson(Enregistrement{hs});
    // The fragment holds the comma, line break and indentation, so it also proves that the two
    // fields are adjacent and in this order.
    EXPECT_NE(json.find("\"inService\": false,\n  \"outOfService\": 5,"), std::string::npos);
}

TEST(TraceRenduJson, LesChainesSontEchappees)
{
    struct Cas {
        std::string octets;
        const char *attendu;
    };
    const Cas cas[] = {
        {"", R"("")"},
        {"MODE=ECHO", R"("MODE=ECHO")"},
        {"a\"b\\c/d", R"("a\"b\\c/d")"},
        {"\n\r\t", R"("\n\r\t")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x7f\x80\xe9\xff", R"("\u007f\u0080\u00e9\u00ff")"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(ChaineJson(c.octets), c.attendu);
}

TEST(TraceRenduJson, LEcrivainVideEtImbrique)
{
    std::string sortie;
    EcrivainJson j(sortie);
    // The root and the elements of an array are opened without a name, the members of an object
    // with one.
    j.OuvrirObjet();
    j.OuvrirObjet("vide");
    j.FermerObjet();
    j.OuvrirTableau("liste");
    j.OuvrirObjet();
    j.Booleen("b", false);
    j.FermerObjet();
    j.OuvrirObjet();
    // An empty object closes on the line that opened it, yet still counts as an element: the comma
    // before it and the line break after it must be there.
    j.FermerObjet();
    j.FermerTableau();
    j.Texte("t", "x");
    j.FermerObjet();
    // The writer ends at the closing brace; the final line break seen in the RendreJson tests is
    // not its work.
    EXPECT_EQ(sortie,
              "{\n  \"vide\": {},\n  \"liste\": [\n    {\n      \"b\": false\n    },\n"
              "    {}\n  ],\n  \"t\": \"x\"\n}");
}

}  // namespace
