// The runner of the minimal benchmark interface (benchmark/benchmark.h).
// The CPU time is std::clock()'s: under the Windows C runtime it counts the
// wall time since the process started, so the two columns agree there.
#include "benchmark/benchmark.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>

namespace benchmark {
namespace {

// Runs the registered benchmarks and prints a table of their times and counters. Static
// initialisers made by BENCHMARK fill the list through Enregistrer; main then calls Initialize
// before RunSpecifiedBenchmarks, so that the options apply. Each benchmark is expanded into its
// argument lists, and the names the filter matches go to Executer, which calls the body with a
// State. The body's range-for drives the clocks: begin() starts them, the last comparison stops
// them, and Executer reads the totals back.
struct Reglages {
    std::string filtre = ".";
    double tempsMin = 0.5;
};

Reglages &LesReglages()
{
    static Reglages r;
    return r;
}

std::vector<internal::Benchmark *> &Inscrits()
{
    // Built on first use, because registrations run during the static initialisation of other
    // files, whose order is not fixed.
    static std::vector<internal::Benchmark *> liste;
    return liste;
}

double HorlogeCpu()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// 936 with its unit ("ns", "us", ...), as Google Benchmark prints times.
std::string Temps(double secondes, TimeUnit unite)
{
    // Both tables are indexed by TimeUnit and must keep its order.
    static const char *noms[] = {"ns", "us", "ms", "s"};
    static const double facteurs[] = {1e9, 1e6, 1e3, 1};
    char texte[32];
    std::snprintf(texte, sizeof texte, "%10.0f %s", secondes * facteurs[unite], noms[unite]);
    // Small values keep three significant digits: 2.34 ns would otherwise print as 2.
    if (secondes * facteurs[unite] < 100)
        std::snprintf(texte, sizeof texte, "%10.3g %s", secondes * facteurs[unite], noms[unite]);
    return texte;
}

// A counter's value with an SI prefix: 411, 2.3u, 12.5k.
std::string ValeurSI(double valeur)
{
    static const char *prefixes[] = {"n", "u", "m", "", "k", "M", "G"};
    int rang = 3;
    double v = valeur;
    while (std::fabs(v) >= 1000 && rang < 6) {
        v /= 1000;
        ++rang;
    }
    // Zero is left out, or it would slide down to "0n". 0.0000023 takes two steps, to 2.3 and "u".
    while (v != 0 && std::fabs(v) < 1 && rang > 0) {
        v *= 1000;
        --rang;
    }
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.4g%s", v, prefixes[rang]);
    return texte;
}

std::string Compteurs(const State &etat)
{
    std::string texte;
    for (const auto &[nom, c] : etat.counters) {
        double v = c.value;
        // The rate is taken before the inversion, so both flags together give seconds per unit:
        // 1000 in 2 s is 500/s, inverted 2m.
        if (c.flags & Counter::kIsRate)
            v = etat.SecondesCpu() > 0 ? v / etat.SecondesCpu() : 0;
        if (c.flags & Counter::kInvert)
            v = v != 0 ? 1 / v : 0;
        texte += " " + nom + "=" + ValeurSI(v) +
                 ((c.flags & Counter::kIsRate) && !(c.flags & Counter::kInvert) ? "/s" : "");
    }
    return texte;
}

// Runs one benchmark with one argument list until it has taken the minimum
// time, each try with more iterations, as Google Benchmark does.
void Executer(const internal::Benchmark &b, const std::string &nom, std::vector<int64_t> arguments)
{
    int64_t iterations = b.IterationsFixees() > 0 ? b.IterationsFixees() : 1;
    for (;;) {
        // A new State for each try, so times and counters of shorter tries do not add up.
        State etat(iterations, arguments);
        b.Fonction()(etat);
        if (etat.EnErreur()) {
            std::printf("%-30s ERROR OCCURRED: '%s'\n", nom.c_str(), etat.Erreur().c_str());
            return;
        }
        const double secondes = etat.Secondes();
        if (secondes >= LesReglages().tempsMin || iterations >= 1000000000 ||
            b.IterationsFixees() > 0) {
            const double n = static_cast<double>(iterations);
            std::printf("%-30s %s %s %12lld%s\n", nom.c_str(),
                        Temps(secondes / n, b.Unite()).c_str(),
                        Temps(etat.SecondesCpu() / n, b.Unite()).c_str(),
                        static_cast<long long>(iterations), Compteurs(etat).c_str());
            std::fflush(stdout);
            return;
        }
        // Aims 40% past the minimum, growing at most tenfold: with 0.5 s asked, 1000 iterations in
        // 0.1 s give a factor of 7, then 7001.
        const double facteur = secondes > 0 ? LesReglages().tempsMin * 1.4 / secondes : 10;
        iterations =
            static_cast<int64_t>(static_cast<double>(iterations) * (facteur > 10    ? 10
                                                                    : facteur < 1.1 ? 1.1
                                                                                    : facteur)) +
            1;
    }
}

}  // namespace

State::State(int64_t iterations, std::vector<int64_t> arguments)
    : iterations_(iterations), arguments_(std::move(arguments))
{}

State::Iterateur State::begin()
{
    Demarrer();
    return Iterateur(this, iterations_);
}

bool State::Iterateur::operator!=(const Iterateur &) const
{
    // The end iterator is ignored: only the count left matters. Leaving the loop by break skips
    // the stop below.
    if (reste_ > 0)
        return true;
    etat_->Arreter();
    return false;
}

void State::Demarrer()
{
    debut_ = std::chrono::steady_clock::now();
    debutCpu_ = HorlogeCpu();
    enCours_ = true;
}

void State::Arreter()
{
    // A second stop adds nothing, so the loop may end while paused or after SkipWithError.
    if (!enCours_)
        return;
    secondes_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut_).count();
    secondesCpu_ += HorlogeCpu() - debutCpu_;
    enCours_ = false;
}

