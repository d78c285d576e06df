// The real library, loaded at run time the way a client application loads
// it, and what the tool needs to know of the system around it. Every
// difference between Linux and Windows in the client commands is kept here.
//
// The client commands (demo, exchange, version) call only the ten exported
// calls, resolved by name: what they show is what an application would get.
#ifndef MIRDO_OUTILS_BIBLIOTHEQUE_MIRDO_H
#define MIRDO_OUTILS_BIBLIOTHEQUE_MIRDO_H

#include <string>

#include "mirdo.h"

namespace mirdo::outils {

// The ten calls, with the pointer types of mirdo.h.
struct AppelsMirdo {
#define MIRDO_CHAMP_APPEL(nom) nom##_t nom;
    MIRDO_APPELS(MIRDO_CHAMP_APPEL)
#undef MIRDO_CHAMP_APPEL
};

class BibliothequeMirdo {
public:
    BibliothequeMirdo() = default;
    ~BibliothequeMirdo() { Decharger(); }
    BibliothequeMirdo(const BibliothequeMirdo &) = delete;
    BibliothequeMirdo &operator=(const BibliothequeMirdo &) = delete;

    // Loads the file and resolves the ten calls. false, with the reason in
    // Raison() and nothing left loaded, when the system refuses the file or
    // one of the calls is missing.
    bool Charger(const std::string &chemin);
    // Unloading runs the library's shutdown chain (drivers unloaded, trace
    // file removed after a clean shutdown).
    void Decharger();
    const AppelsMirdo &Appels() const { return appels_; }
    const std::string &Raison() const { return raison_; }

private:
    void *poignee_ = nullptr;
    AppelsMirdo appels_{};
    std::string raison_;
};

// The directory of the running program, ending with its separator: the
// library and the simulated driver are built beside the tool.
std::string RepertoireOutil();
// "libmirdo.so.3" or "MIRDOW32.dll".
std::string FichierBibliothequeMirdo();
// A driver's file name: "pilote_simule" gives pilote_simule.so or .dll.
std::string FichierPilote(const std::string &nom);
char SeparateurChemins();

// Where the library reads mirdo.ini and its drivers. On Linux a process
// chooses it before loading the library (MIRDO_WINDIR, else the build's
// default); on Windows it is the system's Windows directory, which every
// application of the machine shares.
bool RepertoireWindowsAuChoix();
// That directory as the library will find it, ending with its separator;
// empty when it cannot be obtained.
std::string RepertoireWindowsCourant();

// Points the next loads of the library at `repertoire` for the lifetime of
// the object, then puts the previous choice back. Does nothing where the
// directory cannot be chosen.
class ChoixRepertoireWindows {
public:
    explicit ChoixRepertoireWindows(const std::string &repertoire);
    ~ChoixRepertoireWindows();
    ChoixRepertoireWindows(const ChoixRepertoireWindows &) = delete;
    ChoixRepertoireWindows &operator=(const ChoixRepertoireWindows &) = delete;

private:
    bool avait_ = false;
    std::string ancien_;
};

}  // namespace mirdo::outils

#endif
