// The platform of the POSIX build: its one instance, and what carries the
// layer's state across fork.
#include <pthread.h>

#include "platform/platform.h"
#include "platform/posix/plateforme_posix.h"

namespace mirdo::posix {

namespace {

// The instance the fork handlers work on: set once, by its constructor.
PlateformePosix *instanceFork = nullptr;

}  // namespace

// The child of a fork inherits the layer's locks free and none of the
// parent's timers (docs/decisions.md says what the child may do).
PlateformePosix::PlateformePosix()
{
    instanceFork = this;
    pthread_atfork(AvantFork, ApresForkParent, ApresForkEnfant);
}

void PlateformePosix::AvantFork()
{
    instanceFork->minuteries_.Preparer();
    instanceFork->blocs_.Preparer();
}

void PlateformePosix::ApresForkParent()
{
    instanceFork->blocs_.ApresFork();
    instanceFork->minuteries_.ApresForkParent();
}

void PlateformePosix::ApresForkEnfant()
{
    instanceFork->blocs_.ApresFork();
    instanceFork->minuteries_.ApresForkEnfant();
    OublierIdentifiantFil();
}

void PlateformePosix::Vider()
{
    minuteries_.Vider();
    profil_.Vider();
    blocs_.Vider();
}

namespace {

// Never destroyed by the C++ runtime: at exit(), a library opened with
// dlopen has its static objects destroyed before its unload function runs,
// and that function still detaches through the platform. What the platform
// holds is released by LibererRessourcesSysteme, after the detach.
union Immortelle {
    Immortelle() : plateforme() {}
    ~Immortelle() {}
    PlateformePosix plateforme;
};

PlateformePosix &Instance()
{
    static Immortelle instance;
    return instance.plateforme;
}

}  // namespace

}  // namespace mirdo::posix

namespace mirdo {

Plateforme &PlateformeSysteme()
{
    return posix::Instance();
}

void LibererRessourcesSysteme()
{
    posix::Instance().Vider();
}

}  // namespace mirdo
