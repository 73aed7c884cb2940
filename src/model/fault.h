// Why a file cannot be read or written: one value that the readers and
// writers return and only the driver turns into console text.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

enum class FaultKind {
  OPEN,           // the file cannot be opened
  CONTENT,        // the bytes are not the format's
  WRITE,          // the output cannot be written
  UNSUPPORTED,    // no reader takes the file's name
  FILE_TOO_LARGE, // more bytes than any puzzle of the format needs
  SIZE,           // a side beyond what the format or the model holds
  LIST_LONG,      // a clue list beyond what the format holds
  COLOUR,         // more than one ink
  TRIANGLES,      // triddlers and triangle cells
  NOT_A_GRID,     // a file of another kind of puzzle altogether
  PICTURE,        // the picture does not give the clues
  TOO_MANY_PUZZLES,
  PICTURE_TOO_LARGE,  // an image of more dots than cells can be
  NEEDS_SOLUTION,     // a picture output of a puzzle without its solution
  TOO_BIG,            // a side past MAX_SIDE, the size given
  COLOUR_NOT_WRITTEN, // a colour puzzle to a format of black and white
  TOO_MANY_COLOURS,   // past MAX_COLOURS
};

// The kind as a word, for reports.
constexpr std::string_view fault_kind_name(FaultKind kind) {
  constexpr std::string_view NAMES[] = {
      "open",   "content",   "write",   "unsupported",      "file too large",
      "size",   "list long", "colour",  "triangles",        "not a grid",
      "picture", "too many puzzles", "picture too large", "needs solution",
      "too big", "colour not written", "too many colours"};
  const auto i = static_cast<std::size_t>(kind);
  return i < std::size(NAMES) ? NAMES[i] : "content";
}

struct Fault {
  FaultKind kind = FaultKind::CONTENT;
  int line = 0;        // where the reader stopped, from 1; 0: not known
  std::string reason;  // a few words on what was wrong, shown with -v
  int width = 0;       // for the kinds whose message gives a size
  int height = 0;

  static Fault content(int line = 0, std::string_view reason = {}) {
    return Fault{FaultKind::CONTENT, line, std::string(reason)};
  }
  static Fault of(FaultKind kind, std::string_view reason = {}) {
    return Fault{kind, 0, std::string(reason)};
  }
  static Fault sized(FaultKind kind, int width, int height) {
    return Fault{kind, 0, {}, width, height};
  }
};

// A value, or the fault that stopped it.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  Result(Fault fault) : fault_(std::move(fault)) {}  // NOLINT
  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  const Fault& fault() const { return fault_; }

 private:
  std::optional<T> value_;
  Fault fault_;
};

// Success, or the fault: what a writer returns.
class Status {
 public:
  Status() = default;
  Status(Fault fault) : fault_(std::move(fault)) {}  // NOLINT
  explicit operator bool() const { return !fault_.has_value(); }
  const Fault& fault() const { return *fault_; }

 private:
  std::optional<Fault> fault_;
};
