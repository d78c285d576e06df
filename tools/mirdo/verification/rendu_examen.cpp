/*
 * Turns an examination into a plain text report and a verdict. RendreExamen writes its sections
 * into one stream in a fixed order: load, channels, drivers, warnings, then the result. Problemes
 * derives the list of what blocks the file from the examination alone, and both the result lines
 * and VerdictExamen rest on that list, so they agree. Nothing here changes the examination, and
 * there is no shared state beyond the stream handed from one writer to the next.
 */
#include "mirdo/verification/rendu_examen.h"

#include <cstdio>
#include <sstream>

#include "mirdo/rendu/rendu_texte.h"
#include "mirdo/rendu/statut_texte.h"
#include "mirdo_statuts.h"

namespace mirdo::outils {
namespace {

std::string Cite(const std::string &texte)
{
    return "\"" + EchapperTexte(texte) + "\"";
}

// Pads a label to 15 bytes so that the values line up: "configuration" has 13 and gets two spaces.
// A label of 15 or more still gets one space, so it never touches its value. An empty label gives
// 15 blanks, which sets a continuation line under the value above.
std::string Colonne(const std::string &texte)
{
    constexpr size_t largeur = 15;
    return texte.size() >= largeur ? texte + ' ' : texte + std::string(largeur - texte.size(), ' ');
}

// Gives one of three shapes: the section alone, the section with a key marked as missing, or the
// section with key = "value". The reason follows the first and the last when there is one. Texts
// taken from the file are escaped, since they may hold bytes unfit for a terminal.
std::string LieuFaute(const FauteExaminee &f)
{
    std::string lieu = "[" + EchapperTexte(f.section) + "]";
    if (f.cle.empty())
        return f.raison.empty() ? lieu : lieu + ": " + f.raison;
    lieu += " " + EchapperTexte(f.cle);
    if (f.cleAbsente)
        return lieu + " (no such key)";
    return lieu + " = " + Cite(f.valeur) + (f.raison.empty() ? "" : ": " + f.raison);
}

std::string NomCanal(const Canal &c)
{
    return "channel type " + std::to_string(c.typeCanal) + " index " + Cite(c.indexCanal);
}

// One sentence for a driver that is not usable. There is no default case, so a compiler that
// checks enum switches can point out a state added later.
std::string ProblemePilote(const PiloteExamine &p)
{
    const std::string protocole = "protocol " + std::to_string(p.protocole) + ": ";
    const std::string fichier = "driver file " + p.chemin;
    switch (p.etat) {
    case EtatPilote::SansNomLib:
        return protocole + "section [Protocole" + std::to_string(p.protocole) +
               "] has no NomLib key, so no driver is loaded";
    case EtatPilote::CheminTropLong:
        // The 260 bytes hold the terminating null too, which leaves 259 characters.
        return protocole + "the driver path is longer than the library's 259 characters";
    case EtatPilote::Absent:
        return protocole + fichier + ": no such file" +
               (p.nomLib.find('.') == std::string::npos ? " (NomLib has no extension)" : "");
    case EtatPilote::Nom16Bits:
        return protocole + fichier + " holds w16 or W16: taken for a 16-bit driver, never loaded";
    case EtatPilote::Refuse:
        return protocole + fichier + ": the system refuses to load it" +
               (p.raisonSysteme.empty() ? std::string() : ": " + p.raisonSysteme);
    case EtatPilote::Incomplet: {
        std::string liste;
        for (const std::string &m : p.manquants)
            liste += (liste.empty() ? "" : ", ") + m;
        return protocole + fichier + " lacks " + liste + ": " + TexteStatut(CR_PILOTE_INCOMPLET);
    }
    // Nothing to report. Problemes leaves complete drivers out, so the empty text below does not
    // reach its list.
    case EtatPilote::Complet: break;
    }
    return "";
}

// Called when the load's status is not CR_OK. The most precise cause wins: an unreadable file,
// then the place where the load stopped, then the bare status.
std::string ProblemeChargement(const Examen &e)
{
    if (!e.illisible.empty())
        return e.chemin + ": " + e.illisible + ": " + TexteStatut(e.statut);
    if (e.faute)
        return "the load stops at " + LieuFaute(*e.faute) + ": " + TexteStatut(e.statut);
    return "the load answers " + TexteStatut(e.statut);
}

void EcrireChargement(std::ostringstream &s, const Examen &e)
{
    s << Colonne("configuration") << e.chemin << '\n'
      << Colonne("load") << TexteStatut(e.statut) << '\n';
    if (!e.illisible.empty())
        s << Colonne("") << e.illisible << '\n';
    if (e.faute)
        s << Colonne("stops at") << LieuFaute(*e.faute) << '\n';
}

// A driver's status as it names it: "0x9101 TCP_CARACTERISTIQUES".
std::string StatutPilote(uint16_t statut, const std::string &nom)
{
    // Room for 0x, four digits and the null, 7 bytes in all; a 16-bit status never needs more than
    // four digits.
    char code[8];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(statut));
    return nom.empty() ? std::string(code) : std::string(code) + " " + nom;
}

// Shared by the channel's own lines and by Problemes, so a refusal reads the same in both places.
std::string Refus(const JugementExamine &j)
{
    return StatutPilote(j.statut, j.nomStatut) +
           (j.raison.empty() ? std::string(", without a reason") : ": " + j.raison);
}

// What the driver makes of the characteristics; nothing when it was not asked.
void EcrireJugement(std::ostringstream &s, const std::optional<JugementExamine> &j)
{
    if (!j)
        return;
    s << "      " << Colonne("driver");
    if (!j->juge)
        s << "gives no judgment of them (no ProCheckCharacteristics)\n";
    else if (j->statut == CR_OK)
        s << "accepts them\n";
    else
        s << "refuses them: " << Refus(*j) << '\n';
}

void EcrireCanal(std::ostringstream &s, const CanalExamine &c)
{
    // Widened to unsigned because a stream prints a one-byte integer as a character, not as a
    // number.
    s << "  channel type " << unsigned{c.canal.typeCanal} << "  index " << Cite(c.canal.indexCanal)
      << "  protocol " << c.canal.protocole << "  connection " << c.canal.typeConnexion;
    if (!c.section.empty())
        s << "  section [" << c.section << "]";
    s << "\n      characteristics " << Cite(c.caracteristiques)
      << (c.caracteristiquesCoupees ? " (cut to 30 characters)" : "") << '\n';
    EcrireJugement(s, c.jugement);
    for (const PAD &p : c.canal.pads) {
        s << "    PAD " << unsigned{p.numPAD} << '\n';
        for (const LAD &l : p.lads) {
            s << "      LAD " << unsigned{l.numLAD} << '\n';
            for (const Nom &n : NomsEnOrdre(l))
                s << "        " << LigneTexte(n) << '\n';
        }
    }
}

void EcrireCanaux(std::ostringstream &s, const Examen &e)
{
    s << "\nChannels, in the library's order (the last section first); each LAD's names\n"
         "in the file's (its own name, then its aliases by number)\n";
    if (e.canaux.empty())
        s << "  none\n";
    for (const CanalExamine &c : e.canaux)
        EcrireCanal(s, c);
}

void EcrirePilote(std::ostringstream &s, const PiloteExamine &p)
{
    s << "  protocol " << p.protocole << "  NomLib "
      << (p.etat == EtatPilote::SansNomLib ? std::string("(no such key)") : Cite(p.nomLib)) << '\n';
    if (!p.chemin.empty())
        s << "    " << Colonne("file") << p.chemin << '\n';
    if (p.etat == EtatPilote::Complet)
        s << "    " << Colonne("entry points") << "all nine\n";
    else if (p.etat == EtatPilote::Incomplet)
        s << "    " << Colonne("entry points") << p.manquants.size() << " of nine missing\n";
    // These are the two states in which the file was loaded and its exports looked at. For the
    // others an empty list would say nothing about the driver, so no line is written.
    if (p.etat == EtatPilote::Complet || p.etat == EtatPilote::Incomplet) {
        std::string liste;
        for (const std::string &f : p.facultatifs)
            liste += (liste.empty() ? "" : ", ") + f;
        s << "    " << Colonne("reasons")
          << (liste.empty() ? std::string("none: the driver gives no reason beyond its statuses")
                            : liste)
          << '\n';
    }
    // Without a call to ProIdentify, the version and its status hold nothing but their defaults.
    if (!p.identifie)
        return;
    s << "    " << Colonne("version") << Cite(p.version);
    // The driver's answer is its own code, not one of the library's.
    if (p.statutIdentification == CR_OK) {
        s << "  (ProIdentify: CR_OK)\n";
        return;
    }
    // Written as a bare number: TexteStatut would explain it with the library's meaning, which is
    // not the driver's.
    char code[8];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(p.statutIdentification));
    s << "  (ProIdentify answered " << code << ")\n"
      << "    " << Colonne("") << "the library keeps no version entry for this driver\n";
}

