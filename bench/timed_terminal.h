// A terminal that times a screen key by key for Google Benchmark.
//
// Keys come from three scripts: `lead_in` brings the screen to the state
// to be timed, `cycle` is repeated for as long as the benchmark wants
// iterations, one key per iteration, and `lead_out` leaves the screen.
// An iteration runs from the moment a key of the cycle is handed to the
// program until the program asks for the next key.  The kit asks for a key
// only after composing the screen and presenting it, so an iteration is the
// whole way from the key to the screen ready to be sent; present() here
// only keeps the screen, as the headless terminal does.
//
// `check` is asked when the cycle begins and when it ends, with the screen
// then shown: it returns "" when that is the screen to time, else what is
// wrong, and the benchmark is then marked as failed instead of timing
// something else.  When lead_out runs out while the program still wants
// keys, read_key throws ScriptEnded.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/terminal.h"

namespace norbix::bench {

class ScriptEnded : public std::runtime_error {
 public:
  ScriptEnded() : std::runtime_error("the screen wanted more keys than its script gave") {}
};

class TimedKeysTerminal : public Terminal {
 public:
  TimedKeysTerminal(benchmark::State& state, std::vector<Key> lead_in, std::vector<Key> cycle,
                    std::vector<Key> lead_out);

  void present(const ScreenBuffer& screen, const CursorState& cursor) override;
  Key read_key() override;
  bool has_colours() const override { return true; }
  void restore() override {}

  std::function<std::string(const ScreenBuffer&)> check;

  const ScreenBuffer& screen() const { return screen_; }
  // Keys of the cycle handed over while timing.
  std::size_t timed_keys() const { return timed_; }
  // True once the benchmark has all its iterations.
  bool timing_done() const { return phase_ == Phase::kLeadOut; }

 private:
  enum class Phase { kLeadIn, kCycle, kLeadOut };
  // Runs the check; false (with the benchmark failed) when it objects.
  bool checked();

  benchmark::State& state_;
  std::vector<Key> lead_in_, cycle_, lead_out_;
  std::size_t next_ = 0;  // in the script of the current phase
  std::size_t timed_ = 0;
  Phase phase_ = Phase::kLeadIn;
  ScreenBuffer screen_;
};

}  // namespace norbix::bench
