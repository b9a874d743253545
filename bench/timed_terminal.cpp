#include "timed_terminal.h"

#include <utility>

namespace norbix::bench {

TimedKeysTerminal::TimedKeysTerminal(benchmark::State& state, std::vector<Key> lead_in,
                                     std::vector<Key> cycle, std::vector<Key> lead_out)
    : state_(state),
      lead_in_(std::move(lead_in)),
      cycle_(std::move(cycle)),
      lead_out_(std::move(lead_out)) {}

void TimedKeysTerminal::present(const ScreenBuffer& screen, const CursorState&) {
  screen_ = screen;
}

bool TimedKeysTerminal::checked() {
  if (!check) return true;
  const std::string wrong = check(screen_);
  if (wrong.empty()) return true;
  state_.SkipWithError(wrong.c_str());
  return false;
}

Key TimedKeysTerminal::read_key() {
  if (phase_ == Phase::kLeadIn) {
    if (next_ < lead_in_.size()) return lead_in_[next_++];
    phase_ = Phase::kCycle;
    next_ = 0;
    // A failed check still ends the benchmark's loop properly: KeepRunning
    // then returns false at once.
    if (!checked() || cycle_.empty()) {
      while (state_.KeepRunning()) {
      }
      phase_ = Phase::kLeadOut;
    }
  }
  if (phase_ == Phase::kCycle) {
    // The first call starts the clock and the last one stops it, so only
    // the cycle's keys are timed.
    if (state_.KeepRunning()) {
      const Key k = cycle_[next_];
      next_ = (next_ + 1) % cycle_.size();
      ++timed_;
      return k;
    }
    phase_ = Phase::kLeadOut;
    next_ = 0;
    checked();
  }
  if (next_ < lead_out_.size()) return lead_out_[next_++];
  throw ScriptEnded();
}

}  // namespace norbix::bench
