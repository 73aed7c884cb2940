// Writes an LZH archive (stored members) of COUNT members for the batch
// benchmark, the members' contents taken in turn from the files given:
// P0001.EXT and on, EXT the first file's extension.
//
//   make_bench_archive OUT.LZH COUNT FILE...

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/archive_support.h"

int main(int argc, char** argv) {
  if (argc < 4 || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: make_bench_archive OUT.LZH COUNT FILE...\n");
    return 2;
  }
  std::vector<std::string> contents;
  for (int i = 3; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string first = argv[3];
  const std::string extension = first.substr(first.rfind('.'));
  std::vector<LzhMember> members;
  const int count = std::atoi(argv[2]);
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%04d", i + 1);
    members.push_back({.level = 0, .name = name + extension,
                       .data = contents[std::size_t(i) % contents.size()]});
  }
  std::ofstream(argv[1], std::ios::binary) << lzh(members);
  return 0;
}
