// The services the core needs from the system it runs on.
//
// One abstract interface; src/platform/win32/ implements it with the Win32
// services, src/platform/posix/ with our own POSIX layer. Exactly one of them
// is compiled into a build, and the core never asks which. Each folder
// declares its class once, in a private header, and defines its methods in
// the files of their concerns. Tests derive from RelaisPlateforme
// (tests/support/plateforme_essai.h) to fail a chosen request or to
// redirect a directory without touching the core.
//
// Unless a function says otherwise it may be called from any thread.
#ifndef MIRDO_PLATFORM_H
#define MIRDO_PLATFORM_H

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace mirdo {

// Handle of a movable global memory block: 32 bits wide, because it is stored
// in the 4-byte hContexte fields of the records. 0 means none.
using PoigneeBloc = uint32_t;

// Flags of a global memory block: movable and zero-initialised (0x42).
constexpr uint32_t BLOC_MOBILE = 0x0002;
constexpr uint32_t BLOC_ZERO = 0x0040;

// An area of the caller's memory, for the write probe.
struct ZoneMemoire {
    const void *adresse;
    size_t taille;
};

// A file opened for appending (OuvrirAjout). 0 means none.
using PoigneeAjout = uintptr_t;

// Called by the timer once per tick.
using RappelTimer = void (*)();

// Called once at process exit (InscrireSortie).
using RappelSortie = void (*)();

// What tells one file from another whatever its name: the volume (device)
// and the file's number on it, with its size and last modification time, so
// that a file deleted and another created under its number is not taken for
// it. All zero: no file.
struct IdentiteFichier {
    uint64_t volume;
    uint64_t numero;
    uint64_t taille;
    uint64_t modification;

    bool operator==(const IdentiteFichier &autre) const
    {
        return volume == autre.volume && numero == autre.numero && taille == autre.taille &&
               modification == autre.modification;
    }
};

class Plateforme {
public:
    virtual ~Plateforme() = default;

    // Copies the Windows directory (the directory of mirdo.ini and of the
    // drivers) into `tampon` of `taille` bytes, terminated. Answers its length
    // without terminator, 0 when it cannot be obtained or does not fit.
    virtual uint32_t RepertoireWindows(char *tampon, uint32_t taille) = 0;

    // The path separator of this system, appended to the Windows directory.
    virtual char Separateur() = 0;

    // Copies the folder of the drivers installed with the library, ending
    // with its separator, into `tampon` of `taille` bytes, terminated: where
    // a NomLib that is not in the Windows directory is looked for next.
    // Answers its length without terminator; 0 where the build has no such
    // folder (Windows, where drivers live in the Windows directory) or it
    // cannot be obtained or does not fit.
    virtual uint32_t RepertoirePilotesInstalles(char *tampon, uint32_t taille) = 0;

    // Reads a key of an ini file as GetPrivateProfileStringA does: the value,
    // or `defaut` when the file, section or key is absent, cut to taille - 1
    // characters and terminated. Answers the number of characters copied.
    virtual uint32_t LireProfilTexte(const char *section, const char *cle, const char *defaut,
                                     char *tampon, uint32_t taille, const char *fichier) = 0;

    // Reads a key as GetPrivateProfileIntA does: the value's leading number
    // wrapped to 32 bits, or `defaut` when the file, section or key is absent
    // or the value is empty.
    virtual uint32_t LireProfilEntier(const char *section, const char *cle, int32_t defaut,
                                      const char *fichier) = 0;

    // The reads of one load. Between OuvrirLectureProfils and
    // FermerLectureProfils a file is looked at once, at its first read, and
    // then taken as it was (a load reads thousands of keys of one file that
    // does not change meanwhile); FermerLectureProfils also forgets what the
    // reads kept of the files, so that its memory is returned. Outside, every
    // read sees the file as it is.
    virtual void OuvrirLectureProfils() = 0;
    virtual void FermerLectureProfils() = 0;
    // How many profile reads so far could not be completed (memory ran out
    // in the reader itself) and answered as if the key were absent. The
    // init chain compares it around each step: a configuration half read is
    // a failure for want of resources, never a smaller store. Always 0 where
    // the system's own reader is used (Windows).
    virtual uint32_t LecturesProfilEchouees() = 0;

    // Work memory: nodes, records, buffers. Allouer answers null on failure;
    // Liberer accepts null.
    virtual void *Allouer(size_t taille) = 0;
    virtual void Liberer(void *bloc) = 0;

    // Global memory blocks as GlobalAlloc/GlobalLock/GlobalUnlock/GlobalFree
    // manage them. BlocAllouer answers 0 on failure; BlocVerrouiller answers
    // the block's address (null for an unknown handle) until the matching
    // BlocDeverrouiller; BlocLiberer releases the block.
    virtual PoigneeBloc BlocAllouer(uint32_t drapeaux, uint32_t taille) = 0;
    virtual void *BlocVerrouiller(PoigneeBloc bloc) = 0;
    virtual void BlocDeverrouiller(PoigneeBloc bloc) = 0;
    virtual void BlocLiberer(PoigneeBloc bloc) = 0;

    // Dynamic libraries. ChargerBibliotheque answers null when the system
    // refuses the file; AdresseSymbole null when the name is not exported.
    virtual void *ChargerBibliotheque(const char *chemin) = 0;
    virtual void *AdresseSymbole(void *bibliotheque, const char *nom) = 0;
    virtual void LibererBibliotheque(void *bibliotheque) = 0;

    // Why the system refused the calling thread's last ChargerBibliotheque,
    // in the system's own words (dlerror; FormatMessage of GetLastError), as
    // a terminated text in `tampon` of `taille` bytes, cut when longer.
    // Call it right after the refusal, on the same thread: the system keeps
    // one reason per thread, and any later call may replace it. Answers the
    // length copied; an empty text when the system gives no reason.
    virtual uint32_t DerniereErreurChargement(char *tampon, uint32_t taille) = 0;

    // Suspends the calling thread for about `ms` milliseconds.
    virtual void Dormir(uint32_t ms) = 0;

    // Lets another thread ready to run have the processor; returns at once
    // when there is none.
    virtual void Ceder() = 0;

    // A clock that never goes back nor jumps with the time of day, in
    // nanoseconds from an origin of its own: for measuring waits, not for
    // dates. Its resolution is a microsecond or finer.
    virtual uint64_t InstantNs() = 0;

    // The wake-up of the busy mark's waiters. AttendreChangement suspends the
    // calling thread while `mot` holds `attendu`, for at most about `delaiMs`
    // milliseconds; it may also return early for no reason, so every caller
    // looks at `mot` again. ReveillerAttente wakes at least one thread
    // suspended on `mot` (all of them is allowed). A change of `mot` made
    // before ReveillerAttente is never missed: a thread that finds `mot`
    // changed when it would start waiting does not wait.
    virtual void AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu,
                                    uint32_t delaiMs) = 0;
    virtual void ReveillerAttente(const std::atomic<uint32_t> &mot) = 0;

    // True when some byte of [adresse, adresse + taille) cannot be written by
    // this process; false for taille 0. Cheap: it runs twice per exchange.
    virtual bool EstNonInscriptible(const void *adresse, size_t taille) = 0;

    // The same probe over several areas at once (the message and response
    // areas of an exchange): true when some byte of one of them cannot be
    // written. Areas of size 0 are not probed. On POSIX no system call for
    // an area of the caller's stack or of a loaded object's static data, one
    // for each other area (one for a page two areas share).
    virtual bool ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre) = 0;

    // Starts the one-second trace timer of the calling thread. On Windows the
    // ticks arrive when that thread dispatches its messages; on POSIX a thread
    // of the layer's own calls `rappel`. Answers the timer's identifier, 0 on
    // failure.
    virtual uint32_t DemarrerTimer(RappelTimer rappel) = 0;

    // Stops the timer `id` (on POSIX also joins its thread). Answers true on
    // success. Must not be called from the timer's callback.
    virtual bool ArreterTimer(uint32_t id) = 0;

    // An identifier of the calling thread, never 0.
    virtual uint32_t IdentifiantFil() = 0;

    // One word of the calling thread's own, null until the thread sets it
    // (the call journal keeps there what the call being journalised meets).
    // Neither reading nor setting it allocates; on Windows the system's slot
    // is taken at the first setting and given back by
    // LibererRessourcesSysteme.
    virtual void *MotDuFil() = 0;
    virtual void FixerMotDuFil(void *mot) = 0;

    // --- Files the library reads or writes (fichier_ordinaire.cpp and
    // remplacement.cpp of each folder) ---

    // True when `chemin` names a regular file that this process can open for
    // reading. The open never blocks (a FIFO named so never holds the
    // caller) and a directory, a device or a pipe answers false. When false
    // because the path does not open, errno says why (ENOENT, EACCES...); it
    // is left as it was for a directory, a device or a pipe.
    virtual bool EstFichierOrdinaire(const char *chemin) = 0;

    // Replaces the file `chemin` by `taille` bytes at once: they are written
    // to a new file of the same directory, created exclusively and without
    // following a link, which is then renamed over `chemin`. A reader of
    // `chemin` sees the former file or the new one whole, never a part; a
    // link planted under that name is replaced, its target never written.
    // The new file keeps the former one's mode, and its owner and group
    // where the process may give them (on Windows its attributes and
    // security descriptor); a file that is new gets the mode "wb" gives it.
    // A file under `chemin` that the process could not open for writing is
    // left as it is (false). When the directory takes no new file but the
    // file can be written, it is written in place instead: only then may a
    // process killed meanwhile leave a part of it.
    // Answers true and the identity of the file written; false when any step
    // fails, leaving `chemin` as it was and no new file behind (a process
    // killed meanwhile may leave its new file, under a name of its own).
    virtual bool RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                                  IdentiteFichier &identite) = 0;

    // Deletes `chemin` only when it is still the file `identite` names (the
    // file the library wrote last), never a file another program put in its
    // place; a link is not followed. Answers true when it was deleted.
    virtual bool SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite) = 0;

    // --- The call journal (journal.cpp of each folder) ---

    // Copies the value of the environment variable `nom` into `tampon` of
    // `taille` bytes, terminated. Answers its length; 0 when it is not set,
    // empty, or does not fit (then the text is empty).
    virtual uint32_t LireVariable(const char *nom, char *tampon, uint32_t taille) = 0;

    // Opens `chemin` for appending, creating it when absent (readable by
    // every user, as a log is). Answers a handle; 0 when it cannot be opened.
    virtual PoigneeAjout OuvrirAjout(const char *chemin) = 0;
    // Appends the `taille` bytes with one write at the file's end, whatever
    // other threads and processes append meanwhile: a line so written is
    // never mixed with another's. Answers true when all were written.
    virtual bool Ajouter(PoigneeAjout fichier, const void *octets, size_t taille) = 0;
    // Closes a handle of OuvrirAjout; 0 is accepted.
    virtual void FermerAjout(PoigneeAjout fichier) = 0;

    // The calling process's identifier.
    virtual uint32_t IdentifiantProcessus() = 0;
    // Microseconds since 1970-01-01 00:00 UTC, by the system's clock.
    virtual uint64_t HeureMicrosecondes() = 0;

    // --- Process exit ---

    // Has `rappel` run at process exit before the exit handlers registered
    // so far (those of the drivers loaded so far included), and when this
    // module is unloaded before the process ends. Answers false when the
    // system offers no such order: on Windows the system detaches the
    // libraries the module loaded before the module itself, and the unload
    // runs from the module's own detach.
    virtual bool InscrireSortie(RappelSortie rappel) = 0;
};

