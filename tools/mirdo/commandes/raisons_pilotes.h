// What a reader's driver says of a failure, for the client commands: the
// name of one of its statuses (ProStatusName) and why the channel's last
// call failed (ProLastError). The reader is found in the configuration as
// the core's examination reads it (lecteurs_configures.h); its driver is
// opened from the very file the library loaded, which the system hands back
// as the same loaded instance: the driver answers about the channel the
// library used. A driver without these entry points gives no reason, and
// the commands say so.
#ifndef MIRDO_OUTILS_RAISONS_PILOTES_H
#define MIRDO_OUTILS_RAISONS_PILOTES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirdo::outils {

class RaisonsPilotes {
public:
    // `configuration`: the mirdo.ini the library reads; examined on the
    // first question only.
    explicit RaisonsPilotes(std::string configuration);
    ~RaisonsPilotes();
    RaisonsPilotes(const RaisonsPilotes &) = delete;
    RaisonsPilotes &operator=(const RaisonsPilotes &) = delete;

    // The driver's name for `statut` ("TCP_DELAI"); empty when it gives
    // none.
    std::string NomStatut(const std::string &lecteur, uint16_t statut);
    // Why the reader's channel last failed, in the driver's words; else
    // what keeps the driver from saying ("the driver gives no reason").
    std::string Raison(const std::string &lecteur);
    // For a name the library does not know: the configured names one slip
    // away (case, one letter).
    std::vector<std::string> NomsVoisins(const std::string &lecteur);
    const std::string &Configuration() const { return configuration_; }

private:
    struct Etat;
    Etat &Examiner();

    std::string configuration_;
    std::unique_ptr<Etat> etat_;
};

}  // namespace mirdo::outils

#endif
