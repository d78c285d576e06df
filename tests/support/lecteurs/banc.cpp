#include "banc.h"

namespace mirdo::test {

const char *NomPilote(Sorte sorte)
{
    return sorte == Sorte::Tcp ? "pilote_tcp" : "pilote_serie";
}

uint16_t BaseStatuts(Sorte sorte)
{
    return sorte == Sorte::Tcp ? 0x9100 : 0x9200;
}

Banc::Banc(Sorte sorte, const ReglagesServeur &reglages, int com)
    : sorte_(sorte), serveur_(std::make_unique<Serveur>(reglages))
{
    if (sorte == Sorte::Serie && serveur_->Ecoute())
        pty_ = std::make_unique<PairePty>(serveur_->Port(), com);
}

std::string Banc::Faute() const
{
    if (!serveur_->Ecoute())
        return "no port to listen on";
    if (pty_ && !pty_->Prete())
        return pty_->Faute();
    return "";
}

std::string Banc::Texte(const std::string &options) const
{
    // A bench that could not start (Faute() says why) names no device: the
    // test fails on its Faute(), not on the text.
    std::string debut = sorte_ == Sorte::Tcp ? "127.0.0.1:" + std::to_string(serveur_->Port())
                        : pty_               ? pty_->Appareil()
                                             : "";
    return options.empty() ? debut : debut + " " + options;
}

}  // namespace mirdo::test
