/*
 * Drives a loaded driver with std::string arguments, building the raw buffers its C entry points
 * take and copying the answers back. The optional entries are looked up at each call, and a driver
 * without them gives an empty string.
 */
#include "pilote_reel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mirdo_pilote.h"

namespace mirdo::test {
namespace {

constexpr size_t GARDE = 16;

}  // namespace

PiloteReel::PiloteReel(const std::string &nom)
    : bibliotheque_(CheminPilote(nom)), entrees_(bibliotheque_)
{}

PiloteReel::~PiloteReel()
{
    // The members are destroyed after this body, so bibliotheque_ still exists during the call.
    if (entrees_.ProTermin != nullptr)
        entrees_.ProTermin();
}

uint16_t PiloteReel::Connecter(uint32_t typeCanal, uint32_t numIndex,
                               const std::string &texte) const
{
    // The 'Z' bytes after the field make a read past its end visible: a text that fills the field
    // leaves no zero in it to stop at.
    std::vector<char> octets(MIRDO_TAILLE_CARACTERISTIQUES + 8, 'Z');
    std::fill(octets.begin(), octets.begin() + MIRDO_TAILLE_CARACTERISTIQUES, '\0');
    std::copy_n(texte.begin(), std::min<size_t>(texte.size(), MIRDO_TAILLE_CARACTERISTIQUES),
                octets.begin());
    return entrees_.ProConnect(typeCanal, numIndex, octets.data());
}

Resultat PiloteReel::Echanger(uint32_t typeCanal, uint32_t numIndex, uint32_t numPAD,
                              const std::string &message, uint32_t taille, uint32_t parametre) const
{
    std::vector<char> zone(taille + GARDE, '\xEE');
    std::string copie = message;
    uint32_t longueur = taille;
    uint16_t statut =
        entrees_.ProExchange(typeCanal, numIndex, numPAD, parametre, &copie[0],
                             static_cast<uint32_t>(copie.size()), zone.data(), &longueur);
    for (size_t i = taille; i < zone.size(); ++i)
        EXPECT_EQ(zone[i], '\xEE') << "written past the area at " << i;
    // The driver may report more than the area holds. With taille 4, status 0 and a reported
    // length of 10, four bytes are copied while longueur keeps the 10.
    size_t ecrits = std::min(longueur, taille);
    return {statut, std::string(zone.data(), statut == 0 ? ecrits : 0), longueur};
}

}  // namespace mirdo::test

namespace mirdo::test {

std::string PiloteReel::Raison(uint32_t typeCanal, uint32_t numIndex) const
{
    const auto raison = bibliotheque_.Resoudre<ProLastError_t>("ProLastError");
    char texte[MIRDO_TAILLE_RAISON];
    if (raison == nullptr || raison(typeCanal, numIndex, texte, sizeof texte) != 0)
        return "";
    return texte;
}

std::string PiloteReel::NomStatut(uint16_t statut) const
{
    const auto nom = bibliotheque_.Resoudre<ProStatusName_t>("ProStatusName");
    char texte[MIRDO_TAILLE_NOM_STATUT];
    if (nom == nullptr || nom(statut, texte, sizeof texte) != 0)
        return "";
    return texte;
}

}  // namespace mirdo::test
