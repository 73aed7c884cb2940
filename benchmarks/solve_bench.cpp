// Speed and memory of the solver: every corpus puzzle, the puzzle
// "Forever" alone, and 1,000 random 30x30 pictures made here with a fixed
// seed. Each case reports the time per puzzle (median, 99th percentile,
// maximum) and the peak memory of the process so far.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "solve/corpus_reader.h"
#include "solve/solve.h"

namespace {

constexpr std::uint32_t SEED = 30;
constexpr int RANDOM_PUZZLES = 1000;
constexpr int RANDOM_SIZE = 30;
constexpr const char* FOREVER = "webpbn-06574-forever.non";

struct Case {
  std::string name;
  std::unique_ptr<Puzzle> puzzle;
};

std::string corpus_root() {
  const char* dir = std::getenv("MIZUHANE_CORPUS");
  return dir != nullptr ? dir : MIZUHANE_CORPUS;
}

std::vector<Case> corpus_cases() {
  std::vector<Case> cases;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(corpus_root(), error)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".non" && ext != ".nin") continue;
    Case c{entry.path().filename().string(), std::make_unique<Puzzle>()};
    if (corpus_reader::read_puzzle(entry.path().string(), *c.puzzle))
      cases.push_back(std::move(c));
  }
  std::sort(cases.begin(), cases.end(),
            [](const Case& a, const Case& b) { return a.name < b.name; });
  return cases;
}

// The random pictures, made one at a time as they are solved so that the
// memory figure is the solver's and not the set's.
class RandomSet {
 public:
  void restart() { rng_.seed(SEED); }
  const Puzzle& next() {
    reset_puzzle(*p_);
    p_->rows = p_->cols = RANDOM_SIZE;
    for (int r = 0; r < RANDOM_SIZE; ++r)
      for (int c = 0; c < RANDOM_SIZE; ++c) set_cell(*p_, r, c, rng_() & 1);
    derive_clues(*p_);
    return *p_;
  }

 private:
  std::mt19937 rng_{SEED};
  std::unique_ptr<Puzzle> p_ = std::make_unique<Puzzle>();
};

double peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// The resident memory now, which a leak would make grow puzzle by puzzle
// (the peak instead keeps the largest puzzle's mark). Freed memory the C
// library still holds is given back first.
double rss_now_kib() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<double>(resident) *
         static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t at =
      static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(at, v.size() - 1)];
}

// Times puzzle after puzzle and reports the figures of the set.
class SetTimes {
 public:
  void solve(const Puzzle& p) {
    const auto start = std::chrono::steady_clock::now();
    const SolveResult r = solve_clues(p, SolveLimits{});
    const std::chrono::duration<double> spent =
        std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(r.verdict);
    seconds_.push_back(spent.count());
    if (spent.count() > 1) ++slow_;
    ++verdicts_[static_cast<int>(r.verdict)];
  }
  void report(benchmark::State& state, double puzzles) const {
    const double runs = static_cast<double>(state.iterations());
    state.counters["puzzles"] = puzzles;
    state.counters["median_ms"] = percentile(seconds_, 0.5) * 1e3;
    state.counters["p99_ms"] = percentile(seconds_, 0.99) * 1e3;
    state.counters["max_ms"] = percentile(seconds_, 1) * 1e3;
    state.counters["over_1s"] = slow_ / runs;
    state.counters["unique"] = (verdicts_[0] + verdicts_[1]) / runs;
    state.counters["several"] = verdicts_[2] / runs;
    state.counters["none"] = verdicts_[3] / runs;
    state.counters["gave_up"] = verdicts_[4] / runs;
    state.counters["peak_rss_kib"] = peak_rss_kib();
  }

 private:
  std::vector<double> seconds_;
  double slow_ = 0;
  double verdicts_[5] = {};
};

void bench_corpus(benchmark::State& state, const std::vector<Case>* cases) {
  SetTimes times;
  for (auto _ : state)
    for (const Case& c : *cases) times.solve(*c.puzzle);
  times.report(state, static_cast<double>(cases->size()));
}

// Also reports how much resident memory grew from the 100th puzzle to the
// last.
void bench_random(benchmark::State& state) {
  SetTimes times;
  RandomSet set;
  double rss_at_100 = 0;
  for (auto _ : state) {
    set.restart();
    for (int i = 0; i < RANDOM_PUZZLES; ++i) {
      times.solve(set.next());
      if (i == 99) rss_at_100 = rss_now_kib();
    }
  }
  times.report(state, RANDOM_PUZZLES);
  state.counters["rss_growth_kib"] = rss_now_kib() - rss_at_100;
}

void bench_one(benchmark::State& state, const Puzzle* p) {
  for (auto _ : state) {
    const SolveResult r = solve_clues(*p, SolveLimits{});
    benchmark::DoNotOptimize(r.verdict);
  }
  state.counters["peak_rss_kib"] = peak_rss_kib();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::vector<Case> corpus = corpus_cases();
  if (corpus.empty()) {
    std::fprintf(stderr, "no corpus puzzles under %s\n", corpus_root().c_str());
  } else {
    benchmark::RegisterBenchmark("solve/corpus", bench_corpus, &corpus)
        ->Unit(benchmark::kMillisecond);
    for (const Case& c : corpus)
      if (c.name == FOREVER)
        benchmark::RegisterBenchmark("solve/forever", bench_one, c.puzzle.get())
            ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("solve/random30x30", bench_random)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
