// The input stream: files read whole or a block at a time, fgets pieces
// and whole lines across the block's edge, DOS names, and only regular
// files opened.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/stream_support.h"
#include "test_support.h"

namespace {

std::vector<std::string> fgets_pieces(std::string_view text, std::size_t size) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    std::size_t n = std::min(text.find('\n') + 1, size - 1);  // npos + 1 is 0
    if (text.find('\n') == std::string_view::npos)
      n = std::min(text.size(), size - 1);
    pieces.emplace_back(text.substr(0, n));
    text.remove_prefix(n);
  }
  return pieces;
}

// Files laid so that a CR LF, a lone CR, a LF, a 0x1A or a long line meets
// the edge of the block the stream reads at a time. Each comes twice: as
// it is, read whole, and behind whole blocks of lines that make it too
// large to read whole, so it is read a block at a time.
constexpr std::size_t IN_BLOCK = InStream::BUFFER_BYTES;

std::vector<std::string> edge_files() {
  const std::string block(IN_BLOCK - 1, 'x');
  const std::vector<std::string> cases = {
      block + "\r\ntail\r\n",                // CR last in the block
      block + "\n\r\nnext",                  // LF last, CR first after
      block + "y\x1A" + "after the mark\n",  // 0x1A first after
      block + "y" + std::string(300, 'z') + "\x1A\r\n",  // 0x1A inside a line
      std::string(2 * IN_BLOCK + 3, 'w') +
          "\r\nend",                              // a line over three blocks
      std::string(IN_BLOCK + 9, '\r') + "a\n\n",  // CRs only, past the edge
  };
  std::string blocks;
  while (blocks.size() < InStream::WHOLE_FILE_BYTES)
    blocks += std::string(IN_BLOCK - 1, 'p') + "\n";
  std::vector<std::string> files = cases;
  for (const std::string& c : cases) files.push_back(blocks + c);
  return files;
}

// A socket bound at `path`, as a server leaves one in a directory.
void make_socket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  close(fd);
}

}  // namespace

TEST(InStream, ReadsFilesLongerThanItsBuffer) {
  TempDir dir;
  std::string bytes, text;
  for (int i = 0; i < 3000; ++i) {
    bytes += "line " + std::to_string(i) + "\r\n";
    text += "line " + std::to_string(i) + "\n";
  }
  write_file(dir.file("big.txt"), bytes + "\x1A" + "after the end\n");
  InStream in;
  ASSERT_TRUE(in.open(dir.file("BIG.TXT").c_str(), OpenMode::Text));  // as DOS names it
  EXPECT_EQ(text, drain(in));
  ASSERT_TRUE(in.open(dir.file("big.txt").c_str(), OpenMode::Binary));
  EXPECT_EQ(bytes + "\x1A" + "after the end\n", drain(in));
}

TEST(InStream, ReadFillsBlocksAcrossTheBufferEdgeAndStopsAtTheEnd) {
  TempDir dir;
  std::string bytes;
  for (std::size_t i = 0; i < InStream::BUFFER_BYTES + 300; ++i)
    bytes += char(i % 7 == 0 ? 0x1A : i % 251);
  write_file(dir.file("cells.dat"), bytes);
  InStream in;
  ASSERT_TRUE(in.open(dir.file("cells.dat").c_str(), OpenMode::Binary));
  std::string got;
  std::uint8_t block[1000];
  for (std::size_t n; (n = in.read(block)) > 0;) got.append(reinterpret_cast<char*>(block), n);
  EXPECT_EQ(bytes, got);  // 0x1A is a byte like any other in binary mode
  EXPECT_EQ(0u, in.read(block));

  in.open_bytes(bytes_of("a\r\nb\x1A" "c"), OpenMode::Text);
  EXPECT_EQ(3u, in.read(block));  // CR dropped, 0x1A ends the file
  EXPECT_EQ("a\nb", std::string(reinterpret_cast<char*>(block), 3));
}

