// Speed of every reader and writer on a full-size puzzle of our own: the
// readers parse bytes served from memory, so the figure is the parse and not
// the disk; the writers write into a scratch directory in memory.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "driver/driver.h"
#include "platform/testing.h"

namespace {

constexpr std::uint32_t SEED = 1;

struct ReaderCase {
  const InputLayout* layout;
  std::string name;
  std::string bytes;
};

struct WriterCase {
  const char* label;
  const char* extension;
  const char* format;  // its --to= name; nullptr: the answer file
};

constexpr WriterCase WRITERS[] = {
    {"nno", ".NNO", "nno"},      {"fquiz", ".TXT", "txt"},
    {"logicaid", ".LPA", "lpa"}, {"html", ".HTM", "htm"},
    {"answer", ".ANS", nullptr},
};

// The writer as the pipeline runs it; the answer file beside its puzzle.
int write_case(const WriterCase& w, const std::string& path, const Puzzle& p) {
  if (w.format == nullptr) return write_answer_as(path, "OUT.NNO", p);
  return write_as(path, *format_named(w.format), WriterRole::PUZZLE, p);
}

void bench_read(benchmark::State& state, const ReaderCase* c) {
  static Puzzle p;
  std::string sink;
  console_capture(&sink);
  set_memory_file(c->name, {reinterpret_cast<const std::uint8_t*>(c->bytes.data()),
                            c->bytes.size()});
  for (auto _ : state) {
    const int result = select_reader(c->name.c_str(), p);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
    sink.clear();
  }
  set_memory_file("", {});
  console_capture(nullptr);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(c->bytes.size()));
}

void bench_write(benchmark::State& state, const WriterCase* w, std::string path) {
  static Puzzle p;
  load_model(make_picture(100, 100, SEED), p);  // the player's largest
  std::string sink;
  console_capture(&sink);
  for (auto _ : state) {
    if (write_case(*w, path, p) != 0) {
      state.SkipWithError("the writer failed");
      break;
    }
    sink.clear();
  }
  console_capture(nullptr);
  std::error_code ignored;
  const auto size = std::filesystem::file_size(path, ignored);
  if (!ignored) state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// Every generated file must read back as its picture before it is timed:
// a generator that drifted from its layout would time an error path.
std::vector<ReaderCase> make_reader_cases() {
  std::vector<ReaderCase> cases;
  for (const InputLayout& layout : input_layouts()) {
    const std::string name = "BENCH" + std::string(layout.extension);
    const BenchPicture pic = make_picture(layout.rows, layout.cols, SEED);
    std::string bytes = layout.make(pic, name);
    const std::string fault = check_read_back(layout, pic, name, bytes);
    if (!fault.empty()) {
      std::fprintf(stderr, "%.*s does not read back: %s\n",
                   static_cast<int>(layout.label.size()), layout.label.data(),
                   fault.c_str());
      std::exit(1);
    }
    cases.push_back({&layout, name, std::move(bytes)});
  }
  return cases;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::vector<ReaderCase> readers = make_reader_cases();
  for (const ReaderCase& c : readers) {
    const std::string label = "read/" + std::string(c.layout->label) + "/" +
                              std::to_string(c.layout->cols) + "x" +
                              std::to_string(c.layout->rows);
    benchmark::RegisterBenchmark(label.c_str(), bench_read, &c);
  }
  const std::string dir = make_scratch_dir();
  for (const WriterCase& w : WRITERS) {
    const std::string label = std::string("write/") + w.label + "/100x100";
    benchmark::RegisterBenchmark(label.c_str(), bench_write, &w,
                                 dir + "/OUT" + w.extension);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  remove_tree(dir);
  return 0;
}
