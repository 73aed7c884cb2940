// Speed and memory of the solver: every corpus puzzle, the puzzle
// "Forever" alone, and random pictures made here with fixed seeds (1,000
// of 30x30 twice, 200 of 40x40, 20 of 100x100), on one thread and with
// the default ones. Each case reports the processor time per puzzle
// (median, 99th percentile, maximum), the wall time, and the peak memory
// of the process so far. Two 512x512 pictures
// too big for the Puzzle, smooth shapes and noise, go through solve_lines
// and check_lines (the noise takes the whole limit twice: two minutes).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// A set of random pictures: `count` of `side` x `side` cells, each filled
// with probability 1/2, drawn from `seed`; solved with `threads` racing SAT
// solvers (0 the default) within `seconds`; a puzzle is slow past `slow_s`
// of processor time.
struct RandomKind {
  int count;
  int side;
  std::uint32_t seed;
  int threads;
  double seconds;
  double slow_s;
};

// The random pictures, made one at a time as they are solved so that the
// memory figure is the solver's and not the set's.
class RandomSet {
 public:
  explicit RandomSet(const RandomKind& kind) : kind_(kind), rng_(kind.seed) {}
  void restart() { rng_.seed(kind_.seed); }
  const Puzzle& next() {
    reset_puzzle(*p_);
    size_puzzle(*p_, kind_.side, kind_.side);
    for (int r = 0; r < kind_.side; ++r)
      for (int c = 0; c < kind_.side; ++c) set_cell(*p_, r, c, rng_() & 1);
    derive_clues(*p_);
    return *p_;
  }

 private:
  RandomKind kind_;
  std::mt19937 rng_;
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

// User and system time of every thread of the process so far.
double process_cpu_s() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Processor time of every thread of the process, finer than getrusage.
double process_cpu_now_s() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t at =
      static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(at, v.size() - 1)];
}

// Times puzzle after puzzle and reports the figures of the set.
// Times are processor time (every thread's), the wall time beside them.
class SetTimes {
 public:
  explicit SetTimes(SolveLimits limits = {}, double slow_s = 1)
      : limits_(limits), slow_s_(slow_s) {}
  // `at` numbers the puzzle in its set (1 the first), for the list of the
  // slow ones.
  void solve(const Puzzle& p, int at = 0) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = process_cpu_now_s();
    const SolveResult r = solve_clues(p, limits_);
    const double cpu = process_cpu_now_s() - cpu_start;
    const std::chrono::duration<double> spent =
        std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(r.verdict);
    seconds_.push_back(cpu);
    wall_.push_back(spent.count());
    if (cpu > slow_s_) {
      ++slow_;
      if (at > 0) slow_ones_.push_back({at, cpu, r.verdict});
    }
    ++verdicts_[static_cast<int>(r.verdict)];
  }
  void report(benchmark::State& state, double puzzles) const {
    const double runs = static_cast<double>(state.iterations());
    state.counters["puzzles"] = puzzles;
    state.counters["median_ms"] = percentile(seconds_, 0.5) * 1e3;
    state.counters["p99_ms"] = percentile(seconds_, 0.99) * 1e3;
    state.counters["max_ms"] = percentile(seconds_, 1) * 1e3;
    double cpu = 0, wall = 0;
    for (const double t : seconds_) cpu += t;
    for (const double t : wall_) wall += t;
    state.counters["cpu_s"] = cpu / runs;
    state.counters["wall_s"] = wall / runs;
    state.counters["wall_max_ms"] = percentile(wall_, 1) * 1e3;
    state.counters["over_limit"] = slow_ / runs;
    state.counters["unique"] = (verdicts_[0] + verdicts_[1]) / runs;
    state.counters["several"] = verdicts_[2] / runs;
    state.counters["none"] = verdicts_[3] / runs;
    state.counters["gave_up"] = verdicts_[4] / runs;
    state.counters["peak_rss_kib"] = peak_rss_kib();
  }
  // Which puzzles of the set were slow, so that one can be solved again
  // alone (MIZUHANE_BENCH_PUZZLE).
  void list_slow(const std::string& set) const {
    for (const Slow& s : slow_ones_)
      std::fprintf(stderr, "%s: puzzle %d took %.3f s (verdict %d)\n",
                   set.c_str(), s.at, s.seconds, static_cast<int>(s.verdict));
  }

 private:
  struct Slow {
    int at;
    double seconds;
    Verdict verdict;
  };
  std::vector<Slow> slow_ones_;
  SolveLimits limits_;
  double slow_s_;
  std::vector<double> seconds_;
  std::vector<double> wall_;
  double slow_ = 0;
  double verdicts_[5] = {};
};

void bench_corpus(benchmark::State& state, const std::vector<Case>* cases,
                  int threads) {
  SetTimes times(SolveLimits{.threads = threads});
  for (auto _ : state)
    for (const Case& c : *cases) times.solve(*c.puzzle);
  times.report(state, static_cast<double>(cases->size()));
}

