// The table of subcommands, the dispatch and the help. A new subcommand is one
// entry here and one commande_<name>.cpp.
#include "mirdo/commandes/commandes.h"

#include <cstddef>

#include "mirdo/commandes/client_mirdo.h"

// The tool's own version: the project's, given by the build.
#ifndef MIRDO_VERSION_OUTIL
#define MIRDO_VERSION_OUTIL "3.5.0"
#endif

namespace mirdo::outils {
namespace {

// Takes the tool's command line from its first word to its exit status. ExecuterMirdo calls
// Distribuer, which answers the tool's own options or looks the command up in the table and runs
// its function with the remaining words, then checks that the output was really written. The table
// also feeds the help and the usage messages, so an entry added there is dispatched and documented
// at once. Help that was asked for goes to the output; the same list shown after a mistake goes to
// the error stream.
constexpr size_t LARGEUR_SYNTAXE = 22;

void EcrireListe(std::ostream &flux)
{
    flux << "usage: mirdo COMMAND [ARGUMENTS]\n";
    for (const SousCommande &c : SousCommandes()) {
        // A syntax of up to 22 characters is padded to 22: "trace FILE [--json]" has 19 and gets 3
        // spaces. "check [PATH] [--dot | --json]" has 29, so a line break and 30 spaces follow it.
        // The 8 are the width of "  mirdo ", and with the two spaces written before the summary,
        // both cases start it after 32 characters.
        std::string syntaxe = c.syntaxe;
        // A long syntax keeps its line; the summary goes under it, in its column.
        if (syntaxe.size() > LARGEUR_SYNTAXE)
            syntaxe += "\n" + std::string(8, ' ') + std::string(LARGEUR_SYNTAXE, ' ');
        else
            syntaxe.resize(LARGEUR_SYNTAXE, ' ');
        flux << "  mirdo " << syntaxe << "  " << c.resume << '\n';
    }
}

void EcrireAideCommande(std::ostream &flux, const SousCommande &c)
{
    flux << "usage: mirdo " << c.syntaxe << "\n\n";
    // An entry without details has an empty string there, as help does, and shows its summary
    // instead. The first character is read without a test, so the field must not be null.
    if (*c.detail != '\0')
        flux << c.detail;
    else
        flux << c.resume << '\n';
}

// Matches the whole word only. Distribuer uses it twice: for the first word of the command line
// and for a word standing alone after a command.
bool EstDemandeAide(const std::string &argument)
{
    return argument == "--help" || argument == "-h";
}

bool EstDemandeVersion(const std::string &argument)
{
    return argument == "--version" || argument == "-V";
}

// The tool's own options, then the subcommand with its arguments.
int Distribuer(const Arguments &arguments, Console &console)
{
    // "--" before the command ends the tool's own options.
    const size_t debut = !arguments.empty() && arguments[0] == "--" ? 1 : 0;
    // Covers both an empty command line and a lone "--", where debut is 1 and so is the size. Past
    // this test, arguments[debut] exists.
    if (arguments.size() == debut)
        return ErreurUsage(console, "no command given", nullptr);
    const std::string &nom = arguments[debut];
    // These options count only without a leading "--". After it they are taken for command names,
    // so "mirdo -- --help" ends as an unknown command.
    if (debut == 0 && EstDemandeAide(nom))
        return CommandeAide({}, console);
    if (debut == 0 && EstDemandeVersion(nom)) {
        // The macro is joined to its neighbours as adjacent string literals, so the build has to
        // define it as a quoted string.
        console.sortie << "mirdo " MIRDO_VERSION_OUTIL "\n";
        return SORTIE_SUCCES;
    }
    const SousCommande *commande = ChercherSousCommande(nom);
    if (commande == nullptr)
        return ErreurUsage(console, "unknown command '" + nom + "'", nullptr);
    // Drops the command name and the "--" before it, if there was one: from "--", "trace", "f"
    // only "f" remains. A command therefore never sees its own name. When the name was the last
    // word, the range is empty, which is valid.
    const Arguments reste(arguments.begin() + static_cast<std::ptrdiff_t>(debut) + 1,
                          arguments.end());
    // Help is recognised here only when it is the sole word after the command, which makes "mirdo
    // trace --help" equal to "mirdo help trace". With other words beside it, everything goes to
    // the command's own parsing.
    if (reste.size() == 1 && EstDemandeAide(reste[0]))
        return CommandeAide({nom}, console);
    return commande->executer(reste, console);
}

}  // namespace

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid between calls. The order of the entries is the order of the help. Each entry gives, in
// turn, the name typed, the syntax, the one-line summary, the detailed help and the function to
// run. CommandeAide appears in the table it reads, which is harmless because only its address is
// taken while the table is being built.
const std::vector<SousCommande> &SousCommandes()
{
    static const std::vector<SousCommande> table = {
        {"trace", "trace FILE [--json]", "show the two trees held by a trace file",
         "Shows the applications with their sessions, then the channels with their\n"
         "PADs, LADs and names. With --json, one JSON object instead (its shape is\n"
         "described in FORMAT_TRACE.md). A file that does not decode to its end (cut\n"
         "short, damaged) shows the whole entries before the fault, then says on the\n"
         "error stream at which offset and why it stops; the exit status is then 1.\n",
         CommandeTrace},
        {"demo", "demo [--config PATH] [--library PATH] [--driver PATH]",
         "play two client applications on the example configuration",
         "Sets up a private directory with the example configuration and the\n"
         "simulated reader driver, loads the library there and plays two client\n"
         "applications: sessions (one under an alias), exclusivities (one refused),\n"
         "messages, a reader context, the store through usDump, the trace file.\n"
         "Every call is shown with its status. On Windows the library reads the\n"
         "Windows directory itself: the demo puts mirdo.ini and the driver there\n"
         "only when it holds no mirdo.ini, and removes them afterwards.\n"
         "  --config PATH   another configuration with the same reader names\n"
         "                  (default: the installed example, share/mirdo/mirdo.ini)\n"
         "  --library PATH  the library to load (default: the installed one)\n"
         "  --driver PATH   the simulated driver (default: the installed one)\n"
         "The installed files are looked for from mirdo's own folder: ../lib, then\n"
         "beside mirdo, for the library and the driver; ../share/mirdo for the\n"
         "configuration.\n"
         "Exit status 1 when a step did not answer as expected.\n",
         CommandeDemo},
        {"check", "check [PATH] [--dot | --json]",
         "examine a configuration file before installing it",
         "Runs the library's own loader on the file (default: mirdo.ini in the\n"
         "Windows directory) and shows the status the library would latch, where the\n"
         "load stopped (the value as the file holds it, and why it is refused), the\n"
         "channel tree it built, and for each protocol in use its driver: NomLib,\n"
         "looked for beside the file (on Linux, then in the installed drivers'\n"
         "folder), loaded (or the system's reason for refusing it), its nine entry\n"
         "points, the optional ones that say why, its version, and what it makes of\n"
         "each of its channels' characteristics (asked of the driver, which connects\n"
         "nothing). Then the warnings, in file order: what the library accepts but\n"
         "will not do as the file seems to say\n"
         "(keys it never reads, sections beyond their count, repeated sections and\n"
         "keys, numbers that wrap or are not all read, values cut short or holding\n"
         "a ';', LAD names that another LAD answers to first).\n"
         "  --dot   the channel tree for Graphviz instead\n"
         "  --json  the whole report as JSON instead\n"
         "Exit status: 0 ready to install; 3 accepted, with warnings; 1 problems\n"
         "(the library refuses the file, some channel or driver will not work, or a\n"
         "driver refuses a channel's characteristics), or the output could not be\n"
         "written; 2 a wrong command line.\n",
         CommandeCheck},
        {"list", "list [--config-dir DIR] [--json]",
         "list the readers of the installed configuration",
         "Examines mirdo.ini as check does (the library's own loader, each driver\n"
         "loaded, identified and asked what it makes of its channels'\n"
         "characteristics; nothing is connected) and lists its readers, one per LAD,\n"
         "in the library's order: the name, its aliases, the channel (type and\n"
         "index), the PAD, the LAD, the protocol and its driver, the driver's version\n"
         "and the characteristics, marked (refused) when the driver refuses them.\n"
         "Then what keeps readers from working, as check tells it.\n"
         "  --config-dir DIR  the directory of mirdo.ini (default: the Windows\n"
         "                    directory, MIRDO_WINDIR on Linux)\n"
         "  --json            the list as JSON instead\n"
         "Exit status 1 when the library would not load the file.\n",
         CommandeList},
        {"exchange", "exchange READER [--app NAME] [--scope lad|pad|channel] HEX...",
         "send messages to a reader of the installed configuration",
         "Opens a session for NAME (default MIRDO) on READER, takes an exclusivity\n"
         "over its LAD (the default), its PAD or its whole channel, sends each\n"
         "message (hex bytes: 56, 5600FF), even after one the reader refused, and\n"
         "shows each answer in hex and ASCII, then ends the exclusivity and closes\n"
         "the session, whatever failed. After a call a driver failed in, the\n"
         "driver's name for its status and its reason (\"why:\"), asked of the\n"
         "driver; for a reader name the library does not know, the configured\n"
         "names a slip away (case, one letter). The library reads mirdo.ini and\n"
         "the drivers from its directory: MIRDO_WINDIR on Linux (else\n" MIRDO_REPERTOIRE_DEFAUT
         "), the Windows directory on Windows.\n"
         "  --library PATH    the library to load (default: the installed one, found\n"
         "                    from mirdo's folder: ../lib, then beside "
         "mirdo)\n" MIRDO_AIDE_REPERTOIRE "Exit status 1 when a call did not answer CR_OK.\n",
         CommandeExchange},
        {"version", "version [--library PATH] [--config-dir DIR]",
         "show the library's and the drivers' versions",
         "Loads the library and shows what LireVersion hands out: its version and\n"
         "each identified driver's, with the status of the initialisation it ran on\n"
         "the configuration of its directory: MIRDO_WINDIR on Linux (else\n"
         "" MIRDO_REPERTOIRE_DEFAUT "), the Windows directory on Windows.\n"
         "  --library PATH    the library to load (default: the installed one, found\n"
         "                    from mirdo's folder: ../lib, then beside "
         "mirdo)\n" MIRDO_AIDE_REPERTOIRE "Exit status 1 when that status is not CR_OK.\n",
         CommandeVersion},
        {"help", "help [COMMAND]", "show this help, or one command's", "", CommandeAide},
    };
    return table;
}

// Compares the exact name, case included, and answers null when none matches. The pointer refers
// to the shared table: the caller must not delete it and may keep it. Commands also look
// themselves up by their literal name to get their usage line, so renaming an entry means changing
// that literal as well; otherwise their usage errors would show the whole list.
const SousCommande *ChercherSousCommande(const std::string &nom)
{
    for (const SousCommande &c : SousCommandes())
        if (nom == c.nom)
            return &c;
    return nullptr;
}

// The entry point around the dispatch. The command's status is kept aside until the flush has told
// whether its output got through.
int ExecuterMirdo(const Arguments &arguments, Console &console)
{
    const int statut = Distribuer(arguments, console);
    // Output that never reached its file is a failure, whatever the command
    // did: a report cut off by a full disk must not read as done, nor as
    // done with warnings (check's 3). Said once, here, for every command.
    if (console.sortie.flush())
        return statut;
    console.erreurs << "mirdo: the output could not be written\n";
    // A wrong command line stays 2, since its message went to the error stream and the cause is
    // still the command line. Other statuses become a failure: a 0, or check's 3, is answered as
    // 1.
    return statut == SORTIE_USAGE ? statut : SORTIE_ECHEC;
}

// Writes the message with the usage of the given command or, for null, the list of all commands.
// It returns the usage status, so a caller can report and leave in one statement. Nothing goes to
// the output, which keeps a redirected report free of error text.
int ErreurUsage(Console &console, const std::string &message, const SousCommande *commande)
{
    console.erreurs << "mirdo: " << message << '\n';
    if (commande != nullptr)
        console.erreurs << "usage: mirdo " << commande->syntaxe << '\n';
    else
        EcrireListe(console.erreurs);
    return SORTIE_USAGE;
}

// Serves the help command and also the --help forms, for which Distribuer passes either no word or
// the command's name. With a name it shows that command's help, without one the general page. More
// than one word is refused before any lookup.
int CommandeAide(const Arguments &arguments, Console &console)
{
    if (arguments.size() > 1)
        return ErreurUsage(console, "help takes at most one command name",
                           ChercherSousCommande("help"));
    if (arguments.size() == 1) {
        const SousCommande *commande = ChercherSousCommande(arguments[0]);
        // Reached by a mistyped name, as in "mirdo help chek". Passing null makes ErreurUsage
        // print the whole list, where the right name can be found.
        if (commande == nullptr)
            return ErreurUsage(console, "unknown command '" + arguments[0] + "'", nullptr);
        EcrireAideCommande(console.sortie, *commande);
        return SORTIE_SUCCES;
    }
    console.sortie << "mirdo: looks into a MIRDOW32 store and tries an installation.\n\n";
    EcrireListe(console.sortie);
    console.sortie << "\n  mirdo --version         show the tool's version\n"
                      "  mirdo COMMAND --help    show one command's help\n"
                      "\"--\" ends the options: the words after it are arguments.\n"
                      "\nexit status: 0 done, 1 a failure (see each command's help),"
                      " 2 a wrong command line\n";
    return SORTIE_SUCCES;
}

}  // namespace mirdo::outils
