// The setting the demo plays in, made before the library is loaded and
// taken down after it is unloaded: a private directory for the trace file,
// and mirdo.ini with the simulated driver where the library will read them.
//
// Where the Windows directory can be chosen (Linux), the two files go into
// the private directory too. Where it cannot (Windows), they go into the
// system's Windows directory, and only when it holds no mirdo.ini: the demo
// never replaces an installed configuration.
#ifndef MIRDO_OUTILS_INSTALLATION_DEMO_H
#define MIRDO_OUTILS_INSTALLATION_DEMO_H

#include <string>
#include <vector>

namespace mirdo::outils {

struct SourcesDemo {
    std::string configuration;  // the example file to copy
    std::string pilote;         // the simulated driver's file
};

class InstallationDemo {
public:
    InstallationDemo() = default;
    // Removes what was installed, and the private directory with its content.
    ~InstallationDemo();
    InstallationDemo(const InstallationDemo &) = delete;
    InstallationDemo &operator=(const InstallationDemo &) = delete;

    // false, with the reason, when a step fails; what was done before is
    // still taken down by the destructor.
    bool Preparer(const SourcesDemo &sources, std::string &raison);

    // Both end with their separator.
    const std::string &RepertoirePrive() const { return prive_; }
    const std::string &RepertoireWindows() const { return windows_; }
    // True when the files went into the system's own Windows directory.
    bool DansRepertoireSysteme() const { return systeme_; }
    const std::string &FichierPiloteInstalle() const { return pilote_; }

private:
    bool CreerRepertoirePrive(std::string &raison);
    bool ChoisirRepertoireWindows(std::string &raison);
    bool Installer(const SourcesDemo &sources, std::string &raison);

    std::string prive_;
    std::string windows_;
    std::string pilote_;
    bool systeme_ = false;
    std::vector<std::string> installes_;
};

}  // namespace mirdo::outils

#endif