void State::PauseTiming()
{
    Arreter();
}

void State::ResumeTiming()
{
    Demarrer();
}

void State::SkipWithError(const char *message)
{
    // Does not leave the loop: the body must break or return itself. An empty message would not
    // count as an error.
    erreur_ = message;
    Arreter();
}

namespace internal {

Benchmark *Enregistrer(const char *nom, void (*fonction)(State &))
{
    // Held by pointer, so the address returned for chained calls such as Arg() survives the list's
    // growth.
    Inscrits().push_back(new Benchmark(nom, fonction));
    return Inscrits().back();
}

// Written through a volatile pointer the compiler cannot see unused.
const void *volatile puits = nullptr;

void NePasOptimiser(const void *adresse)
{
    puits = adresse;
}

}  // namespace internal

void Initialize(int *argc, char **argv)
{
    for (int i = 1; i < *argc; ++i) {
        const std::string a = argv[i];
        // rfind from position 0 tests for a prefix; 19 and 21 below are the prefixes' lengths.
        // Other arguments are ignored.
        if (a.rfind("--benchmark_filter=", 0) == 0)
            LesReglages().filtre = a.substr(19);
        else if (a.rfind("--benchmark_min_time=", 0) == 0)
            LesReglages().tempsMin = std::atof(a.c_str() + 21);
    }
}

void RunSpecifiedBenchmarks()
{
    // Searched anywhere in the full name, arguments included, as in BM_SondeZone/4096. A malformed
    // pattern throws std::regex_error.
    const std::regex filtre(LesReglages().filtre);
    std::printf("%-30s %13s %13s %12s\n", "Benchmark", "Time", "CPU", "Iterations");
    std::printf("%s\n", std::string(71, '-').c_str());
    for (const internal::Benchmark *b : Inscrits()) {
        std::vector<std::vector<int64_t>> listes = b->Arguments();
        // Without arguments, one empty list makes the benchmark run once.
        if (listes.empty())
            listes.push_back({});
        for (const std::vector<int64_t> &arguments : listes) {
            std::string nom = b->Nom();
            for (int64_t a : arguments)
                nom += "/" + std::to_string(a);
            if (std::regex_search(nom, filtre))
                Executer(*b, nom, arguments);
        }
    }
}

}  // namespace benchmark