// A platform that forwards every call to another, once: a test's platform
// derives from it and overrides only the calls it changes.
class RelaisPlateforme : public Plateforme {
public:
    explicit RelaisPlateforme(Plateforme &cible) : cible_(cible) {}

    // The platform every call goes to.
    Plateforme &Cible() const { return cible_; }

    uint32_t RepertoireWindows(char *tampon, uint32_t taille) override
    {
        return cible_.RepertoireWindows(tampon, taille);
    }
    char Separateur() override { return cible_.Separateur(); }
    uint32_t RepertoirePilotesInstalles(char *tampon, uint32_t taille) override
    {
        return cible_.RepertoirePilotesInstalles(tampon, taille);
    }
    uint32_t LireProfilTexte(const char *section, const char *cle, const char *defaut, char *tampon,
                             uint32_t taille, const char *fichier) override
    {
        return cible_.LireProfilTexte(section, cle, defaut, tampon, taille, fichier);
    }
    uint32_t LireProfilEntier(const char *section, const char *cle, int32_t defaut,
                              const char *fichier) override
    {
        return cible_.LireProfilEntier(section, cle, defaut, fichier);
    }
    void OuvrirLectureProfils() override { cible_.OuvrirLectureProfils(); }
    void FermerLectureProfils() override { cible_.FermerLectureProfils(); }
    uint32_t LecturesProfilEchouees() override { return cible_.LecturesProfilEchouees(); }
    void *Allouer(size_t taille) override { return cible_.Allouer(taille); }
    void Liberer(void *bloc) override { cible_.Liberer(bloc); }
    PoigneeBloc BlocAllouer(uint32_t drapeaux, uint32_t taille) override
    {
        return cible_.BlocAllouer(drapeaux, taille);
    }
    void *BlocVerrouiller(PoigneeBloc bloc) override { return cible_.BlocVerrouiller(bloc); }
    void BlocDeverrouiller(PoigneeBloc bloc) override { cible_.BlocDeverrouiller(bloc); }
    void BlocLiberer(PoigneeBloc bloc) override { cible_.BlocLiberer(bloc); }
    void *ChargerBibliotheque(const char *chemin) override
    {
        return cible_.ChargerBibliotheque(chemin);
    }
    void *AdresseSymbole(void *bibliotheque, const char *nom) override
    {
        return cible_.AdresseSymbole(bibliotheque, nom);
    }
    void LibererBibliotheque(void *bibliotheque) override
    {
        cible_.LibererBibliotheque(bibliotheque);
    }
    uint32_t DerniereErreurChargement(char *tampon, uint32_t taille) override
    {
        return cible_.DerniereErreurChargement(tampon, taille);
    }
    void Dormir(uint32_t ms) override { cible_.Dormir(ms); }
    void Ceder() override { cible_.Ceder(); }
    uint64_t InstantNs() override { return cible_.InstantNs(); }
    void AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu,
                            uint32_t delaiMs) override
    {
        cible_.AttendreChangement(mot, attendu, delaiMs);
    }
    void ReveillerAttente(const std::atomic<uint32_t> &mot) override
    {
        cible_.ReveillerAttente(mot);
    }
    bool EstNonInscriptible(const void *adresse, size_t taille) override
    {
        return cible_.EstNonInscriptible(adresse, taille);
    }
    bool ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre) override
    {
        return cible_.ZonesNonInscriptibles(zones, nombre);
    }
    uint32_t DemarrerTimer(RappelTimer rappel) override { return cible_.DemarrerTimer(rappel); }
    bool ArreterTimer(uint32_t id) override { return cible_.ArreterTimer(id); }
    uint32_t IdentifiantFil() override { return cible_.IdentifiantFil(); }
    void *MotDuFil() override { return cible_.MotDuFil(); }
    void FixerMotDuFil(void *mot) override { cible_.FixerMotDuFil(mot); }
    bool EstFichierOrdinaire(const char *chemin) override
    {
        return cible_.EstFichierOrdinaire(chemin);
    }
    bool RemplacerFichier(const char *chemin, const void *octets, size_t taille,
                          IdentiteFichier &identite) override
    {
        return cible_.RemplacerFichier(chemin, octets, taille, identite);
    }
    bool SupprimerFichierEcrit(const char *chemin, const IdentiteFichier &identite) override
    {
        return cible_.SupprimerFichierEcrit(chemin, identite);
    }
    uint32_t LireVariable(const char *nom, char *tampon, uint32_t taille) override
    {
        return cible_.LireVariable(nom, tampon, taille);
    }
    PoigneeAjout OuvrirAjout(const char *chemin) override { return cible_.OuvrirAjout(chemin); }
    bool Ajouter(PoigneeAjout fichier, const void *octets, size_t taille) override
    {
        return cible_.Ajouter(fichier, octets, taille);
    }
    void FermerAjout(PoigneeAjout fichier) override { cible_.FermerAjout(fichier); }
    uint32_t IdentifiantProcessus() override { return cible_.IdentifiantProcessus(); }
    uint64_t HeureMicrosecondes() override { return cible_.HeureMicrosecondes(); }
    bool InscrireSortie(RappelSortie rappel) override { return cible_.InscrireSortie(rappel); }

private:
    Plateforme &cible_;
};

// The platform in use. Set to the build's own implementation at load.
Plateforme &plateforme();

// Replaces the platform in use (tests only; call while the library is idle)
// and answers the previous one.
Plateforme *InstallerPlateforme(Plateforme *nouvelle);

// The build's own implementation, defined by exactly one of the platform
// folders.
Plateforme &PlateformeSysteme();

// Releases what the build's own implementation holds for itself (cached
// profiles, timers still running, the block table once empty). Called by the
// unload after the detach, so that an unloaded library leaves nothing behind;
// the layer stays usable afterwards.
void LibererRessourcesSysteme();

}  // namespace mirdo

#endif
