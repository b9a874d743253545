#include "tool/demo_training.h"

#include <algorithm>
#include <cmath>

namespace norbix::tool::demo {

namespace {

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// A value rounded to a whole number and kept inside [lo, hi], so that
// every entered value passes the entry checks.
std::uint16_t whole(double v, double lo, double hi) {
  return static_cast<std::uint16_t>(std::lround(std::clamp(v, lo, hi)));
}

// Tenths of v.
std::uint16_t tenths(double v, double lo, double hi) {
  return whole(v * 10.0, lo * 10.0, hi * 10.0);
}

// Physical value numbers.
enum : int {
  kWeight = 0,
  kBodyFat = 1,
  kNeck = 2,
  kHeight = 8,
  kSystolic = 17,
  kDiastolic = 18,
  kResting = 19,
  kImmediate = 20,
  kFeeling = 24,
  kCholesterol = 25,
  kMisc = 30,
};

// The fifteen girths (Neck .. Right Calf) at the start, and their change
// over the whole period, in inches.
constexpr std::array<double, 15> kGirthStart = {16.0, 48.5, 42.0, 44.5, 37.0, 41.5, 70.0, 13.8,
                                                14.0, 11.4, 11.6, 23.4, 23.6, 15.0, 15.1};
constexpr std::array<double, 15> kGirthChange = {-0.3, 0.8, 0.6, 0.8, -2.8, -1.6, 0.0, 0.5,
                                                 0.5,  0.2, 0.2, 0.4, 0.4,  0.2,  0.2};

// Aerobic columns in screen order.
enum : int { kThr = 0, kDs = 1, kNu = 2, kTime = 3, kInt = 4, kEl = 5, kCal = 6 };
enum : int { kRunning = 0, kCycling = 1, kSwimming = 2, kRowing = 3, kWalking = 4 };

// A bodybuilding exercise: its working weight at the start and its gain
// over the period (pounds), its reps, and how it is spread over the week.
struct Lift {
  double start;
  double gain;
  int reps_low;
  int reps_high;
};
constexpr std::array<Lift, 8> kLifts = {{
    {155, 35, 8, 10},   // bench press
    {185, 60, 5, 8},    // back squat
    {225, 70, 4, 6},    // deadlift
    {95, 20, 8, 10},    // military press
    {65, 15, 10, 12},   // barbell curl
    {120, 25, 10, 12},  // lat pulldown
    {50, 15, 12, 15},   // triceps pushdown
    {140, 40, 15, 20},  // standing calf raise
}};
// Which lifts each day of the week brings (-1 ends a day's list).
constexpr std::array<std::array<int, 3>, 7> kLiftDays = {{
    {0, 3, 6},
    {-1, -1, -1},
    {1, 2, 7},
    {-1, -1, -1},
    {5, 4, 0},
    {-1, -1, -1},
    {-1, -1, -1},
}};

// Now and then a training day is missed, but never the same day of two
// weeks running (only in one week of three), so that every two weeks hold
// each kind of session.
bool day_off(DemoRandom& random, int index) {
  return (index / 7) % 3 == 1 && random.chance(0.3);
}

void add_physical(DemoRandom& random, DemoDay& day, int index, double f, int day_of_month,
                  bool ran) {
  auto& p = day.physical;
  const int weekday = index % 7;
  if (random.chance(0.8)) {
    p[kWeight] = whole(188.0 - 10.0 * f + 1.2 * std::sin(index / 1.4) + random.wobble(), 100, 999);
  }
  if (weekday == 0) p[kBodyFat] = whole(24.0 - 5.0 * f + 0.6 * random.wobble(), 5, 60);
  if (index % 14 == 0) {
    for (int g = 0; g < 15; ++g) {
      const double noise = g + kNeck == kHeight ? 0.0 : 0.15 * random.wobble();
      p[at(kNeck + g)] = tenths(kGirthStart[at(g)] + kGirthChange[at(g)] * f + noise, 5, 99.9);
    }
  }
  if (weekday == 0 || weekday == 2 || weekday == 4) {
    p[kSystolic] = whole(132.0 - 8.0 * f + 4.0 * random.wobble(), 90, 200);
    p[kDiastolic] = whole(86.0 - 6.0 * f + 3.0 * random.wobble(), 50, 130);
  }
  if (random.chance(0.7)) p[kResting] = whole(68.0 - 6.0 * f + 2.0 * random.wobble(), 40, 110);
  if (ran) {
    p[kImmediate] = whole(162.0 - 4.0 * f + 4.0 * random.wobble(), 120, 200);
    p[kImmediate + 1] = whole(132.0 - 8.0 * f + 4.0 * random.wobble(), 90, 180);
    p[kImmediate + 2] = whole(106.0 - 8.0 * f + 3.0 * random.wobble(), 70, 150);
    p[kImmediate + 3] = whole(92.0 - 8.0 * f + 3.0 * random.wobble(), 60, 130);
  }
  if (random.chance(0.6)) p[kFeeling] = whole(6.0 + 2.0 * f + 1.5 * random.wobble(), 1, 10);
  // Blood values once a month, on the first day of the month that has data.
  if (day_of_month == 1 || index == 0) {
    p[kCholesterol] = whole(215.0 - 20.0 * f + 5.0 * random.wobble(), 100, 400);
    p[kCholesterol + 1] = whole(140.0 - 15.0 * f + 4.0 * random.wobble(), 50, 300);
    p[kCholesterol + 2] = whole(45.0 + 6.0 * f + 2.0 * random.wobble(), 20, 120);
    p[kCholesterol + 3] = whole(150.0 - 25.0 * f + 8.0 * random.wobble(), 50, 500);
    p[kCholesterol + 4] = whole(98.0 - 6.0 * f + 3.0 * random.wobble(), 60, 200);
  }
  // The free value: minutes of stretching, twice a week.
  if (weekday == 1 || weekday == 5) p[kMisc] = whole(20.0 + 8.0 * random.wobble(), 5, 60);
}

// One session: distance (miles), minutes, intensity, elevation (%),
// calories a minute, share of the time in the target heart-rate zone, and
// the number of times (laps, or 1).
void session(std::array<std::uint16_t, 7>& a, double miles, double minutes, double intensity,
             double elevation, double calories_a_minute, double zone, double times) {
  a[kDs] = tenths(miles, 0, 99.9);
  a[kTime] = whole(minutes, 1, 250);
  a[kThr] = whole(minutes * zone, 0, 250);
  a[kNu] = whole(times, 1, 250);
  a[kInt] = tenths(intensity, 0, 6500);
  a[kEl] = whole(elevation, 0, 99);
  a[kCal] = whole(minutes * calories_a_minute, 1, 9999);
}

bool add_aerobic(DemoRandom& random, DemoDay& day, int index, double f) {
  const int weekday = index % 7;
  if (day_off(random, index)) return false;
  auto& a = day.aerobic;
  const double w = random.wobble();
  switch (weekday) {
    case 0:
    case 3: {
      const double miles = 3.0 + 2.0 * f + 0.4 * w;
      const double pace = 10.0 - 1.5 * f + 0.3 * random.wobble();  // minutes a mile
      session(a[kRunning], miles, miles * pace, 9.5 + 1.5 * f, 0, 11.5, 0.75, 1);
      return true;
    }
    case 1:
    case 5: {
      const double miles = (12.0 + 8.0 * f + 2.0 * w) * (weekday == 5 ? 1.6 : 1.0);
      const double speed = 14.0 + 3.0 * f + 0.6 * random.wobble();  // miles an hour
      session(a[kCycling], miles, miles / speed * 60.0, 150.0 + 40.0 * f, 0, 9.0, 0.7, 1);
      return false;
    }
    case 2: {
      const double miles = 0.6 + 0.4 * f + 0.05 * w;
      session(a[kSwimming], miles, 30.0 + 10.0 * f + 2.0 * random.wobble(), 8.0 + 0.5 * f, 0, 9.5,
              0.6, miles * 1760.0 / 25.0);  // 25-yard laps
      return false;
    }
    case 4:
      session(a[kRowing], 3.1 + 0.3 * w, 22.0 + 3.0 * random.wobble(), 180.0 + 35.0 * f, 0, 12.0,
              0.8, 1);
      return false;
    default:  // the seventh day: a walk on the treadmill
      session(a[kWalking], 2.5 + 0.3 * w, 45.0 + 5.0 * random.wobble(), 3.6 + 0.2 * f,
              5.0 + 7.0 * f, 6.0, 0.4, 1);
      return false;
  }
}

void add_lifts(DemoRandom& random, DemoDay& day, int index, double f) {
  const auto& lifts = kLiftDays[at(index % 7)];
  if (lifts[0] < 0 || day_off(random, index)) return;
  for (int lift : lifts) {
    if (lift < 0) continue;
    const Lift& l = kLifts[at(lift)];
    // Weights go up in 5-pound steps.
    const double working = std::round((l.start + l.gain * f) / 5.0) * 5.0;
    const int sets = 3 + static_cast<int>(random.next() % 3);
    for (int k = 0; k < sets; ++k) {
      DemoSet& s = day.sets[at(lift)][at(k)];
      const int span = l.reps_high - l.reps_low + 1;
      // The last set is the hardest: fewer reps.
      const int reps = l.reps_low + static_cast<int>(random.next() % static_cast<unsigned>(span)) -
                       (k == sets - 1 ? 1 : 0);
      s.reps = whole(reps, 1, 250);
      s.weight = whole(working - (k == 0 ? 10.0 : 0.0), 5, 2000);
      s.rest = tenths(1.5 + 1.5 * random.unit(), 0.5, 25.0);
    }
  }
}

}  // namespace

std::uint64_t DemoRandom::next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double DemoRandom::unit() {
  // The top 53 bits make a double in [0, 1) exactly.
  return static_cast<double>(next() >> 11) / 9007199254740992.0;
}

double DemoRandom::wobble() {
  return (unit() + unit() + unit()) / 1.5 - 1.0;
}

const std::vector<DemoChart>& demo_charts() {
  // Scale ladder indexes: 10 is 3, 40 is 6, 50 is 7, 150 is 10, 10000 is 21.
  static const std::vector<DemoChart> charts = {
      // 1: body weight and fat, automatic scale
      {{{1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {}, {}}},
      // 2: girths from 10 to 50 inches
      {{{1, 6, 0, 3, 7}, {1, 7, 0, 3, 7}, {1, 4, 0, 3, 7}, {1, 10, 0, 3, 7}}},
      // 3: blood pressure and resting heart rate, 40 to 150
      {{{1, 17, 0, 6, 10}, {1, 18, 0, 6, 10}, {1, 19, 0, 6, 10}, {}}},
      // 4: running and cycling, distance and time
      {{{2, 0, 1, 0, 0}, {2, 0, 3, 0, 0}, {2, 1, 1, 0, 0}, {2, 1, 3, 0, 0}}},
      // 5: calories of four exercises (the calories pie)
      {{{2, 0, 6, 0, 0}, {2, 1, 6, 0, 0}, {2, 2, 6, 0, 0}, {2, 3, 6, 0, 0}}},
      // 6: walking calories and elevation, rowing intensity, swimming laps
      {{{2, 4, 6, 0, 0}, {2, 4, 5, 0, 0}, {2, 3, 4, 0, 0}, {2, 2, 2, 0, 0}}},
      // 7: weight x reps of the big lifts, 0 to 10000 (the weight x reps pie)
      {{{3, 0, 2, 0, 21}, {3, 1, 2, 0, 21}, {3, 2, 2, 0, 21}, {3, 3, 2, 0, 21}}},
      // 8: weight x reps of the smaller lifts
      {{{3, 4, 2, 0, 21}, {3, 5, 2, 0, 21}, {3, 6, 2, 0, 21}, {3, 7, 2, 0, 21}}},
      // 9: bench press reps, sets and rest; squat reps
      {{{3, 0, 1, 0, 0}, {3, 0, 0, 0, 0}, {3, 0, 3, 0, 0}, {3, 1, 1, 0, 0}}},
      // 10: blood values
      {{{1, 25, 0, 0, 0}, {1, 26, 0, 0, 0}, {1, 27, 0, 0, 0}, {1, 28, 0, 0, 0}}},
      // 11: recovery heart rates
      {{{1, 20, 0, 0, 0}, {1, 21, 0, 0, 0}, {1, 22, 0, 0, 0}, {1, 23, 0, 0, 0}}},
      // 12: feeling, glucose, running THR, the free value
      {{{1, 24, 0, 0, 0}, {1, 29, 0, 0, 0}, {2, 0, 0, 0, 0}, {1, 30, 0, 0, 0}}},
  };
  return charts;
}

DemoDay make_day(DemoRandom& random, int index, int day_count, int day_of_month) {
  const double f = day_count > 1 ? static_cast<double>(index) / (day_count - 1) : 0.0;
  DemoDay day;
  const bool ran = add_aerobic(random, day, index, f);
  add_physical(random, day, index, f, day_of_month, ran);
  add_lifts(random, day, index, f);
  return day;
}

}  // namespace norbix::tool::demo
