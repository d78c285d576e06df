// The connected channels live in a fixed table of plain data that nothing
// ever destroys: a process that exits with sessions open has its exit
// handlers run before the library's unload calls ProDisconnect and
// ProTermin, and on Windows the system detaches this driver before the
// library. What the driver needs then must still be there (docs/pilotes.md).
#include "canaux.h"

#include <mutex>
#include <new>

#include "verrou.h"

#include "verrou.h"

namespace pilote_simule {
namespace {

// At most this many channels connected at once: the library drives at most
// 255 channels.
constexpr int NB_CANAUX = 256;

struct Canal {
    bool connecte;
    uint16_t cle;
    Reglages reglages;
};

struct Table {
    pilote_reel::Verrou verrou;  // zero is unlocked: ready in the zeroed storage
    Canal canaux[NB_CANAUX];
};

// Built on first use in static storage and never destroyed.
Table &LaTable()
{
    alignas(Table) static unsigned char stockage[sizeof(Table)];
    static Table *table = new (stockage) Table();
    return *table;
}

uint16_t Cle(uint32_t typeCanal, uint32_t numIndex)
{
    return static_cast<uint16_t>(((typeCanal & 0xFF) << 8) | (numIndex & 0xFF));
}

// The channel's slot, or with `libre` a free one when it has none; null
// when neither is found.
Canal *Trouver(Table &t, uint16_t cle, bool libre)
{
    Canal *vide = nullptr;
    for (Canal &c : t.canaux) {
        if (c.connecte && c.cle == cle)
            return &c;
        if (!c.connecte && vide == nullptr)
            vide = &c;
    }
    return libre ? vide : nullptr;
}

}  // namespace

bool Connecter(uint32_t typeCanal, uint32_t numIndex, const Reglages &reglages)
{
    Table &t = LaTable();
    std::lock_guard<pilote_reel::Verrou> garde(t.verrou);
    Canal *c = Trouver(t, Cle(typeCanal, numIndex), true);
    if (c == nullptr)
        return false;
    c->connecte = true;
    c->cle = Cle(typeCanal, numIndex);
    c->reglages = reglages;
    return true;
}

void Deconnecter(uint32_t typeCanal, uint32_t numIndex)
{
    Table &t = LaTable();
    std::lock_guard<pilote_reel::Verrou> garde(t.verrou);
    Canal *c = Trouver(t, Cle(typeCanal, numIndex), false);
    if (c != nullptr)
        c->connecte = false;
}

void ToutDeconnecter()
{
    Table &t = LaTable();
    std::lock_guard<pilote_reel::Verrou> garde(t.verrou);
    for (Canal &c : t.canaux)
        c.connecte = false;
}

bool LireCanal(uint32_t typeCanal, uint32_t numIndex, Reglages *reglages)
{
    Table &t = LaTable();
    std::lock_guard<pilote_reel::Verrou> garde(t.verrou);
    const Canal *c = Trouver(t, Cle(typeCanal, numIndex), false);
    if (c == nullptr)
        return false;
    *reglages = c->reglages;
    return true;
}

}  // namespace pilote_simule
