// The demo's training data: who the user is, the exercises of the personal
// lists, the chart definitions, and for every day the values a person of
// steady habits would enter — body weight drifting down, girths, blood
// pressure and heart rates, several aerobic exercises getting faster and
// longer, and weight training with progressing weights.
//
// Everything here is made from its seed alone, with a generator of our
// own (the standard library's distributions may differ between library
// versions), so the same seed gives the same days everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/layout.h"

namespace norbix::tool::demo {

// The demo user, as the creation form would take it.
inline constexpr std::string_view kFirstName = "ALEX";
inline constexpr std::string_view kMiddleInitial = "J";
inline constexpr std::string_view kLastName = "MORGAN";
inline constexpr std::string_view kBirthDate = "04/12/68";

// The personal lists, in personal-number order (number = position + 1).
inline constexpr std::array<std::string_view, 5> kAerobicExercises = {
    "RUNNING", "CYCLING - ROAD", "SWIMMING - FREESTYLE", "ROWING MACHINE", "WALKING - TREADMILL"};
inline constexpr std::array<std::string_view, 8> kBodybuildingExercises = {
    "BENCH PRESS",  "BACK SQUAT",   "DEADLIFT",         "MILITARY PRESS",
    "BARBELL CURL", "LAT PULLDOWN", "TRICEPS PUSHDOWN", "STANDING CALF RAISE"};

// One parameter of a chart definition.
struct DemoSlot {
  int level = 0;        // 1 physical, 2 aerobic, 3 bodybuilding
  int item = 0;         // physical index or list position
  int subcategory = 0;  // aerobic 0..6 (THR, DS, NU, TIME, INT, EL, CAL) or bodybuilding 0..3
  int low_index = 0;    // scale ladder indexes; both 0 = AUTOSCALE
  int high_index = 0;
};
using DemoChart = std::array<DemoSlot, store::chart_param_count>;

// Charts 1.. of the demo: every level and subcategory appears at least once,
// with automatic and fixed scale limits, and enough aerobic CAL and
// bodybuilding WxR parameters for both pies.
const std::vector<DemoChart>& demo_charts();

// What is entered on one day (0 = nothing), in the program's stored units:
// DS, INT, girths and rest times in tenths.
struct DemoSet {
  std::uint16_t reps = 0;
  std::uint16_t weight = 0;
  std::uint16_t rest = 0;  // tenths of a minute
};

struct DemoDay {
  std::array<std::uint16_t, store::physical_count> physical{};
  // Per personal aerobic exercise, the columns in screen order (THR, DS, NU,
  // TIME, INT, EL, CAL).
  std::array<std::array<std::uint16_t, 7>, kAerobicExercises.size()> aerobic{};
  // Per personal bodybuilding exercise, up to six sets.
  std::array<std::array<DemoSet, store::set_count>, kBodybuildingExercises.size()> sets{};
};

// The generator: splitmix64, small and fully defined.
class DemoRandom {
 public:
  explicit DemoRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // A number in [0, 1).
  double unit();
  // A bump of about -1 .. 1, most often near 0 (three units summed).
  double wobble();
  bool chance(double probability) { return unit() < probability; }

 private:
  std::uint64_t state_;
};

// The values of day `index` (0 = the first day) of `day_count` days, whose
// date is day `day_of_month` of a month; the generator advances as the
// days are made in order.
DemoDay make_day(DemoRandom& random, int index, int day_count, int day_of_month);

}  // namespace norbix::tool::demo
