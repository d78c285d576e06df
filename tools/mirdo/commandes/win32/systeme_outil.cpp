// The tool's system services on Windows: the library loaded with
// LoadLibraryA, the folder of the program, the Windows directory.
#include <string>

#include "mirdo/commandes/bibliotheque_mirdo.h"
#include "mirdo/commandes/systeme_outil.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace mirdo::outils {

namespace {

// The system's own text for a load error, with its number.
std::string TexteErreur(DWORD erreur)
{
    char texte[512] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, erreur, 0, texte, sizeof texte, nullptr);
    std::string message(texte, n);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    const std::string numero = "Windows error " + std::to_string(erreur);
    return message.empty() ? numero : message + " (" + numero + ")";
}

}  // namespace

void *OuvrirBibliotheque(const std::string &chemin, std::string &raison)
{
    // A missing or damaged file must come back as a message of ours, not as
    // a dialog box on the screen.
    DWORD ancien = 0;
    const BOOL change =
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &ancien);
    HMODULE module = LoadLibraryA(chemin.c_str());
    const DWORD erreur = GetLastError();
    if (change)
        SetThreadErrorMode(ancien, nullptr);
    if (module == nullptr)
        raison = TexteErreur(erreur);
    return reinterpret_cast<void *>(module);
}

void *SymboleBibliotheque(void *poignee, const char *nom)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(poignee), nom));
}

void FermerBibliotheque(void *poignee)
{
    FreeLibrary(static_cast<HMODULE>(poignee));
}

std::string RepertoireOutil()
{
    char chemin[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, chemin, MAX_PATH);
    const std::string complet(chemin, n > 0 && n < MAX_PATH ? n : 0);
    const size_t separateur = complet.find_last_of("\\/");
    return separateur == std::string::npos ? std::string(".\\") : complet.substr(0, separateur + 1);
}

std::string FichierBibliothequeMirdo()
{
    return "MIRDOW32.dll";
}
std::string FichierPilote(const std::string &nom)
{
    return nom + ".dll";
}
char SeparateurChemins()
{
    return '\\';
}
bool RepertoireWindowsAuChoix()
{
    return false;
}

std::string RepertoireWindowsCourant()
{
    char repertoire[MAX_PATH];
    const UINT n = GetWindowsDirectoryA(repertoire, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return "";
    std::string texte(repertoire, n);
    return texte.back() == '\\' ? texte : texte + '\\';
}

ChoixRepertoireWindows::ChoixRepertoireWindows(const std::string &) {}
ChoixRepertoireWindows::~ChoixRepertoireWindows() = default;

}  // namespace mirdo::outils
