// File names as on the case-insensitive DOS disk: each path component is
// looked up case-insensitively in its directory when the name as given
// does not exist.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/dos_names.h"
#include "platform/platform.h"
#include "platform/posix/directory_cache.h"
#include "platform/posix/lookup.h"
#include "text/sjis.h"

platform_detail::Target platform_detail::resolve_target(std::string_view name) {
  Target t;
  // The name as given when it exists so, a "\" in it or not.
  const bool as_given = !name.empty();
  if (as_given) {
    t.path.assign(name);
    if (lstat(t.path.c_str(), &t.entry) == 0) {
      t.entry_known = true;
      return t;
    }
  }
  // Built in place: assigning "/" trips a false -Wrestrict in GCC 12 at -O3.
  std::string out(leading_separator(name) ? 1 : 0, '/');
  bool lost = false;  // a component matched nothing: nothing below it can
  for_each_component(name, [&](std::size_t begin, std::size_t end) {
    std::string_view part = name.substr(begin, end - begin);
    std::string path = join(out, part);
    t.dir_known = false;  // only the last component's directory is kept
    t.entry_known = false;
    if (!lost && part != "." && part != "..") {
      // The whole name as given was tried above.
      const bool tried = as_given && path == name;
      if (!tried && lstat(path.c_str(), &t.entry) == 0) {
        t.entry_known = true;
      } else if (auto real = find_in_dir(out.empty() ? "." : out, part, t.dir,
                                         t.dir_known)) {
        path = join(out, *real);
      } else {
        lost = true;
      }
    }
    out = std::move(path);
  });
  if (!name.empty() && (name.back() == '/' || name.back() == '\\') &&
      last_separator(name) == name.size() - 1 && !out.empty() &&
      out.back() != '/') {
    out += '/';
    t.dir_known = false;  // the name is a directory's own
    t.entry_known = false;
  }
  // "\" read as a separator leads into no folder: the name is one file's,
  // as a host with "\" in names has it.
  if (lost && has_dos_separator(name)) {
    const std::size_t sep = out.find_last_of('/');
    struct stat dir;
    const std::string parent = sep == std::string::npos ? "." : out.substr(0, sep);
    if (sep != 0 && stat(parent.c_str(), &dir) != 0) {
      t.path.assign(name);
      t.missing = true;
      t.dir_known = false;
      t.entry_known = false;
      return t;
    }
  }
  t.path = std::move(out);
  t.missing = lost;
  return t;
}

std::string resolve_name(std::string_view name) {
  return platform_detail::resolve_target(name).path;
}