TEST(InStream, GetLineDeliversLongLinesInPieces) {
  std::string bytes = std::string(300, 'x') + "\r\nend";
  InStream in;
  in.open_bytes(bytes_of(bytes), OpenMode::Text);
  char buf[200];
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ(std::string(199, 'x'), buf);
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ(std::string(101, 'x') + "\n", buf);
  ASSERT_TRUE(in.get_line(buf));
  EXPECT_EQ("end", std::string(buf));
  buf[0] = 'q';
  EXPECT_FALSE(in.get_line(buf));
  EXPECT_EQ(0, buf[0]);
}

TEST(InStream, GetLineCutsAsFgetsAcrossTheBufferEdge) {
  TempDir dir;
  for (const std::string& bytes : edge_files()) {
    write_file(dir.file("edge.txt"), bytes);
    for (OpenMode mode : {OpenMode::Text, OpenMode::Binary}) {
      for (std::size_t size :
           {std::size_t(2), std::size_t(7), std::size_t(200), IN_BLOCK + 9}) {
        SCOPED_TRACE(testing::Message()
                     << bytes.size() << " bytes, text "
                     << (mode == OpenMode::Text) << ", size " << size);
        for (bool scratch : {false, true}) {
          InStream in;
          ASSERT_TRUE(in.open(dir.file("edge.txt").c_str(), mode));
          std::vector<char> buf(size);
          std::vector<std::string> got;
          while (scratch ? in.get_line_scratch(buf) : in.get_line(buf))
            got.emplace_back(buf.data());
          EXPECT_EQ(0, buf[0]);
          EXPECT_EQ(fgets_pieces(delivered(bytes, mode), size), got);
          EXPECT_EQ(-1, in.get());
        }
      }
    }
  }
}

TEST(InStream, GetWholeLineKeepsTheHeadAndSkipsTheRestAcrossTheBufferEdge) {
  TempDir dir;
  for (const std::string& bytes : edge_files()) {
    write_file(dir.file("edge.txt"), bytes);
    for (OpenMode mode : {OpenMode::Text, OpenMode::Binary}) {
      for (std::size_t size : {std::size_t(0), std::size_t(5), IN_BLOCK + 9}) {
        SCOPED_TRACE(testing::Message()
                     << bytes.size() << " bytes, text "
                     << (mode == OpenMode::Text) << ", head " << size);
        std::vector<std::string> want;
        for (const std::string& line :
             fgets_pieces(delivered(bytes, mode), SIZE_MAX)) {
          std::string head = line.substr(0, size);
          want.push_back(head + std::string(size - head.size(), '\0'));
        }
        InStream in;
        ASSERT_TRUE(in.open(dir.file("edge.txt").c_str(), mode));
        std::vector<std::string> got;
        std::string head(size, '?');
        while (in.get_whole_line(std::span<char>(head.data(), head.size())))
          got.push_back(head);
        EXPECT_EQ(want, got);
      }
    }
  }
}

// Short lines in memory, the way the clue readers take them: each as
// fgets would cut it, whatever its length against the eight-byte steps.
TEST(InStream, GetLineScratchCutsShortLinesAsFgets) {
  std::string bytes;
  for (int n = 0; n < 40; ++n)
    bytes += std::string(std::size_t(n), char('a' + n % 26)) + "\n";
  bytes += "no end";
  for (std::size_t size : {std::size_t(2), std::size_t(8), std::size_t(9),
                           std::size_t(17), std::size_t(200)}) {
    SCOPED_TRACE(size);
    InStream in;
    in.open_bytes(bytes_of(bytes), OpenMode::Binary);
    std::vector<char> buf(size);
    std::vector<std::string> got;
    while (in.get_line_scratch(buf)) got.emplace_back(buf.data());
    EXPECT_EQ(fgets_pieces(bytes, size), got);
  }
}

