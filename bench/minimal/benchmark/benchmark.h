// The part of Google Benchmark's interface that bench/*.cpp use, for the
// win32 build: Debian packages Google Benchmark for Linux only, and the
// benchmarks under wine need no more than this. Natively the real library is
// used (libbenchmark-dev). Same names, same meaning, same console columns:
// each benchmark runs until it has taken at least the minimum time
// (--benchmark_min_time, 0.5 s by default), and prints the wall time and
// CPU time per iteration, the iterations and its counters.
#ifndef MIRDO_BANC_MINIMAL_BENCHMARK_H
#define MIRDO_BANC_MINIMAL_BENCHMARK_H

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

class Counter {
public:
    enum Flags { kDefaults = 0, kIsRate = 1, kInvert = 2 };
    Counter(double valeur = 0.0, int drapeaux = kDefaults) : value(valeur), flags(drapeaux) {}
    double value;
    int flags;
};

class State {
public:
    State(int64_t iterations, std::vector<int64_t> arguments);

    // for (auto _ : state): runs the loop's body iterations() times, timing
    // it. The loop variable is never read: its type says so to the compiler.
    struct __attribute__((unused)) Tour {};
    class Iterateur {
    public:
        Iterateur(State *etat, int64_t reste) : etat_(etat), reste_(reste) {}
        Tour operator*() const { return Tour{}; }
        Iterateur &operator++()
        {
            --reste_;
            return *this;
        }
        bool operator!=(const Iterateur &) const;

    private:
        State *etat_;
        int64_t reste_;
    };
    Iterateur begin();
    Iterateur end() { return Iterateur(nullptr, 0); }

    int64_t range(size_t i = 0) const { return arguments_.at(i); }
    int64_t iterations() const { return iterations_; }
    void PauseTiming();
    void ResumeTiming();
    void SkipWithError(const char *message);

    std::map<std::string, Counter> counters;

    // For the runner.
    double Secondes() const { return secondes_; }
    double SecondesCpu() const { return secondesCpu_; }
    bool EnErreur() const { return !erreur_.empty(); }
    const std::string &Erreur() const { return erreur_; }

private:
    friend class Iterateur;
    void Demarrer();
    void Arreter();

    int64_t iterations_;
    std::vector<int64_t> arguments_;
    std::chrono::steady_clock::time_point debut_;
    double debutCpu_ = 0;
    double secondes_ = 0;
    double secondesCpu_ = 0;
    bool enCours_ = false;
    std::string erreur_;
};

namespace internal {

class Benchmark {
public:
    Benchmark(const char *nom, void (*fonction)(State &)) : nom_(nom), fonction_(fonction) {}
    Benchmark *Arg(int64_t argument)
    {
        arguments_.push_back({argument});
        return this;
    }
    Benchmark *Args(const std::vector<int64_t> &arguments)
    {
        arguments_.push_back(arguments);
        return this;
    }
    // A fixed number of iterations instead of the minimum time.
    Benchmark *Iterations(int64_t iterations)
    {
        iterations_ = iterations;
        return this;
    }
    Benchmark *Unit(TimeUnit unite)
    {
        unite_ = unite;
        return this;
    }
    // Iterations are timed on the steady clock whatever is asked.
    Benchmark *UseRealTime() { return this; }

    const std::string &Nom() const { return nom_; }
    void (*Fonction() const)(State &) { return fonction_; }
    const std::vector<std::vector<int64_t>> &Arguments() const { return arguments_; }
    TimeUnit Unite() const { return unite_; }
    int64_t IterationsFixees() const { return iterations_; }

private:
    std::string nom_;
    void (*fonction_)(State &);
    std::vector<std::vector<int64_t>> arguments_;
    TimeUnit unite_ = kNanosecond;
    int64_t iterations_ = 0;
};

Benchmark *Enregistrer(const char *nom, void (*fonction)(State &));
void NePasOptimiser(const void *adresse);

}  // namespace internal

// Keeps the compiler from dropping the computation of `valeur`.
template <typename T>
inline void DoNotOptimize(T &&valeur)
{
    internal::NePasOptimiser(&valeur);
}

void Initialize(int *argc, char **argv);
void RunSpecifiedBenchmarks();

}  // namespace benchmark

#define MIRDO_BANC_CONCAT2(a, b) a##b
#define MIRDO_BANC_CONCAT(a, b)  MIRDO_BANC_CONCAT2(a, b)
#define BENCHMARK(fonction)                                                             \
    static ::benchmark::internal::Benchmark *MIRDO_BANC_CONCAT(mirdo_banc_, __LINE__) = \
        ::benchmark::internal::Enregistrer(#fonction, fonction)
#define BENCHMARK_MAIN()                       \
    int main(int argc, char **argv)            \
    {                                          \
        ::benchmark::Initialize(&argc, argv);  \
        ::benchmark::RunSpecifiedBenchmarks(); \
        return 0;                              \
    }                                          \
    int main(int, char **)

#endif
