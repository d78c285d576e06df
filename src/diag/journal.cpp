// The call journal's file, opened at load and shared by every thread (and,
// through the system's appends, by every process that names it), and the
// text of its lines.
#include "diag/journal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frame/etat.h"
#include "platform/platform.h"

namespace mirdo {

std::atomic<bool> journalOuvert{false};

namespace {

constexpr char VARIABLE[] = "MIRDO_JOURNAL";
constexpr char COUPURE[] = "...";

// The open file: written by OuvrirJournal and FermerJournal, while no call
// runs; read by the calls, which only append through it.
PoigneeAjout fichierJournal = 0;

// Days since 1970-01-01 as a civil date (the proleptic Gregorian calendar,
// in eras of 400 years).
void DateCivile(int64_t jours, int *annee, unsigned *mois, unsigned *jour)
{
    jours += 719468;
    const int64_t ere = (jours >= 0 ? jours : jours - 146096) / 146097;
    const unsigned jourEre = static_cast<unsigned>(jours - ere * 146097);
    const unsigned anneeEre = (jourEre - jourEre / 1460 + jourEre / 36524 - jourEre / 146096) / 365;
    const unsigned jourAnnee = jourEre - (365 * anneeEre + anneeEre / 4 - anneeEre / 100);
    const unsigned moisDecale = (5 * jourAnnee + 2) / 153;
    *jour = jourAnnee - (153 * moisDecale + 2) / 5 + 1;
    *mois = moisDecale < 10 ? moisDecale + 3 : moisDecale - 9;
    *annee = static_cast<int>(static_cast<int64_t>(anneeEre) + ere * 400 + (*mois <= 2 ? 1 : 0));
}

}  // namespace

void OuvrirJournal()
{
    // A load after a load (the tests play them in one process) starts anew.
    FermerJournal();
    char chemin[TAILLE_CHEMIN];
    if (plateforme().LireVariable(VARIABLE, chemin, sizeof chemin) == 0)
        return;
    // The journal follows each call through the thread's word: without
    // one (no system slot left), no journal.
    Plateforme &p = plateforme();
    int essai = 0;
    p.FixerMotDuFil(&essai);
    const bool motDuFil = p.MotDuFil() == &essai;
    p.FixerMotDuFil(nullptr);
    if (!motDuFil)
        return;
    fichierJournal = p.OuvrirAjout(chemin);
    journalOuvert.store(fichierJournal != 0);
}

void FermerJournal()
{
    journalOuvert.store(false);
    plateforme().FermerAjout(fichierJournal);
    fichierJournal = 0;
}

void LigneJournal::Ajouter(const char *octets, size_t n)
{
    // Room is kept for the cut mark and the line's end.
    const size_t place = TAILLE - sizeof COUPURE - longueur_;
    if (n > place) {
        n = place;
        coupee_ = true;
    }
    std::memcpy(texte_ + longueur_, octets, n);
    longueur_ += n;
}

LigneJournal &LigneJournal::Texte(const char *texte)
{
    Ajouter(texte, std::strlen(texte));
    return *this;
}

LigneJournal &LigneJournal::Format(const char *format, ...)
{
    char morceau[256];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(morceau, sizeof morceau, format, arguments);
    va_end(arguments);
    if (n > 0)
        Ajouter(morceau, static_cast<size_t>(n) < sizeof morceau ? static_cast<size_t>(n)
                                                                 : sizeof morceau - 1);
    return *this;
}

LigneJournal &LigneJournal::Cite(const char *texte, size_t maximum)
{
    if (texte == nullptr)
        return Texte("null");
    Texte("\"");
    size_t i = 0;
    for (; i < maximum && texte[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(texte[i]);
        if (c == '"' || c == '\\')
            Format("\\%c", c);
        else if (c < 0x20 || c >= 0x7F)
            Format("\\x%02X", c);
        else
            Ajouter(texte + i, 1);
    }
    Texte("\"");
    // No end within the bytes the library reads: the text goes on.
    if (i == maximum)
        Texte(COUPURE);
    return *this;
}

LigneJournal &LigneJournal::Hex(const uint8_t *octets, size_t taille, size_t maximum)
{
    const size_t n = taille < maximum ? taille : maximum;
    for (size_t i = 0; i < n; ++i)
        Format("%02X", octets[i]);
    if (taille > n)
        Texte(COUPURE);
    return *this;
}

LigneJournal &LigneJournal::Date(uint64_t microsecondes)
{
    const uint64_t secondes = microsecondes / 1000000u;
    int annee = 0;
    unsigned mois = 0, jour = 0;
    DateCivile(static_cast<int64_t>(secondes / 86400u), &annee, &mois, &jour);
    const unsigned dansJour = static_cast<unsigned>(secondes % 86400u);
    return Format("%04d-%02u-%02uT%02u:%02u:%02u.%06uZ", annee, mois, jour, dansJour / 3600,
                  dansJour / 60 % 60, dansJour % 60,
                  static_cast<unsigned>(microsecondes % 1000000u));
}

const char *LigneJournal::Terminer(size_t *longueur)
{
    if (coupee_) {
        std::memcpy(texte_ + longueur_, COUPURE, sizeof COUPURE - 1);
        longueur_ += sizeof COUPURE - 1;
    }
    texte_[longueur_++] = '\n';
    *longueur = longueur_;
    return texte_;
}

void EcrireLigneJournal(LigneJournal &ligne)
{
    size_t longueur = 0;
    const char *texte = ligne.Terminer(&longueur);
    if (JournalOuvert())
        plateforme().Ajouter(fichierJournal, texte, longueur);
}

}  // namespace mirdo
