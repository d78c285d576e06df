// The gates of the entry points, which let a test hold calls inside the
// driver and know when they are there: ProExchange's holds exchanges while
// the library has released the busy mark, ProConnect's holds a call that
// the library makes with the mark held.
#ifndef PILOTE_TEST_PORTE_H
#define PILOTE_TEST_PORTE_H

#include <cstdint>

#include "journal.h"

namespace pilote_test {

void FermerPorte(Point point);
void OuvrirPorte(Point point);
void OuvrirPortes();
uint32_t AppelsEnCours(Point point);
bool AttendreAppels(Point point, uint32_t nombre, uint32_t delaiMs);

// One call inside an entry point: counted from construction to destruction;
// the constructor waits while the entry point's gate is closed.
class Passage {
public:
    explicit Passage(Point point);
    ~Passage();
    Passage(const Passage &) = delete;
    Passage &operator=(const Passage &) = delete;

private:
    Point point_;
};

}  // namespace pilote_test

#endif
