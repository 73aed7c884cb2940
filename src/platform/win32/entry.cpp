// The program's entry on Windows: the command line as Windows holds it, in
// UTF-16, turned into the program's Shift_JIS bytes, rather than the C
// runtime's arguments in whatever code page the system runs with.

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/win32/wide.h"

int mizuhane_main(int argc, char** argv);  // the driver's main, renamed

int main() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; wide != nullptr && i < count; ++i)
    args.push_back(platform_detail::narrow(wide[i]));
  if (wide != nullptr) LocalFree(wide);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return mizuhane_main(static_cast<int>(args.size()), argv.data());
}
