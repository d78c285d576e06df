// A relay of the platform for the tests: forwards to the build's own
// platform, and on demand fails the n-th memory request, refuses a driver
// library, answers another Windows directory, or hands the trace timer to the
// test, which then fires its ticks by hand.
#ifndef MIRDO_TESTS_PLATEFORME_ESSAI_H
#define MIRDO_TESTS_PLATEFORME_ESSAI_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "frame/marque.h"
#include "platform/platform.h"

namespace mirdo::test {

class PlateformeEssai final : public RelaisPlateforme {
public:
    PlateformeEssai() : RelaisPlateforme(PlateformeSysteme()) {}

    // --- what the tests set ---
    // Answered as the Windows directory when not empty; `sansRepertoire`
    // makes the directory impossible to obtain.
    std::string repertoire;
    bool sansRepertoire = false;
    // Work memory: request number `n` (from 1, counted since the last
    // EchouerAllocation) fails, and every later one too when `ensuite`.
    void EchouerAllocation(uint64_t n, bool ensuite = false);
    // The same for global memory blocks.
    void EchouerBloc(uint64_t n, bool ensuite = false);
    // A library whose path contains this text is refused by the system.
    std::string refuserBibliotheque;
    // Called just before (true) and after (false) the system loads a
    // library: the allocation sweep tells the system loader's allocations.
    std::function<void(bool)> autourDuChargeur;
    // Called on the probing thread once a write probe has answered: a test
    // knows then that the call has read the sizes it probed with.
    std::function<void()> apresSonde;
    // The trace timer: by hand (the default) or the real one; refused.
    bool timerReel = false;
    bool timerRefuse = false;
    // The busy mark's wake-ups are dropped: a sleeper then has only its own
    // re-check to find its turn.
    std::atomic<bool> reveilsPerdus{false};

    // --- what the tests observe ---
    int64_t AllocationsVivantes() const { return allocationsVivantes_.load(); }
    int64_t BlocsVivants() const { return blocsVivants_.load(); }
    uint64_t Allocations() const { return allocations_.load(); }
    uint32_t SondesEcriture() const { return sondes_.load(); }
    // Probes run while the busy mark was held (the services probe before).
    uint32_t SondesSousMarque() const { return sondesSousMarque_.load(); }
    // The busy mark's sleeps so far, and the longest one asked for.
    uint32_t SommeilsMarque() const { return sommeils_.load(); }
    uint32_t PlusLongSommeilMs() const { return plusLongSommeil_.load(); }
    bool TimerActif() const { return rappel_ != nullptr; }
    uint32_t TimersDemarres() const { return timersDemarres_; }
    // Fires one tick of a timer held by hand; false when none runs.
    bool Tic();
    // Ticks of the real timer seen so far (each counted after its callback
    // returned); waits until there are at least `n`, at most `delaiMs`.
    uint32_t TicsReels() const;
    bool AttendreTicsReels(uint32_t n, uint32_t delaiMs);

    // --- the calls it changes; every other goes to the build's own ---
    uint32_t RepertoireWindows(char *tampon, uint32_t taille) override;
    void *Allouer(size_t taille) override;
    void Liberer(void *bloc) override;
    PoigneeBloc BlocAllouer(uint32_t drapeaux, uint32_t taille) override;
    void BlocLiberer(PoigneeBloc bloc) override;
    void *ChargerBibliotheque(const char *chemin) override;
    void AttendreChangement(const std::atomic<uint32_t> &mot, uint32_t attendu,
                            uint32_t delaiMs) override
    {
        ++sommeils_;
        for (uint32_t v = plusLongSommeil_.load();
             v < delaiMs && !plusLongSommeil_.compare_exchange_weak(v, delaiMs);) {
        }
        RelaisPlateforme::AttendreChangement(mot, attendu, delaiMs);
    }
    void ReveillerAttente(const std::atomic<uint32_t> &mot) override
    {
        if (!reveilsPerdus.load())
            RelaisPlateforme::ReveillerAttente(mot);
    }
    bool EstNonInscriptible(const void *adresse, size_t taille) override
    {
        ++sondes_;
        sondesSousMarque_ += MarqueTenue() ? 1 : 0;
        return Sondee(RelaisPlateforme::EstNonInscriptible(adresse, taille));
    }
    bool ZonesNonInscriptibles(const ZoneMemoire *zones, size_t nombre) override
    {
        ++sondes_;
        sondesSousMarque_ += MarqueTenue() ? 1 : 0;
        return Sondee(RelaisPlateforme::ZonesNonInscriptibles(zones, nombre));
    }
    uint32_t DemarrerTimer(RappelTimer rappel) override;
    bool ArreterTimer(uint32_t id) override;
    // Kept, never handed to the system: a test process must not run a
    // library's exit chain at its own exit. SortieInscrite is what was kept.
    bool InscrireSortie(RappelSortie rappel) override
    {
        ++sortiesInscrites_;
        sortie_ = rappel;
        return true;
    }
    RappelSortie SortieInscrite() const { return sortie_; }
    uint32_t SortiesInscrites() const { return sortiesInscrites_; }

private:
    bool Sondee(bool reponse)
    {
        if (apresSonde)
            apresSonde();
        return reponse;
    }
    struct Faute {
        std::atomic<uint64_t> compte{0};
        std::atomic<uint64_t> rang{0};
        std::atomic<bool> ensuite{false};
        bool Echoue();
    };

    Faute fauteAllocation_, fauteBloc_;
    std::atomic<int64_t> allocationsVivantes_{0}, blocsVivants_{0};
    std::atomic<uint64_t> allocations_{0};
    std::atomic<uint32_t> sondes_{0}, sondesSousMarque_{0};
    std::atomic<uint32_t> sommeils_{0}, plusLongSommeil_{0};
    static void TicReel();
    RappelTimer rappel_ = nullptr;
    uint32_t timersDemarres_ = 0;
    RappelSortie sortie_ = nullptr;
    uint32_t sortiesInscrites_ = 0;
};

}  // namespace mirdo::test

#endif