void EcrirePilotes(std::ostringstream &s, const Examen &e)
{
    s << "\nDrivers\n";
    if (e.pilotes.empty())
        s << "  none\n";
    for (const PiloteExamine &p : e.pilotes)
        EcrirePilote(s, p);
}

std::string LigneAvertissement(const AvertissementExamine &a)
{
    if (a.ligne == 0)  // the file as a whole
        return a.message;
    std::string lieu = "line " + std::to_string(a.ligne) + "  [" + EchapperTexte(a.section) + "]";
    if (!a.cle.empty())
        lieu += " " + EchapperTexte(a.cle) + " = " + Cite(a.valeur);
    return lieu + ": " + a.message;
}

void EcrireAvertissements(std::ostringstream &s, const Examen &e)
{
    if (e.avertissements.empty())
        return;
    s << "\nWarnings, in file order\n";
    for (const AvertissementExamine &a : e.avertissements)
        s << "  " << LigneAvertissement(a) << '\n';
}

std::string Pluriel(size_t n, const char *mot)
{
    return std::to_string(n) + " " + mot + (n == 1 ? "" : "s");
}

// Problems outrank warnings: as soon as there is one, the result counts problems alone, the
// warnings having been listed above. The three endings match the three values of VerdictExamen, so
// a change to one calls for the same change in the other.
void EcrireBilan(std::ostringstream &s, const std::vector<std::string> &problemes,
                 size_t avertissements)
{
    if (problemes.empty()) {
        if (avertissements == 0)
            s << "\nResult: no problem, ready to install\n";
        else
            s << "\nResult: no problem, " << Pluriel(avertissements, "warning")
              << ": the library accepts the file, but not as it seems to read\n";
        return;
    }
    s << "\nProblems\n";
    for (const std::string &p : problemes)
        s << "  - " << p << '\n';
    s << "\nResult: " << problemes.size() << (problemes.size() == 1 ? " problem" : " problems")
      << ", the library would not work as configured\n";
}

}  // namespace

