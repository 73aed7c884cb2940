// The floor the batch benchmark measures against: what a perfect converter
// would cost, with nothing but the system calls it cannot do without. Each
// input is opened, fstat-ed, read in one call and closed; each output is a
// temporary beside its target (open, one write, close) renamed into place,
// as many bytes as the converter wrote for that file.
//
//   floor INPUT [+OUTPUT=BYTES ...] [INPUT [+OUTPUT=BYTES ...] ...]
//
// The bytes written are the input's, repeated: the content costs nothing.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t BUFFER_BYTES = 1 << 20;  // beyond any input or output here
char input[BUFFER_BYTES];
char output[BUFFER_BYTES];
size_t input_size = 0;
int pid = 0;  // names the temporaries

bool read_input(const char* name) {
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || size_t(st.st_size) >= BUFFER_BYTES) {
    close(fd);
    return false;
  }
  // One byte more than the size: a short read then tells the end at once.
  const ssize_t n = read(fd, input, size_t(st.st_size) + 1);
  close(fd);
  if (n < 0) return false;
  input_size = size_t(n);
  return true;
}

bool write_output(const char* request) {
  const char* eq = std::strrchr(request, '=');
  if (eq == nullptr || eq - request >= 4000) return false;
  const size_t size = std::strtoul(eq + 1, nullptr, 10);
  if (size >= BUFFER_BYTES) return false;
  char target[4096];
  std::memcpy(target, request, size_t(eq - request));
  target[eq - request] = '\0';
  char temp[4200];
  std::snprintf(temp, sizeof temp, "%s.floor-%d", target, pid);
  for (size_t at = 0; input_size > 0 && at < size; at += input_size)
    std::memcpy(output + at, input, size - at < input_size ? size - at : input_size);
  const int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = write(fd, output, size) == ssize_t(size);
  if (close(fd) != 0 || !ok || rename(temp, target) != 0) {
    unlink(temp);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  pid = int(getpid());
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '+') {
      if (!write_output(argv[i] + 1)) failed = 1;
    } else if (!read_input(argv[i])) {
      failed = 1;
    }
  }
  if (failed) std::fprintf(stderr, "floor: some file failed\n");
  return failed;
}