// A name is opened as written when it exists so, a "\\" in it or not;
// else it is looked up ignoring case, with "\\" as a separator.
TEST(InStream, OpensTheFileTheDosNameStandsFor) {
  TempDir dir;
  ScopedChdir here(dir.path());
  mkdir("sub", 0755);
  write_file("sub/x.dat", "below");
  write_file("SUB\\X.DAT", "literal");
  write_file("A.PUZ", "upper");
  write_file("a.puz", "lower");
  struct Case {
    const char* name;
    std::string_view want;
  };
  constexpr Case cases[] = {
      {"SUB\\X.DAT", "literal"}, {"sub/X.DAT", "below"}, {"A.PUZ", "upper"},
      {"sub\\x.dat", "below"},
      {"a.puz", "lower"},      {"./a.puz", "lower"},   {"Sub//x.dat", "below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InStream in;
    ASSERT_TRUE(in.open(c.name, OpenMode::Binary));
    EXPECT_EQ(c.want, drain(in));
  }
}

TEST(InStream, RefusesMissingFilesAndDirectories) {
  TempDir dir;
  mkdir(dir.file("sub").c_str(), 0755);
  InStream in;
  EXPECT_FALSE(in.open(dir.file("none.puz").c_str(), OpenMode::Text));
  EXPECT_FALSE(in.open(dir.file("sub").c_str(), OpenMode::Binary));
  EXPECT_FALSE(file_exists(dir.file("sub").c_str()));
  EXPECT_FALSE(file_exists(dir.file("none.puz").c_str()));
}

// A FIFO would wait for a writer for ever and /dev/zero never ends: only a
// regular file is opened, and refusing the others never waits. For the
// output side such an entry is taken (it would be replaced); a directory is
// not.
TEST(InStream, RefusesWhatIsNoRegularFileAtOnce) {
  TempDir dir;
  ScopedChdir here(dir.path());
  ASSERT_EQ(0, mkfifo("fifo.puz", 0644));
  ASSERT_EQ(0, symlink("/dev/zero", "zero.nno"));
  ASSERT_EQ(0, symlink("fifo.puz", "tofifo.puz"));
  make_socket(dir.file("sock.puz"));
  mkdir("dir.puz", 0755);
  write_file("plain.puz", "x");
  ASSERT_EQ(0, symlink("plain.puz", "link.puz"));
  alarm(20);  // a stream that waits fails the test rather than hanging it
  struct Case {
    const char* name;
    bool opens, taken;
  };
  constexpr Case cases[] = {
      {"FIFO.PUZ", false, true}, {"zero.nno", false, true},
      {"TOFIFO.PUZ", false, true}, {"SOCK.PUZ", false, true},
      {"dir.puz", false, false},  {"DIR.PUZ", false, false},
      {"PLAIN.PUZ", true, true},  {"LINK.PUZ", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InStream in;
    EXPECT_EQ(c.opens, in.open(c.name, OpenMode::Binary));
    if (c.opens) {
      EXPECT_EQ("x", drain(in));
    }
    EXPECT_EQ(c.taken, file_exists(c.name));
  }
  alarm(0);
}

// An input read whole, as a reader gets it: in the stream's buffer or in a
// vector, as it stands or under the text rules, the same bytes whether the
// file was read in one call or a block at a time; the limit is on the
// file's own bytes, so a text whose rules would leave less is refused too.
TEST(WholeFile, GivesTheStreamsBytesInEitherMode) {
  TempDir dir;
  const std::string name = dir.file("edge.txt");
  for (const std::string& bytes : edge_files()) {
    SCOPED_TRACE(bytes.size());
    write_file(name, bytes);
    for (const OpenMode mode : {OpenMode::Binary, OpenMode::Text}) {
      const std::string want = delivered(bytes, mode);
      std::string used;
      EXPECT_EQ(WholeFile::READ,
                with_input_file(name.c_str(), bytes.size(), mode,
                                [&](std::span<const std::uint8_t> got) {
                                  used.assign(got.begin(), got.end());
                                }));
      EXPECT_EQ(want, used);
      std::vector<std::uint8_t> read;
      EXPECT_EQ(WholeFile::READ,
                read_input_file(name.c_str(), bytes.size(), read, mode));
      EXPECT_EQ(want, std::string(read.begin(), read.end()));
      bool called = false;
      EXPECT_EQ(WholeFile::TOO_LARGE,
                with_input_file(
                    name.c_str(), bytes.size() - 1, mode,
                    [&](std::span<const std::uint8_t>) { called = true; }));
      EXPECT_FALSE(called);
    }
  }
  EXPECT_EQ(WholeFile::CANNOT_OPEN,
            with_input_file(dir.file("none.txt").c_str(), 100, OpenMode::Text,
                            [](std::span<const std::uint8_t>) { FAIL(); }));
}