// Also reports how much resident memory grew from the 100th puzzle to the
// last. MIZUHANE_BENCH_PUZZLE=N solves the Nth puzzle of each set alone
// (the others are drawn and passed over), to study one slow case.
void bench_random(benchmark::State& state, RandomKind kind,
                  const std::string& name) {
  SetTimes times(SolveLimits{.seconds = kind.seconds, .threads = kind.threads},
                 kind.slow_s);
  RandomSet set(kind);
  const char* pick = std::getenv("MIZUHANE_BENCH_PUZZLE");
  const int only = pick != nullptr ? std::atoi(pick) : 0;
  double rss_at_100 = 0;
  for (auto _ : state) {
    set.restart();
    for (int i = 0; i < kind.count; ++i) {
      const Puzzle& p = set.next();
      if (only == 0 || only == i + 1) times.solve(p, i + 1);
      if (i == std::min(99, kind.count / 10)) rss_at_100 = rss_now_kib();
    }
  }
  times.report(state, only == 0 ? kind.count : 1);
  times.list_slow(name);
  state.counters["rss_growth_kib"] = rss_now_kib() - rss_at_100;
}

// A picture too big for the Puzzle, made here, and its clue lists.
struct BigPicture {
  std::vector<std::vector<int>> rows, cols;
  std::vector<std::uint8_t> cells;  // row after row, 1 filled
};

std::vector<int> runs_of(const std::vector<std::uint8_t>& cells, int first,
                         int step, int n) {
  std::vector<int> runs;
  int run = 0;
  for (int i = 0; i <= n; ++i) {
    if (i < n && cells[first + i * step] != 0) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

// Noise (each cell filled with probability 1/2), or smooth shapes where
// waves of random phases add up past a level, as a drawing would have.
BigPicture big_picture(int rows, int cols, std::uint32_t seed, bool shapes) {
  BigPicture p;
  std::mt19937 rng(seed);
  p.cells.resize(static_cast<std::size_t>(rows * cols));
  std::uniform_real_distribution<double> phase(0, 6.283);
  const double a = phase(rng), b = phase(rng), c = phase(rng);
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < cols; ++col) {
      const double wave = std::sin(r / 23.0 + a) * std::cos(col / 31.0 + b) +
                          std::sin((r + 2 * col) / 47.0 + c);
      p.cells[r * cols + col] = shapes ? wave > 0.3 : rng() & 1;
    }
  for (int r = 0; r < rows; ++r)
    p.rows.push_back(runs_of(p.cells, r * cols, 1, cols));
  for (int c = 0; c < cols; ++c)
    p.cols.push_back(runs_of(p.cells, c, cols, rows));
  return p;
}

// The clues alone (solve_lines), then knowing the picture (check_lines, as
// --check does), within the default limit. Reports each verdict, its time
// and the fraction of cells known when the work ended.
void bench_big(benchmark::State& state, int side, bool shapes) {
  const BigPicture p = big_picture(side, side, SEED, shapes);
  for (auto _ : state) {
    for (const bool check : {false, true}) {
      const double cpu_before = process_cpu_s();
      double known = 0;
      const SolveProgress progress = [&](const SolveStatus& status) {
        known = static_cast<double>(status.cells_known) / status.cells;
        return true;
      };
      const SolveResult r =
          check ? check_lines(p.rows, p.cols, p.cells, SolveLimits{}, progress)
                : solve_lines(p.rows, p.cols, SolveLimits{}, progress);
      const std::string way = check ? "check_" : "solve_";
      state.counters[way + "verdict"] = static_cast<int>(r.verdict);
      state.counters[way + "s"] = r.seconds;
      state.counters[way + "cpu_s"] = process_cpu_s() - cpu_before;
      state.counters[way + "known"] = is_unique(r.verdict) ? 1.0 : known;
    }
  }
  state.counters["peak_rss_kib"] = peak_rss_kib();
}

void bench_one(benchmark::State& state, const Puzzle* p, int threads) {
  for (auto _ : state) {
    const SolveResult r = solve_clues(*p, SolveLimits{.threads = threads});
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
    for (const int threads : {1, 0}) {
      const std::string way = threads == 1 ? "" : "_default";
      benchmark::RegisterBenchmark(("solve/corpus" + way).c_str(),
                                   bench_corpus, &corpus, threads)
          ->Unit(benchmark::kMillisecond);
      for (const Case& c : corpus)
        if (c.name == FOREVER)
          benchmark::RegisterBenchmark(("solve/forever" + way).c_str(),
                                       bench_one, c.puzzle.get(), threads)
              ->Unit(benchmark::kMillisecond);
    }
  }
  // One thread unless named _default; the 100x100 ones as --check
  // --timeout=10 would try them.
  const std::pair<const char*, RandomKind> kinds[] = {
      {"solve/random30x30", {1000, 30, SEED, 1, 60, 1}},
      {"solve/random30x30_seed2027", {1000, 30, 2027, 1, 60, 1}},
      {"solve/random40x40", {200, 40, 40, 1, 60, 10}},
      {"solve/random30x30_default", {1000, 30, SEED, 0, 60, 1}},
      {"solve/random100x100", {20, 100, 100, 1, 10, 10}},
  };
  for (const auto& [name, kind] : kinds)
    benchmark::RegisterBenchmark(name, bench_random, kind, std::string(name))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::RegisterBenchmark("solve/shapes512x512", bench_big, 512, true)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("solve/random512x512", bench_big, 512, false)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
