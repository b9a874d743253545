/*
 * Turns one recorded activity into an aerobic row of the log, or into the reason it is refused.
 * The checks run first, because the calculations after them take finite sample values and times in
 * order for granted. The step lengths are then worked out once and shared by the time, distance
 * and grade calculations, which index them exactly like the samples. The watch's own sums win over
 * figures derived from the samples. The heart-rate and grade calculations return nothing when no
 * sample carries their input, which leaves the value out of the row; a zero is entered as a
 * result.
 */
#include "tool/activity_session.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace norbix::tool {

using records::Status;

namespace {

constexpr double kMetresPerMile = 1609.344;
constexpr double kMovingSpeed = 0.5;     // m/s: slower is standing still
constexpr double kLongestStep = 600.0;   // s: a longer gap is a pause
constexpr double kClimbBaseline = 50.0;  // m between the points a grade is taken over
constexpr double kEarthRadius = 6371008.8;

// Screen order of the aerobic values.
constexpr int kThr = 0, kDs = 1, kNu = 2, kTime = 3, kEl = 5, kCal = 6;

// The negated test sends NaN to 0 along with zero and negative values, and the cap at a million
// keeps lround within range. Halves go up: 30.5 becomes 31.
std::uint32_t rounded(double v) {
  if (!(v > 0)) return 0;
  return v >= 1e6 ? 1'000'000u : static_cast<std::uint32_t>(std::lround(v));
}

bool positioned(const ActivitySample& s) {
  return s.latitude && s.longitude;
}

// Recorded distances come before positions. A result of 0 can mean no movement or nothing to
// measure by, so moving_seconds tests for the inputs itself.
double step_length(const ActivitySample& a, const ActivitySample& b) {
  if (a.distance && b.distance) return std::fabs(*b.distance - *a.distance);
  if (positioned(a) && positioned(b)) {
    return ground_distance(*a.latitude, *a.longitude, *b.latitude, *b.longitude);
  }
  return 0;
}

std::optional<double> start_time(const Activity& a) {
  if (a.start) return a.start;
  for (const auto& stretch : a.stretches) {
    for (const ActivitySample& s : stretch) {
      if (s.time) return s.time;
    }
  }
  return std::nullopt;
}

std::optional<ImportDate> local_date(double seconds, std::optional<int> offset) {
  // Written so that NaN fails too; the bound also keeps the cast to time_t in range. An activity's
  // own start value is not among those samples_sound checks.
  if (!(std::fabs(seconds) < 1e12)) return std::nullopt;
  std::tm tm{};
  if (offset) {
    // Shifting by the offset first makes gmtime_r give the local date: 2027-01-05T00:30:00+01:00
    // is 23:30 UTC on the 4th, and the added 3600 s bring back the 5th.
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds + *offset));
    if (!gmtime_r(&t, &tm)) return std::nullopt;
  } else {
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    if (!localtime_r(&t, &tm)) return std::nullopt;
  }
  return ImportDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// Whether the watch's own sums can be taken, and why not.
Status sums_sound(const Activity& a) {
  const struct {
    const std::optional<double>& v;
    const char* what;
  } sums[] = {
      {a.timer_seconds, "timer time"}, {a.lap_distance, "distance"}, {a.calories, "calorie count"}};
  for (const auto& s : sums) {
    if (!s.v) continue;
    if (!std::isfinite(*s.v))
      return Status::failure(std::string("its ") + s.what + " is not a number");
    if (*s.v < 0) return Status::failure(std::string("its ") + s.what + " is negative");
  }
  return Status();
}