// Gathers in a fixed order the failed load, channels with an index number outside the range,
// refused characteristics, then unusable drivers. One channel can add two entries, for instance
// with number 64 and a driver that also refuses its text. Warnings are not counted here.
std::vector<std::string> Problemes(const Examen &e)
{
    std::vector<std::string> problemes;
    if (e.statut != CR_OK)
        problemes.push_back(ProblemeChargement(e));
    for (const CanalExamine &c : e.canaux)
        if (!c.numeroValide)
            problemes.push_back(
                NomCanal(c.canal) + ": index number " + std::to_string(c.numero) +
                " is outside 1 to 63, so start-up puts the channel out of service: " +
                TexteStatut(CR_CONFIG_CANAL));
    // A channel without a judgment, or whose driver cannot judge, is no problem here. The optional
    // is tested first because reading it empty is undefined.
    for (const CanalExamine &c : e.canaux)
        if (c.jugement && c.jugement->juge && c.jugement->statut != CR_OK)
            problemes.push_back(NomCanal(c.canal) + ": its driver refuses the characteristics " +
                                Cite(c.caracteristiques) + " (" + Refus(*c.jugement) +
                                "), so every session on its readers is refused: " +
                                TexteStatut(CR_CONNEXION_REFUSEE));
    for (const PiloteExamine &p : e.pilotes)
        if (p.etat != EtatPilote::Complet)
            problemes.push_back(ProblemePilote(p));
    return problemes;
}

std::string RendreExamen(const Examen &e)
{
    std::ostringstream s;
    EcrireChargement(s, e);
    // For an unreadable file both sections would print "none", as if the file had been read and
    // found empty.
    if (e.illisible.empty()) {
        EcrireCanaux(s, e);
        EcrirePilotes(s, e);
    }
    EcrireAvertissements(s, e);
    EcrireBilan(s, Problemes(e), e.avertissements.size());
    return s.str();
}

// Recomputes the problems rather than taking them from the report, so it can be called without
// rendering anything.
Verdict VerdictExamen(const Examen &e)
{
    if (!Problemes(e).empty())
        return Verdict::Refuse;
    return e.avertissements.empty() ? Verdict::Propre : Verdict::Avertissements;
}

}  // namespace mirdo::outils
