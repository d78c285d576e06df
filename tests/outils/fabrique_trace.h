// Trace files built by hand for the tools' tests: records laid out with the
// store's own offsets, entries kept apart until assembled so that a test can
// spoil one field of one record.
#ifndef MIRDO_TESTS_OUTILS_FABRIQUE_TRACE_H
#define MIRDO_TESTS_OUTILS_FABRIQUE_TRACE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mirdo::essais {

struct EntreeTrace {
    uint16_t genre;
    std::vector<uint8_t> enr;  // the record, its full size
};

class FabriqueTrace {
public:
    FabriqueTrace &Application(const std::string &nom, uint16_t exclusivite = 0);
    FabriqueTrace &Session(uint16_t num, const std::string &lecteur, uint16_t exclusivite = 0,
                           uint32_t hContexte = 0, uint16_t tailleContexte = 0);
    FabriqueTrace &Canal(uint8_t type, const std::string &index, uint16_t connexion,
                         uint16_t protocole, const std::string &caracteristiques,
                         uint16_t horsService = 0, uint16_t nbSessions = 0,
                         uint16_t exclusivite = 0);
    FabriqueTrace &PAD(uint8_t num, uint16_t exclusivite = 0);
    FabriqueTrace &LAD(uint8_t num, uint16_t exclusivite = 0, uint32_t hContexte = 0,
                       uint16_t tailleContexte = 0, uint16_t etatEchange = 0);
    FabriqueTrace &Nom(uint16_t alias, const std::string &nom);

    // The file: each entry's marker then its record.
    std::vector<uint8_t> Octets() const;
    // Offset of entry i's marker in Octets().
    size_t Position(size_t i) const;
    // The last entry's record, to spoil.
    std::vector<uint8_t> &Dernier() { return entrees.back().enr; }

    std::vector<EntreeTrace> entrees;

private:
    std::vector<uint8_t> &Nouveau(uint16_t genre);
};

// Writes a text and its terminator into a record.
void EcrireTexte(std::vector<uint8_t> &enr, uint16_t position, const std::string &texte);

// One application with one session (LECT1), then one channel with one PAD,
// one LAD and the LAD's own name: 325 bytes.
FabriqueTrace Exemple325();
// Its channel tree alone: 199 bytes.
FabriqueTrace Exemple199();

}  // namespace mirdo::essais

#endif