// Whether the samples can be taken, and why not.
Status samples_sound(const Activity& a) {
  // Kept across stretches, so a stretch that starts before the previous one ended is refused as
  // well.
  std::optional<double> last;
  std::size_t timed = 0;
  for (const auto& stretch : a.stretches) {
    for (const ActivitySample& s : stretch) {
      for (const std::optional<double>* v :
           {&s.time, &s.latitude, &s.longitude, &s.elevation, &s.heart_rate, &s.distance}) {
        // This has to come before the comparisons below: every ordered comparison with NaN is
        // false, so NaN would pass them.
        if (*v && !std::isfinite(**v))
          return Status::failure("a track point holds a value that is not a number");
      }
      if ((s.heart_rate && *s.heart_rate < 0) || (s.distance && *s.distance < 0)) {
        return Status::failure("a track point holds a negative heart rate or distance");
      }
      if (!s.time) continue;
      // Equal times pass here; the calculations skip steps that take no time.
      if (last && *s.time < *last) return Status::failure("its times run backwards");
      last = s.time;
      ++timed;
    }
  }
  if (!a.timer_seconds && timed < 2) {
    return Status::failure(
        "it has fewer than two timed track points and no timer time of the watch's, so it "
        "tells no time");
  }
  return Status();
}

// The length of each step of each stretch (steps[k][i]: from point i - 1
// to point i), worked out once: the ground distance is the costly part.
using Steps = std::vector<std::vector<double>>;

// Has the same shape as the stretches, with 0 for the first point of each, so the distance across
// a pause is not counted.
Steps steps_of(const Activity& a) {
  Steps steps(a.stretches.size());
  for (std::size_t k = 0; k < a.stretches.size(); ++k) {
    const auto& stretch = a.stretches[k];
    steps[k].assign(stretch.size(), 0.0);
    for (std::size_t i = 1; i < stretch.size(); ++i) {
      steps[k][i] = step_length(stretch[i - 1], stretch[i]);
    }
  }
  return steps;
}

double moving_seconds(const Activity& a, const Steps& steps) {
  double total = 0;
  for (std::size_t k = 0; k < a.stretches.size(); ++k) {
    const auto& stretch = a.stretches[k];
    for (std::size_t i = 1; i < stretch.size(); ++i) {
      const ActivitySample& p = stretch[i - 1];
      const ActivitySample& q = stretch[i];
      if (!p.time || !q.time) continue;
      const double dt = *q.time - *p.time;
      // Exactly 600 s still counts, 601 s is a pause. thr_seconds applies the same limits.
      if (!(dt > 0) || dt > kLongestStep) continue;
      const bool has_length = (p.distance && q.distance) || (positioned(p) && positioned(q));
      // Speed is judged only where a length is known: 4 m in 10 s is 0.4 m/s and dropped, 5 m is
      // kept. A step with neither distances nor positions, as on an indoor machine, counts as
      // moving.
      if (has_length && steps[k][i] / dt < kMovingSpeed) continue;
      total += dt;
    }
  }
  return total;
}

// Recorded distances run from the start, so the last one is already the whole length. The sum is
// returned only when no sample has a distance, and then every step in it is a ground distance.
double track_metres(const Activity& a, const Steps& steps) {
  double total = 0;
  std::optional<double> last_distance;
  for (std::size_t k = 0; k < a.stretches.size(); ++k) {
    const auto& stretch = a.stretches[k];
    for (std::size_t i = 0; i < stretch.size(); ++i) {
      if (stretch[i].distance) last_distance = stretch[i].distance;
      if (i > 0 && positioned(stretch[i - 1]) && positioned(stretch[i])) {
        total += steps[k][i];
      }
    }
  }
  return last_distance ? *last_distance : total;
}

// A point's heart rate is taken to hold until the next point. With a range of 120 to 150 and rates
// of 130, 155 and 140 at 0, 10 and 20 s, only the first 10 s count. Both ends of the range belong
// to it.
std::optional<double> thr_seconds(const Activity& a, std::pair<int, int> range) {
  bool any_rate = false;
  double total = 0;
  for (const auto& stretch : a.stretches) {
    for (std::size_t i = 0; i < stretch.size(); ++i) {
      const ActivitySample& p = stretch[i];
      if (!p.heart_rate) continue;
      any_rate = true;
      // The test for the last point must stay first, since it guards the access to stretch[i + 1].
      if (i + 1 == stretch.size() || !p.time || !stretch[i + 1].time) continue;
      const double dt = *stretch[i + 1].time - *p.time;
      if (!(dt > 0) || dt > kLongestStep) continue;
      const double hr = *p.heart_rate;
      if (hr >= range.first && hr <= range.second) total += dt;
    }
  }
  if (!any_rate) return std::nullopt;
  return total;
}

