// Activities recorded by watches and phone apps, read from GPX 1.1 and
// TCX files: the samples of each activity, before anything is made of them.
//
// GPX: each <trk> is one activity, its <trkseg>s the stretches between
// pauses; a <trkpt> gives latitude and longitude, and may give <ele>,
// <time> and a heart rate in its <extensions> (any element named "hr", as
// the common track-point extensions name it).  TCX: each <Activity> is one
// activity with its Sport; each <Lap> gives the watch's own timer time,
// distance and calories, and its <Track>s the <Trackpoint>s with time,
// position, altitude, distance and heart rate.
//
// Namespaces and prefixes are not looked at, only the local names.
// Times are ISO 8601 ("2026-05-03T07:12:00Z", fractions and offsets
// allowed) and become seconds since 1970 in UTC.  Anything that is not
// well-formed XML, a time that does not read, or a file with no activity
// gives an error.  The reader never loads external entities.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norbix::tool {

struct ActivitySample {
  std::optional<double> time;  // seconds since 1970, UTC
  std::optional<double> latitude, longitude;  // degrees
  std::optional<double> elevation;            // metres
  std::optional<double> heart_rate;           // beats per minute
  std::optional<double> distance;             // metres from the start (TCX)
};

struct Activity {
  std::string sport;  // TCX's Sport ("Running", "Biking", "Other"); empty in GPX
  std::string name;   // GPX's <name>, when there is one
  // When the activity began, as the file says it (TCX's <Id> or a lap's
  // StartTime); the first sample's time stands in for it where it is absent.
  std::optional<double> start;
  // Stretches of samples; a pause lies between two stretches.
  std::vector<std::vector<ActivitySample>> stretches;
  // What the watch summed up itself (TCX laps); absent in GPX.
  std::optional<double> timer_seconds;
  std::optional<double> lap_distance;  // metres
  std::optional<double> calories;
};

struct ActivityFile {
  std::vector<Activity> activities;
  std::string error;  // empty when the file could be read
};

enum class ActivityFormat { kGpx, kTcx };

ActivityFile read_activity_file(std::string_view xml, ActivityFormat format);

// "2026-05-03T07:12:00Z" as seconds since 1970 (UTC); a time without an
// offset counts as UTC.
std::optional<double> iso_time(std::string_view text);

}  // namespace norbix::tool
