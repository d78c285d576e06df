/*
 * Holds calls at one gate per entry point and counts those inside. A Passage counts its call in,
 * waits while the gate is closed, and counts it out when destroyed. One mutex guards both arrays,
 * and one condition serves held calls and AttendreAppels alike, hence notify_all: waking a single
 * waiter could pick one whose test is still false.
 */
#include "porte.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pilote_test {
namespace {

constexpr size_t NB_POINTS = static_cast<size_t>(Point::Nombre);

// One condition for every change a waiter looks for: a gate opening and the
// count of calls inside an entry point.
std::mutex verrou;
std::condition_variable changement;
std::array<bool, NB_POINTS> fermee{};
std::array<uint32_t, NB_POINTS> enCours{};

size_t Rang(Point point)
{
    return static_cast<size_t>(point);
}

}  // namespace

void FermerPorte(Point point)
{
    std::lock_guard<std::mutex> garde(verrou);
    fermee[Rang(point)] = true;
}

void OuvrirPorte(Point point)
{
    {
        std::lock_guard<std::mutex> garde(verrou);
        fermee[Rang(point)] = false;
    }
    changement.notify_all();
}

void OuvrirPortes()
{
    {
        std::lock_guard<std::mutex> garde(verrou);
        fermee.fill(false);
    }
    changement.notify_all();
}

uint32_t AppelsEnCours(Point point)
{
    std::lock_guard<std::mutex> garde(verrou);
    return enCours[Rang(point)];
}

bool AttendreAppels(Point point, uint32_t nombre, uint32_t delaiMs)
{
    std::unique_lock<std::mutex> garde(verrou);
    // Tests the calls inside at one moment, not a running total; a nombre of 0 succeeds at once.
    return changement.wait_for(garde, std::chrono::milliseconds(delaiMs),
                               [point, nombre] { return enCours[Rang(point)] >= nombre; });
}

Passage::Passage(Point point) : point_(point)
{
    std::unique_lock<std::mutex> garde(verrou);
    // Counted before the wait, so that AttendreAppels can see calls held at a closed gate.
    ++enCours[Rang(point_)];
    changement.notify_all();
    changement.wait(garde, [this] { return !fermee[Rang(point_)]; });
}

Passage::~Passage()
{
    {
        std::lock_guard<std::mutex> garde(verrou);
        --enCours[Rang(point_)];
    }
    changement.notify_all();
}

}  // namespace pilote_test