std::optional<double> uphill_grade(const Activity& a, const Steps& steps) {
  bool any_height = false;
  double climb = 0;
  double climbing_run = 0;
  for (std::size_t k = 0; k < a.stretches.size(); ++k) {
    const auto& stretch = a.stretches[k];
    // The last point a grade was taken from, and the run since.
    const ActivitySample* base = nullptr;
    double run = 0;
    for (std::size_t i = 0; i < stretch.size(); ++i) {
      const ActivitySample& s = stretch[i];
      if (!s.elevation) continue;
      any_height = true;
      if (!base) {
        base = &s;
        run = 0;
        continue;
      }
      run += i > 0 ? steps[k][i] : 0;
      // Short runs keep accumulating against the same base. Heights of 100, 101 and 103 m at 30 m
      // steps give one measurement after 60 m: a rise of 3 m, or 5 percent.
      if (run < kClimbBaseline) continue;
      const double rise = *s.elevation - *base->elevation;
      if (rise > 0) {
        climb += rise;
        climbing_run += run;
      }
      // The base moves on after a descent or a level run too, so later climbing is measured from
      // the new height and descents are not set off against it.
      base = &s;
      run = 0;
    }
  }
  if (!any_height) return std::nullopt;
  // Heights without any climb give a grade of 0, which is entered; this also avoids dividing by
  // zero.
  return climbing_run > 0 ? 100.0 * climb / climbing_run : 0.0;
}

}  // namespace

double ground_distance(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kRadians = 3.14159265358979323846 / 180.0;
  const double p1 = lat1 * kRadians, p2 = lat2 * kRadians;
  const double dp = (lat2 - lat1) * kRadians, dl = (lon2 - lon1) * kRadians;
  const double h = std::sin(dp / 2) * std::sin(dp / 2) +
                   std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  // Rounding can push h just above 1 for points on opposite sides of the globe, where asin would
  // give NaN. One degree of latitude comes to about 111195 m.
  return 2 * kEarthRadius * std::asin(std::sqrt(std::fmin(1.0, h)));
}

ActivitySession activity_session(const Activity& activity, const HeartRange& range) {
  if (!activity.refusal.empty()) return Status::failure(activity.refusal);
  const std::optional<double> start = start_time(activity);
  if (!start) return Status::failure("it has no time to tell the day it was on");
  if (Status sums = sums_sound(activity); !sums.ok()) return sums;
  if (Status samples = samples_sound(activity); !samples.ok()) return samples;
  const std::optional<ImportDate> date = local_date(*start, activity.utc_offset);
  if (!date) return Status::failure("its start time is no date");
  ImportRow row;
  row.kind = ImportKind::kAerobic;
  row.date = *date;
  row.values.assign(kAerobicValues, std::nullopt);
  // The stamp holds the start in whole UTC seconds, not the local date, and falls back on the name
  // when the sport is empty.
  row.activity = records::ActivityStamp{static_cast<std::int64_t>(std::floor(*start)),
                                        activity.sport.empty() ? activity.name : activity.sport};

  const Steps steps = steps_of(activity);
  const double seconds =
      activity.timer_seconds ? *activity.timer_seconds : moving_seconds(activity, steps);
  row.values[kTime] = rounded(seconds / 60.0);
  const double metres =
      activity.lap_distance ? *activity.lap_distance : track_metres(activity, steps);
  // Tenths of a mile: 5000 m is 3.107 miles and is entered as 31.
  row.values[kDs] = rounded(metres / kMetresPerMile * 10.0);
  if (activity.calories) row.values[kCal] = rounded(*activity.calories);
  // The range function may be empty; the target-range minutes are then left out.
  if (range) {
    if (const std::optional<double> thr = thr_seconds(activity, range(*date))) {
      row.values[kThr] = rounded(*thr / 60.0);
    }
  }
  if (const std::optional<double> grade = uphill_grade(activity, steps))
    row.values[kEl] = rounded(*grade);
  row.values[kNu] = 1;
  return row;
}

}  // namespace norbix::tool
