// Activities recorded by watches and phone apps, read from GPX 1.1 and
// TCX files (FIT: fit_file.h): the samples of each activity, before
// anything is made of them.
//
// GPX: each <trk> is one activity, its <trkseg>s the stretches between
// pauses, its <type> and <name> what the sport was; a <trkpt> gives
// latitude and longitude, and may give <ele>, <time> and a heart rate in
// its <extensions> (any element named "hr", as the common track-point
// extensions name it).  TCX: each <Activity> is one activity with its Sport
// (and its <Notes>, or a <Name>, which may name the sport); each <Lap>
// gives the watch's own timer time, distance and calories, and its <Track>s
// the <Trackpoint>s with time, position, altitude, distance and heart rate.
//
// Namespaces and prefixes are not looked at, only the local names.
// Times are ISO 8601 ("2026-05-03T07:12:00Z", fractions and offsets
// allowed) and become seconds since 1970 in UTC; an offset written as
// +hh:mm or -hh:mm is kept as the activity's local offset ("Z" says only
// that the time is in UTC, not where the activity was).
//
// The reader is a stream: the file is handed over in pieces of any size,
// and nothing but the activities' samples is kept.  It refuses, with the
// line: anything that is not well-formed XML; elements nested more than
// kDeepestNesting deep; a <trk> or <trkpt> inside another (an <Activity>,
// <Trackpoint> likewise); more than kMostSamples track points in one file;
// a tag, comment or declaration longer than kLongestToken;
// a file with no activity; and XML entity declarations (it never loads
// external entities).  A value that does not read (a time, a number), an
// impossible date (1991-02-30), or times that run backwards refuse the
// activity they are in, not the file: its `refusal` says why.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/status.h"

namespace norbix::tool {

struct ActivitySample {
  std::optional<double> time;                 // seconds since 1970, UTC
  std::optional<double> latitude, longitude;  // degrees
  std::optional<double> elevation;            // metres
  std::optional<double> heart_rate;           // beats per minute
  std::optional<double> distance;             // metres from the start (TCX, FIT)
};

struct Activity {
  // What the file calls the sport: TCX's Sport ("Running", "Biking",
  // "Other"), GPX's <type>, FIT's sport field ("running").
  std::string sport;
  // Other words that may name it: GPX's <name>, TCX's <Notes> or <Name>.
  std::string name;
  // When the activity began, as the file says it (TCX's <Id> or a lap's
  // StartTime, FIT's session start); the first sample's time stands in for
  // it where it is absent.
  std::optional<double> start;
  // The local time's offset from UTC in seconds (east positive), where the
  // file writes one; else the machine's time zone tells the local day.
  std::optional<int> utc_offset;
  // Stretches of samples; a pause lies between two stretches.
  std::vector<std::vector<ActivitySample>> stretches;
  // What the watch summed up itself (TCX laps, FIT sessions); absent in GPX.
  std::optional<double> timer_seconds;
  std::optional<double> lap_distance;  // metres
  std::optional<double> calories;
  // Where it begins: "line 12" (XML), "session 2" (FIT); for messages.
  std::string where;
  // Why this activity cannot be taken, found while reading it; empty when
  // nothing was wrong.
  std::string refusal;
};

// What one activity file gave: its activities (at least one), or why the
// file is refused whole.
using ActivityFile = records::Result<std::vector<Activity>>;

enum class ActivityFormat { kGpx, kTcx };

inline constexpr int kDeepestNesting = 256;
// More than two days of one point a second.
inline constexpr std::size_t kMostSamples = 200'000;
// Expat holds a tag (with its attributes), a comment or a declaration
// whole in memory: none may be longer than this.
inline constexpr std::uint64_t kLongestToken = 16u << 20;

// A GPX or TCX file read as a stream.
class ActivityFileReader {
 public:
  explicit ActivityFileReader(ActivityFormat format);
  ~ActivityFileReader();
  ActivityFileReader(const ActivityFileReader&) = delete;
  ActivityFileReader& operator=(const ActivityFileReader&) = delete;

  // The next piece of the file (`last` for the final one, which may be
  // empty).  False once the file is refused: the rest need not be read.
  bool feed(std::string_view piece, bool last);
  // The activities, or why the file is refused; once, after the last piece.
  ActivityFile finish();

  struct State;  // the parse under way (activity_file.cpp)

 private:
  std::unique_ptr<State> state_;
};

// A whole file in memory through the reader.
ActivityFile read_activity_file(std::string_view xml, ActivityFormat format);

// "2026-05-03T07:12:00Z" as seconds since 1970 (UTC); a time without an
// offset counts as UTC.  Nothing for a time that does not read or a date
// that is not in the calendar.
std::optional<double> iso_time(std::string_view text);

struct IsoTime {
  double seconds = 0;         // since 1970, UTC
  std::optional<int> offset;  // seconds east of UTC, when written as +hh:mm
};
std::optional<IsoTime> iso_time_and_offset(std::string_view text);

}  // namespace norbix::tool
