#include "plateforme_essai.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace mirdo::test {

namespace {
constexpr uint32_t ID_TIMER_MANUEL = 0x7E57;

// The real timer's callback passes through here, so that a test can wait for
// ticks as events instead of sleeping.
struct Tics {
    std::mutex m;
    std::condition_variable cv;
    uint32_t nombre = 0;
    RappelTimer rappel = nullptr;
};
Tics &tics()
{
    static Tics t;
    return t;
}
}  // namespace

void PlateformeEssai::TicReel()
{
    Tics &t = tics();
    RappelTimer rappel;
    {
        std::lock_guard<std::mutex> verrou(t.m);
        rappel = t.rappel;
    }
    if (rappel != nullptr)
        rappel();
    std::lock_guard<std::mutex> verrou(t.m);
    ++t.nombre;
    t.cv.notify_all();
}

uint32_t PlateformeEssai::TicsReels() const
{
    std::lock_guard<std::mutex> verrou(tics().m);
    return tics().nombre;
}

bool PlateformeEssai::AttendreTicsReels(uint32_t n, uint32_t delaiMs)
{
    std::unique_lock<std::mutex> verrou(tics().m);
    return tics().cv.wait_for(verrou, std::chrono::milliseconds(delaiMs),
                              [n] { return tics().nombre >= n; });
}

bool PlateformeEssai::Faute::Echoue()
{
    const uint64_t n = ++compte;
    const uint64_t r = rang.load();
    return r != 0 && (n == r || (ensuite.load() && n > r));
}

void PlateformeEssai::EchouerAllocation(uint64_t n, bool ensuite)
{
    fauteAllocation_.compte = 0;
    fauteAllocation_.ensuite = ensuite;
    fauteAllocation_.rang = n;
}

void PlateformeEssai::EchouerBloc(uint64_t n, bool ensuite)
{
    fauteBloc_.compte = 0;
    fauteBloc_.ensuite = ensuite;
    fauteBloc_.rang = n;
}

uint32_t PlateformeEssai::RepertoireWindows(char *tampon, uint32_t taille)
{
    if (sansRepertoire)
        return 0;
    if (repertoire.empty())
        return Cible().RepertoireWindows(tampon, taille);
    if (repertoire.size() >= taille)
        return 0;
    std::memcpy(tampon, repertoire.c_str(), repertoire.size() + 1);
    return static_cast<uint32_t>(repertoire.size());
}

void *PlateformeEssai::Allouer(size_t taille)
{
    ++allocations_;
    if (fauteAllocation_.Echoue())
        return nullptr;
    void *bloc = Cible().Allouer(taille);
    if (bloc != nullptr)
        ++allocationsVivantes_;
    return bloc;
}

void PlateformeEssai::Liberer(void *bloc)
{
    if (bloc != nullptr)
        --allocationsVivantes_;
    Cible().Liberer(bloc);
}

PoigneeBloc PlateformeEssai::BlocAllouer(uint32_t drapeaux, uint32_t taille)
{
    if (fauteBloc_.Echoue())
        return 0;
    PoigneeBloc bloc = Cible().BlocAllouer(drapeaux, taille);
    if (bloc != 0)
        ++blocsVivants_;
    return bloc;
}

void PlateformeEssai::BlocLiberer(PoigneeBloc bloc)
{
    if (bloc != 0)
        --blocsVivants_;
    Cible().BlocLiberer(bloc);
}

void *PlateformeEssai::ChargerBibliotheque(const char *chemin)
{
    if (!refuserBibliotheque.empty() && std::strstr(chemin, refuserBibliotheque.c_str()) != nullptr)
        return nullptr;
    if (autourDuChargeur)
        autourDuChargeur(true);
    void *bibliotheque = Cible().ChargerBibliotheque(chemin);
    if (autourDuChargeur)
        autourDuChargeur(false);
    return bibliotheque;
}

uint32_t PlateformeEssai::DemarrerTimer(RappelTimer rappel)
{
    if (timerRefuse)
        return 0;
    ++timersDemarres_;
    if (timerReel) {
        {
            std::lock_guard<std::mutex> verrou(tics().m);
            tics().rappel = rappel;
            tics().nombre = 0;
        }
        return Cible().DemarrerTimer(TicReel);
    }
    rappel_ = rappel;
    return ID_TIMER_MANUEL;
}

bool PlateformeEssai::ArreterTimer(uint32_t id)
{
    if (timerReel)
        return Cible().ArreterTimer(id);
    if (id != ID_TIMER_MANUEL || rappel_ == nullptr)
        return false;
    rappel_ = nullptr;
    return true;
}

bool PlateformeEssai::Tic()
{
    if (rappel_ == nullptr)
        return false;
    rappel_();
    return true;
}

}  // namespace mirdo::test
