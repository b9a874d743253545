// One recorded activity as one aerobic session of the log: the day it
// began and the seven aerobic values a person would have typed for it.
//
//   TIME  the moving time in minutes: the watch's own timer time where the
//         file has one (TCX laps), else the time between samples of a
//         stretch while moving (at least 0.5 m/s; a gap of more than ten
//         minutes counts as a pause);
//   DS    the distance in tenths of a mile: the laps' distance, else the
//         last sample's distance, else the length of the track;
//   CAL   the laps' calories, where the file has them;
//   THR   the minutes whose heart rate lies in the target range (given by
//         the caller: the range the aerobic help line shows for the
//         person's age on that day);
//   EL    the mean uphill grade in percent where the track has elevations:
//         the climb over the distance covered while climbing, measured
//         between points at least 50 m apart so that the jitter of GPS
//         heights does not count as climbing;
//   NU    1.
// Values the file cannot give are left out (they leave the stored values
// as they are).  All are rounded to the nearest unit.  The day is the start
// time's date at the offset from UTC that the file writes (a time like
// 2027-01-05T07:00:00+01:00), else in the machine's time zone (TZ).
//
// An activity is refused, with its reason, rather than entered as
// "nothing": when reading it found a fault (activity_file.h); when the
// watch's timer time, distance or calories are negative or not numbers;
// when its times run backwards; when it has no time at all; and when it
// has no timer time of the watch's and fewer than two timed track points.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "records/status.h"
#include "tool/activity_file.h"
#include "tool/import_rows.h"

namespace norbix::tool {

// The target heart-rate range (lowest, highest beats per minute) of a day.
using HeartRange = std::function<std::pair<int, int>(const ImportDate& date)>;

// The session of `activity`, or why it is refused.  The row's exercise is
// left 0 for the caller to choose.
using ActivitySession = records::Result<ImportRow>;
ActivitySession activity_session(const Activity& activity, const HeartRange& range);

// The great-circle distance in metres between two points given in degrees.
double ground_distance(double lat1, double lon1, double lat2, double lon2);

}  // namespace norbix::tool
