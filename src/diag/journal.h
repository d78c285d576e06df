// The call journal: one line per exported call, appended to the file that
// the environment variable MIRDO_JOURNAL names when the library is loaded.
// Off (the default), each call costs one load and one branch
// (JournalOuvert). What a line says is built by cycle/journal_appels.h;
// here are the file and the line's text.
#ifndef MIRDO_DIAG_JOURNAL_H
#define MIRDO_DIAG_JOURNAL_H

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace mirdo {

// Set by OuvrirJournal at load, cleared by FermerJournal at unload, both
// while no call runs; read by every exported call.
extern std::atomic<bool> journalOuvert;

inline bool JournalOuvert()
{
    return journalOuvert.load(std::memory_order_relaxed);
}

// At load: opens the file MIRDO_JOURNAL names, for appending. Nothing when
// the variable is not set, or the file cannot be opened (the library works
// the same, without a journal).
void OuvrirJournal();
// At unload, after the shutdown chain.
void FermerJournal();

// One line of the journal, built in place and written whole. A line that
// would not fit is cut, marked with "...", and still ends the line.
class LigneJournal {
public:
    static constexpr size_t TAILLE = 1024;

    LigneJournal &Texte(const char *texte);
    LigneJournal &Format(const char *format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // A caller's text, quoted, read at most `maximum` bytes far (the bound
    // the library reads it with): `"ABC"`; bytes outside printable ASCII,
    // '"' and '\' escaped; "..." after the quote when it goes on; `null`.
    LigneJournal &Cite(const char *texte, size_t maximum);
    // Bytes in hex without spaces, at most `maximum` of them, then "..."
    // when there are more.
    LigneJournal &Hex(const uint8_t *octets, size_t taille, size_t maximum);
    // The date and time of `microsecondes` since 1970, UTC, ISO 8601:
    // 2026-12-25T16:50:19.123456Z.
    LigneJournal &Date(uint64_t microsecondes);
    // Ends the line, and answers its text and length.
    const char *Terminer(size_t *longueur);

private:
    void Ajouter(const char *octets, size_t n);

    char texte_[TAILLE];
    size_t longueur_ = 0;
    bool coupee_ = false;
};

// Appends the line to the journal in one write; nothing when it is off.
void EcrireLigneJournal(LigneJournal &ligne);

}  // namespace mirdo

#endif
