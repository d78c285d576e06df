// Single records, as usDump hands them out.
#include <gtest/gtest.h>

#include "fabrique_trace.h"
#include "mirdo/rendu/decodage_enregistrement.h"
#include "store/enregistrements.h"

using namespace mirdo;
using namespace mirdo::outils;
using mirdo::essais::FabriqueTrace;

namespace {

// The record of a one-entry fabrique, in an area as large as any record.
std::vector<uint8_t> Zone(const FabriqueTrace &f)
{
    std::vector<uint8_t> zone = f.entrees.back().enr;
    zone.resize(TAILLE_ENREGISTREMENT_MAX, 0xEE);
    return zone;
}

TEST(DecodageEnregistrement, ChaqueGenreDonneSaStructure)
{
    struct Cas {
        uint16_t genre;
        FabriqueTrace f;
        size_t indexVariante;
    };
    const Cas cas[] = {
        {GENRE_APPLICATION, FabriqueTrace().Application("APPLI", 4), 0},
        {GENRE_SESSION, FabriqueTrace().Session(9, "LECT1"), 1},
        {GENRE_CANAL, FabriqueTrace().Canal(1, "1", 1, 7, "M"), 2},
        {GENRE_PAD, FabriqueTrace().PAD(2), 3},
        {GENRE_LAD, FabriqueTrace().LAD(3), 4},
        {GENRE_NOM, FabriqueTrace().Nom(1, "AUX1"), 5},
    };
    for (const Cas &c : cas) {
        const std::vector<uint8_t> zone = Zone(c.f);
        const ResultatEnregistrement r = DecoderEnregistrement(c.genre, zone.data(), zone.size());
        ASSERT_FALSE(r.erreur.has_value()) << r.erreur->message;
        EXPECT_EQ(r.enregistrement.index(), c.indexVariante) << "kind " << c.genre;
    }
}

TEST(DecodageEnregistrement, LesChampsSontCeuxDuMagasin)
{
    const std::vector<uint8_t> zone = Zone(FabriqueTrace().Session(9, "LECT1", 3, 0x10, 12));
    const ResultatEnregistrement r = DecoderEnregistrement(GENRE_SESSION, zone.data(), zone.size());
    ASSERT_FALSE(r.erreur.has_value());
    const Session &s = std::get<Session>(r.enregistrement);
    EXPECT_EQ(s.numSession, 9);
    EXPECT_EQ(s.nomLecteur, "LECT1");
    EXPECT_EQ(s.numExclusivite, 3);
    EXPECT_EQ(s.hContexte, 0x10u);
    EXPECT_EQ(s.tailleContexte, 12);
}

TEST(DecodageEnregistrement, UnEnregistrementJusteASaTailleSuffit)
{
    const std::vector<uint8_t> enr = FabriqueTrace().Nom(0, "N").entrees.back().enr;
    ASSERT_EQ(enr.size(), 11u);
    const ResultatEnregistrement r = DecoderEnregistrement(GENRE_NOM, enr.data(), enr.size());
    ASSERT_FALSE(r.erreur.has_value());
    EXPECT_EQ(std::get<Nom>(r.enregistrement).nom, "N");
}

TEST(DecodageEnregistrement, LesFautesSontSitueesDansLEnregistrement)
{
    std::vector<uint8_t> session = FabriqueTrace().Session(1, "LECT1").entrees.back().enr;
    for (int i = 0; i < EnrSession::TAILLE_NOM_LECTEUR; ++i)
        session[EnrSession::NOM_LECTEUR + i] = 'L';
    std::vector<uint8_t> canal = FabriqueTrace().Canal(1, "1", 1, 7, "").entrees.back().enr;
    Ecrire16(canal.data(), EnrCanal::LG_CARACTERISTIQUES, 40);
    const std::vector<uint8_t> court(10, 0);

    struct Cas {
        uint16_t genre;
        std::vector<uint8_t> octets;
        Defaut defaut;
        size_t position;
    };
    const Cas cas[] = {
        {0, court, Defaut::GenreInconnu, 0},
        {7, court, Defaut::GenreInconnu, 0},
        {GENRE_PAD, court, Defaut::EntreeTronquee, 0},
        {GENRE_NOM, std::vector<uint8_t>(10, 0), Defaut::EntreeTronquee, 0},
        {GENRE_SESSION, session, Defaut::TexteNonTermine, EnrSession::NOM_LECTEUR},
        {GENRE_CANAL, canal, Defaut::CaracteristiquesTropLongues, EnrCanal::LG_CARACTERISTIQUES},
    };
    for (const Cas &c : cas) {
        const ResultatEnregistrement r =
            DecoderEnregistrement(c.genre, c.octets.data(), c.octets.size());
        ASSERT_TRUE(r.erreur.has_value()) << "kind " << c.genre;
        EXPECT_EQ(r.erreur->defaut, c.defaut) << r.erreur->message;
        EXPECT_EQ(r.erreur->position, c.position) << r.erreur->message;
    }
}

TEST(DecodageEnregistrement, UneZoneNulleEstTronquee)
{
    const ResultatEnregistrement r = DecoderEnregistrement(GENRE_PAD, nullptr, 44);
    ASSERT_TRUE(r.erreur.has_value());
    EXPECT_EQ(r.erreur->defaut, Defaut::EntreeTronquee);
}

TEST(DecodageEnregistrement, LeDecalageDeplaceLaPosition)
{
    std::vector<uint8_t> canal = FabriqueTrace().Canal(1, "1", 1, 7, "").entrees.back().enr;
    Ecrire16(canal.data(), EnrCanal::LG_CARACTERISTIQUES, 31);
    const ResultatEnregistrement r =
        DecoderEnregistrement(GENRE_CANAL, canal.data(), canal.size(), 1000);
    ASSERT_TRUE(r.erreur.has_value());
    EXPECT_EQ(r.erreur->position, 1000u + EnrCanal::LG_CARACTERISTIQUES);
    EXPECT_NE(r.erreur->message.find("offset 1051 (0x41b)"), std::string::npos)
        << r.erreur->message;
}

}  // namespace
