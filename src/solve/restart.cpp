// The depth-first search with restarts: probing of the lines touched at
// every node, the guess on the cell whose probe set the most cells both
// ways, restarts after a Luby sequence of failures, and what each run
// explored kept as nogoods over the guesses, so that no later run explores
// it again.

#include <random>

#include "solve/search.h"

namespace {

// The random factor of a cell's score, up to 1 + NOISE: enough to vary
// the runs, little enough to keep the guesses among the best.
constexpr double NOISE = 0.2;

// The n-th run (from 0) takes luby(n) times the shortest one's failures.
long luby(long i) {
  long size = 1, seq = 0;
  while (size < i + 1) ++seq, size = 2 * size + 1;
  while (size - 1 != i) {
    size = (size - 1) >> 1;
    --seq;
    i %= size;
  }
  return 1L << seq;
}

struct Guess {
  std::uint32_t at;
  std::uint8_t value;
};

struct Frame {
  std::size_t mark;  // trail size before the guess
  Guess guess;
  bool second;  // the cell is on the other value
};

using Nogood = std::vector<Guess>;

class RestartSearch {
 public:
  RestartSearch(Board& b, Solutions& found, ProbeState& s, long unit)
      : b_(b), found_(found), s_(s), rng_(1), unit_(unit) {}
  Outcome run(long max_nodes);

 private:
  enum class Node { Open, Failed, Stop };
  Node settle(std::size_t since);
  bool apply_nogoods(bool& changed);
  Guess pick();
  void keep_nogoods();
  std::uint8_t value(std::uint32_t at) const { return b_.by_row[at]; }
  bool set(Guess g) {
    return board_set(b_, static_cast<int>(g.at) / b_.cols,
                     static_cast<int>(g.at) % b_.cols, g.value);
  }
  static std::uint8_t other(std::uint8_t v) {
    return v == CAN_FILL ? CAN_BLANK : CAN_FILL;
  }

  Board& b_;
  Solutions& found_;
  ProbeState& s_;
  std::mt19937 rng_;
  long unit_;
  std::vector<Frame> stack_;
  std::vector<Nogood> nogoods_;
  Outcome end_ = Outcome::Done;
};

// A nogood with every guess holding is a failure; with all but one, the
// last one is set the other way.
bool RestartSearch::apply_nogoods(bool& changed) {
  for (const Nogood& n : nogoods_) {
    const Guess* open = nullptr;
    bool idle = false;
    for (const Guess& g : n) {
      const std::uint8_t v = value(g.at);
      if (v == g.value) continue;
      // A guess the other way satisfies it; two open, it says nothing yet.
      idle = v != UNKNOWN || open != nullptr;
      if (idle) break;
      open = &g;
    }
    if (idle) continue;
    if (open == nullptr) return false;
    if (!set({open->at, other(open->value)})) return false;
    changed = true;
  }
  return true;
}

// Propagation, nogoods and probing of what changed since `since`.
RestartSearch::Node RestartSearch::settle(std::size_t since) {
  for (;;) {
    if (!board_propagate(b_))
      return b_.budget->stopped ? Node::Stop : Node::Failed;
    bool changed = false;
    if (!apply_nogoods(changed)) {
      board_clear_queue(b_);
      return Node::Failed;
    }
    if (changed) continue;
    const std::size_t mark = b_.trail.size();
    const Outcome o = probe_touched(b_, found_, since, s_);
    if (o == Outcome::Contradiction) return Node::Failed;
    if (o != Outcome::Done) {
      end_ = o;
      return Node::Stop;
    }
    if (b_.trail.size() == mark) return Node::Open;
    since = mark;
  }
}

// The unknown cell whose last probe set the most cells both ways (the
// product of the two counts, with a random factor that breaks ties and
// varies the runs), on the value that set fewer.
Guess RestartSearch::pick() {
  double best = -1;
  std::uint32_t at = 0;
  std::uniform_real_distribution<double> noise(1, 1 + NOISE);
  for (std::uint32_t i = 0; i < b_.by_row.size(); ++i) {
    if (b_.by_row[i] != UNKNOWN) continue;
    const double score =
        (s_.reach[0][i] + 1.0) * (s_.reach[1][i] + 1.0) * noise(rng_);
    if (score > best) best = score, at = i;
  }
  return {at, s_.reach[0][at] < s_.reach[1][at] ? CAN_FILL : CAN_BLANK};
}

// What a run explored: below each guess on its second value, its first
// value under the guesses before it still on their first.
void RestartSearch::keep_nogoods() {
  Nogood firsts;
  for (const Frame& f : stack_) {
    if (f.second) {
      Nogood n = firsts;
      n.push_back(f.guess);
      nogoods_.push_back(std::move(n));
    } else {
      firsts.push_back(f.guess);
    }
  }
}

}  // namespace

Outcome RestartSearch::run(long max_nodes) {
  const std::size_t root = b_.trail.size();
  long nodes = 0;
  for (long restart = 0;; ++restart) {
    stack_.clear();
    long failures_left = unit_ * luby(restart);
    Node node = settle(root);
    if (node == Node::Failed) {  // every picture is recorded
      end_ = found_.several ? Outcome::Several : Outcome::Exhausted;
      break;
    }
    bool restarting = false;
    while (node != Node::Stop) {
      if (node == Node::Open && b_.unknown == 0) {
        if (found_.add(b_)) {
          end_ = Outcome::Several;
          break;
        }
        node = Node::Failed;
      }
      if (node == Node::Open) {
        if (++nodes > max_nodes) {
          end_ = Outcome::TooLarge;
          break;
        }
        const Guess g = pick();
        stack_.push_back({b_.trail.size(), g, false});
        ++b_.branches;
        b_.budget->depth = static_cast<int>(stack_.size());
        set(g);
        node = settle(stack_.back().mark);
        continue;
      }
      // Failed: the next value of the deepest guess still on its first.
      while (!stack_.empty() && stack_.back().second) stack_.pop_back();
      if (stack_.empty()) {
        end_ = found_.several ? Outcome::Several : Outcome::Exhausted;
        break;
      }
      if (--failures_left <= 0) {
        restarting = true;
        break;
      }
      Frame& f = stack_.back();
      board_undo(b_, f.mark);
      f.second = true;
      ++b_.branches;
      set({f.guess.at, other(f.guess.value)});
      node = settle(f.mark);
    }
    if (node == Node::Stop && end_ == Outcome::Done) end_ = Outcome::Stopped;
    if (restarting) {
      // The deepest guess failed on its first value: keep that too.
      stack_.back().second = true;
      keep_nogoods();
      board_undo(b_, root);
      continue;
    }
    break;
  }
  board_undo(b_, root);
  board_clear_queue(b_);
  b_.budget->depth = 0;
  if (b_.budget->stopped) return Outcome::Stopped;
  return end_;
}

Outcome search_restarts(Board& b, Solutions& found, long max_nodes,
                        long restart_unit, ProbeState& s) {
  RestartSearch search(b, found, s, restart_unit);
  return search.run(max_nodes);
}
