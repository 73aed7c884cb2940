// Writes the batch benchmark's inputs: COUNT files of every input layout,
// each a different full-size picture, in DIR/<layout>/P0001.EXT and on.
// Every file is read back through the converter before it is kept.
//
//   make_bench_inputs DIR COUNT [LAYOUT]   (LAYOUT: one layout's label only)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_inputs.h"

namespace {

// Upper case, as on the DOS disks: the .DAT picture layout repeats the
// working name, which the converter upper-cases.
std::string file_name(int index, std::string_view extension) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "P%04d", index);
  return buf + std::string(extension);
}

bool write_layout(const std::string& dir, const InputLayout& layout, int count) {
  const std::string sub = dir + "/" + std::string(layout.label);
  std::filesystem::create_directories(sub);
  std::size_t bytes = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string name = file_name(i, layout.extension);
    const BenchPicture pic = make_picture(layout.rows, layout.cols, i);
    const std::string data = layout.make(pic, name);
    const std::string fault = check_read_back(layout, pic, name, data);
    if (!fault.empty()) {
      std::fprintf(stderr, "%s/%s does not read back: %s\n", sub.c_str(), name.c_str(),
                   fault.c_str());
      return false;
    }
    std::ofstream(sub + "/" + name, std::ios::binary) << data;
    bytes += data.size();
  }
  std::printf("%-14s %3d files of %3dx%-3d %7zu bytes each on average\n",
              std::string(layout.label).c_str(), count, layout.cols, layout.rows,
              bytes / static_cast<std::size_t>(count));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: make_bench_inputs DIR COUNT [LAYOUT]\n");
    return 2;
  }
  const int count = std::atoi(argv[2]);
  const std::string_view only = argc == 4 ? argv[3] : "";
  bool any = false;
  for (const InputLayout& layout : input_layouts()) {
    if (!only.empty() && layout.label != only) continue;
    if (!write_layout(argv[1], layout, count)) return 1;
    any = true;
  }
  if (!any) std::fprintf(stderr, "no layout named %s\n", argv[3]);
  return any ? 0 : 1;
}
