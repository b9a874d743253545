/*
 * Reads GPX and TCX activity files into a list of activities, each with its samples grouped in
 * stretches, by feeding the XML piece by piece to expat. The expat callbacks pass each event to
 * one State, which keeps the path of open elements and the text of the current one; start tags
 * open activities, stretches and samples, and end tags read the collected text into them. Two
 * kinds of fault are kept apart: refuse stops the whole file, while refuse_activity marks the open
 * activity and lets reading go on. Pieces go in through feed in file order, and finish then hands
 * over the activities or the first file fault.
 */
#include "tool/activity_file.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "store/dates.h"

namespace norbix::tool {

namespace {

// The local name of "gpxtpx:hr": the prefix is not looked at.  (Without
// namespace processing expat reads a good deal faster, and the readers
// need only the local names.)
std::string_view local_name(const XML_Char* name) {
  // The result points into expat's own string, so it holds only during the callback that received
  // the name.
  const char* sep = std::strrchr(name, ':');
  return sep ? std::string_view(sep + 1) : std::string_view(name);
}

// XML leaves the blanks and line breaks around a value in its text.
std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole text must be one finite number: "12.5" and "+3" read, while "12 m", an empty text,
// "nan" and "inf" give nothing. The plus sign is taken off first because std::from_chars does not
// accept one.
std::optional<double> number(std::string_view s) {
  s = trimmed(s);
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Reads `count` decimal digits from position `at`. `ok` is cleared on a fault but never set, so
// several calls can share one flag that is tested once at the end; the value means nothing when it
// is false.
int digits(std::string_view s, std::size_t at, std::size_t count, bool& ok) {
  int v = 0;
  if (at + count > s.size()) {
    ok = false;
    return 0;
  }
  for (std::size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') ok = false;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
long long days_from_civil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so that a leap day falls at the end of its year. For the epoch
  // day y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  // Division rounds towards zero, so negative years are shifted first: y = -1 (January of year 0)
  // must give era -1 and yoe 399, as yoe is unsigned.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // (153 * months since March + 2) / 5 is the number of days before the month: 0 for March, 31 for
  // April, 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The elements the readers look at; every other is kOther.
enum Tag : std::uint8_t {
  // Also what parent() answers when there is no parent element.
  kOther,
  // GPX
  kTrk,
  kTrkseg,
  kTrkpt,
  kEle,
  kTime,
  kHr,
  // Both formats use this tag: <name> in GPX and <Name> in TCX.
  kName,
  kType,
  // TCX
  kActivity,
  kId,
  kLap,
  kTrack,
  kTrackpoint,
  kTcxTime,
  kLatitude,
  kLongitude,
  kAltitude,
  kDistance,
  kHeartRateBpm,
  kValue,
  kTotalTime,
  kCalories,
  kNotes,
};

// Switching on the length first leaves at most three comparisons for a name. Matching is
// case-sensitive.
Tag gpx_tag(std::string_view n) {
  switch (n.size()) {
    case 2:
      return n == "hr" ? kHr : kOther;
    case 3:
      return n == "trk" ? kTrk : n == "ele" ? kEle : kOther;
    case 4:
      return n == "time" ? kTime : n == "name" ? kName : n == "type" ? kType : kOther;
    case 5:
      return n == "trkpt" ? kTrkpt : kOther;
    case 6:
      return n == "trkseg" ? kTrkseg : kOther;
    default:
      return kOther;
  }
}

Tag tcx_tag(std::string_view n) {
  if (n == "Trackpoint") return kTrackpoint;
  if (n == "Time") return kTcxTime;
  if (n == "DistanceMeters") return kDistance;
  if (n == "Value") return kValue;
  if (n == "HeartRateBpm") return kHeartRateBpm;
  if (n == "AltitudeMeters") return kAltitude;
  if (n == "LatitudeDegrees") return kLatitude;
  if (n == "LongitudeDegrees") return kLongitude;
  if (n == "Track") return kTrack;
  if (n == "Lap") return kLap;
  if (n == "Activity") return kActivity;
  if (n == "Id") return kId;
  if (n == "TotalTimeSeconds") return kTotalTime;
  if (n == "Calories") return kCalories;
  if (n == "Notes") return kNotes;
  if (n == "Name") return kName;
  return kOther;
}

}  // namespace

// Takes YYYY-MM-DD, a 'T' or a blank, hh:mm:ss, then optionally a fraction and a zone, with
// nothing left over. The seconds count from the epoch in UTC; a time without a zone is counted as
// if it were UTC.
std::optional<IsoTime> iso_time_and_offset(std::string_view s) {
  s = trimmed(s);
  // The length is tested first, which keeps the fixed positions below within the text.
  bool ok = s.size() >= 19 && s[4] == '-' && s[7] == '-' && (s[10] == 'T' || s[10] == ' ') &&
            s[13] == ':' && s[16] == ':';
  if (!ok) return std::nullopt;
  const int year = digits(s, 0, 4, ok), month = digits(s, 5, 2, ok), day = digits(s, 8, 2, ok);
  const int hour = digits(s, 11, 2, ok), minute = digits(s, 14, 2, ok);
  const int second = digits(s, 17, 2, ok);
  // The month is checked before calendar_days is asked about it. Second 60 is let through for leap
  // seconds and counts as the first second of the next minute.
  if (!ok || month < 1 || month > 12 || day < 1 || day > store::calendar_days(month, year) ||
      hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  IsoTime out;
  double t = static_cast<double>(
                 days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) *
                 86400.0 +
             hour * 3600.0 + minute * 60.0 + second;
  std::size_t i = 19;
  if (i < s.size() && s[i] == '.') {
    // ".25" adds 2 * 0.1 and 5 * 0.01. A point with no digit after it is refused.
    double scale = 0.1;
    std::size_t first = ++i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) t += (s[i] - '0') * scale;
    if (i == first) return std::nullopt;
  }
  out.seconds = t;
  if (i == s.size()) return out;
  if (s[i] == 'Z' && i + 1 == s.size()) return out;
  if ((s[i] == '+' || s[i] == '-') && i + 6 == s.size() && s[i + 3] == ':') {
    const int oh = digits(s, i + 1, 2, ok), om = digits(s, i + 4, 2, ok);
    if (!ok || oh > 14 || om > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-05:30" is -19800. Local time is UTC plus the
    // offset, so it is subtracted: 10:00:00+02:00 becomes 08:00:00 with offset 7200.
    const int offset = (oh * 3600 + om * 60) * (s[i] == '+' ? 1 : -1);
    out.seconds = t - offset;
    out.offset = offset;
    return out;
  }
  return std::nullopt;
}

std::optional<double> iso_time(std::string_view text) {
  const std::optional<IsoTime> t = iso_time_and_offset(text);
  if (!t) return std::nullopt;
  return t->seconds;
}

// What the callbacks share while a file is read. During start_* and end_* the element concerned is
// itself the last entry of `path`, and the depth tests and parent() rely on that.
struct ActivityFileReader::State {
  explicit State(ActivityFormat f) : format(f) {}

  void start(const XML_Char* raw_name, const XML_Char** attributes) {
    seen();
    // Expat may still deliver a few callbacks after XML_StopParser, so a failed state must ignore
    // them.
    if (failed()) return;
    const std::string_view name = local_name(raw_name);
    const Tag tag = format == ActivityFormat::kGpx ? gpx_tag(name) : tcx_tag(name);
    if (path.size() >= static_cast<std::size_t>(kDeepestNesting)) {
      refuse("elements are nested more than " + std::to_string(kDeepestNesting) +
             " deep, which no activity file needs");
      return;
    }
    path.push_back(tag);
    // Text is collected afresh after each tag, so only an element without children has its whole
    // value in `text` at its end tag.
    text.clear();
    if (format == ActivityFormat::kGpx) {
      start_gpx(tag, attributes);
    } else {
      start_tcx(tag, attributes);
    }
  }

  void end() {
    seen();
    if (failed() || path.empty()) return;
    const Tag tag = path.back();
    if (format == ActivityFormat::kGpx) {
      end_gpx(tag);
    } else {
      end_tcx(tag);
    }
    // Popped only after the end handlers have run, since they compare path.size() with the stored
    // depths.
    path.pop_back();
    text.clear();
  }

  // Where expat last handed something over: what lies beyond it, expat
  // holds in memory.
  void seen() { last_event = XML_GetCurrentByteIndex(parser); }

  // Expat may hand over one run of text in several calls, so the pieces are joined here and read
  // at the end tag. A piece that would take the text past 256 bytes is left out whole.
  void add_text(std::string_view s) {
    seen();
    // Only leaf values are read; a document cannot grow this without end.
    if (text.size() + s.size() <= 256) text += s;
  }

  std::string line() const { return "line " + std::to_string(XML_GetCurrentLineNumber(parser)); }

  bool failed() const { return !fault.ok(); }

  // Keeps the first fault and makes the running XML_Parse return an error, which feed then does
  // not report as malformed XML. It does not leave the calling handler, so callers must return
  // themselves.
  void refuse(const std::string& why) {
    if (fault.ok()) fault = records::Status::failure(line() + ": " + why);
    XML_StopParser(parser, XML_FALSE);
  }

  // A problem with one activity: it is refused, the file goes on.
  void refuse_activity(const std::string& why) {
    // The first reason is kept; outside an activity this does nothing.
    if (Activity* a = activity(); a && a->refusal.empty()) a->refusal = line() + ": " + why;
  }

  // The open activity is the last in the vector, or null between activities. The pointer is good
  // only until begin_activity adds another.
  Activity* activity() { return in_activity ? &activities.back() : nullptr; }

  Tag parent() const { return path.size() >= 2 ? path[path.size() - 2] : kOther; }

  void begin_activity() {
    activities.emplace_back();
    activities.back().where = line();
    in_activity = true;
    // The depth counts the activity element itself: with <gpx><trk> it is 2, and a direct child of
    // the track is at 3.
    activity_depth = path.size();
    // Times are compared within one activity only; the next may start earlier.
    last_time.reset();
  }

  void begin_sample() {
    // A track point outside any segment or track still needs a stretch, because end_sample appends
    // to the last one.
    if (activity()->stretches.empty()) activity()->stretches.emplace_back();
    // Counted over the whole file, not per activity.
    if (++samples > kMostSamples) {
      refuse("the file holds more than " + std::to_string(kMostSamples) +
             " track points, more than import takes from one file");
      return;
    }
    sample = ActivitySample{};
    in_sample = true;
    sample_depth = path.size();
  }

  void end_sample() {
    if (sample.time) {
      // Equal times pass, and a point without a time is skipped in the comparison. The order is
      // kept across the stretches of an activity.
      if (last_time && *sample.time < *last_time) {
        refuse_activity(
            "the times run backwards (a track point is timed before the one "
            "before it)");
      }
      last_time = sample.time;
    }
    activity()->stretches.back().push_back(sample);
    in_sample = false;
  }

  // Reads the collected text as a number. Text that does not read, including an empty element,
  // refuses the activity and leaves the value unset.
  std::optional<double> value(const char* what) {
    const std::optional<double> v = number(text);
    if (!v)
      refuse_activity(std::string("the ") + what + " \"" + std::string(trimmed(text)) +
                      "\" does not read");
    return v;
  }

  std::optional<double> time_value() {
    const std::optional<IsoTime> t = iso_time_and_offset(text);
    if (!t) {
      refuse_activity("the time \"" + std::string(trimmed(text)) +
                      "\" does not read (times are YYYY-MM-DDThh:mm:ss of a calendar day)");
      return std::nullopt;
    }
    // The first time that carries an offset settles it for the activity; later ones do not change
    // it.
    if (t->offset && activity() && !activity()->utc_offset) activity()->utc_offset = t->offset;
    return t->seconds;
  }

  void start_gpx(Tag tag, const XML_Char** attributes) {
    if (tag == kTrk) {
      if (in_activity) return refuse("a <trk> inside another <trk>");
      begin_activity();
    } else if (tag == kTrkseg && in_activity) {
      if (in_sample) return refuse("a <trkseg> inside a <trkpt>");
      activity()->stretches.emplace_back();
    } else if (tag == kTrkpt && in_activity) {
      if (in_sample) return refuse("a <trkpt> inside another <trkpt>");
      begin_sample();
      // begin_sample may have refused the file at the limit, and then no sample was opened.
      if (failed()) return;
      // Expat passes attributes as alternating names and values, ended by a null.
      for (int i = 0; attributes[i]; i += 2) {
        const std::string_view a = local_name(attributes[i]);
        if (a != "lat" && a != "lon") continue;
        const std::optional<double> v = number(attributes[i + 1]);
        // The limits themselves are allowed: a latitude of 90 passes, 90.1 refuses the activity
        // and leaves the latitude unset.
        const double limit = a == "lat" ? 90 : 180;
        if (!v || std::fabs(*v) > limit) {
          refuse_activity(std::string(a == "lat" ? "the latitude" : "the longitude") + " \"" +
                          attributes[i + 1] + "\" is no position");
        } else if (a == "lat") {
          sample.latitude = v;
        } else {
          sample.longitude = v;
        }
      }
    }
  }

  void end_gpx(Tag tag) {
    if (!in_activity) return;
    if (!in_sample) {
      // Only direct children of the track count, so a <name> or <type> nested deeper does not
      // replace the track's own.
      if (path.size() == activity_depth + 1) {
        if (tag == kName) activity()->name = std::string(trimmed(text));
        if (tag == kType) activity()->sport = std::string(trimmed(text));
      }
      if (tag == kTrk && path.size() == activity_depth) in_activity = false;
      return;
    }
    // Elevation and time must sit directly in the point; heart rate is taken at any depth, since
    // GPX carries it inside extension elements.
    const bool child = path.size() == sample_depth + 1;
    if (tag == kEle && child) {
      sample.elevation = value("elevation");
    } else if (tag == kTime && child) {
      sample.time = time_value();
    } else if (tag == kHr) {
      sample.heart_rate = value("heart rate");
      if (sample.heart_rate && *sample.heart_rate < 0) refuse_activity("a heart rate is negative");
    } else if (tag == kTrkpt && path.size() == sample_depth) {
      end_sample();
    }
  }

  void start_tcx(Tag tag, const XML_Char** attributes) {
    if (tag == kActivity) {
      if (in_activity) return refuse("an <Activity> inside another <Activity>");
      begin_activity();
      for (int i = 0; attributes[i]; i += 2) {
        if (local_name(attributes[i]) == "Sport") activity()->sport = attributes[i + 1];
      }
    } else if (!in_activity) {
      return;
    } else if (in_sample && (tag == kTrackpoint || tag == kTrack || tag == kLap)) {
      refuse("a <" +
             std::string(tag == kLap     ? "Lap"
                         : tag == kTrack ? "Track"
                                         : "Trackpoint") +
             "> inside a <Trackpoint>");
    } else if (tag == kLap) {
      for (int i = 0; attributes[i]; i += 2) {
        if (local_name(attributes[i]) == "StartTime") {
          // time_value reads `text`, so the attribute is lent to it and cleared again. The first
          // lap's time serves as the start only while none is set; an <Id> that reads replaces it.
          text = attributes[i + 1];
          const std::optional<double> t = time_value();
          if (t && !activity()->start) activity()->start = t;
          text.clear();
        }
      }
    } else if (tag == kTrack) {
      activity()->stretches.emplace_back();
    } else if (tag == kTrackpoint) {
      begin_sample();
    }
  }

  void end_tcx(Tag tag) {
    Activity* a = activity();
    if (!a) return;
    // Inside a track point the tags are matched at any depth, as latitude and longitude lie within
    // a <Position>. Returning here keeps a point's DistanceMeters out of the lap sums below.
    if (in_sample) {
      if (tag == kTcxTime) {
        sample.time = time_value();
      } else if (tag == kLatitude) {
        sample.latitude = value("latitude");
      } else if (tag == kLongitude) {
        sample.longitude = value("longitude");
      } else if (tag == kAltitude) {
        sample.elevation = value("altitude");
      } else if (tag == kDistance) {
        sample.distance = value("distance");
        if (sample.distance && *sample.distance < 0) refuse_activity("a distance is negative");
      } else if (tag == kValue && parent() == kHeartRateBpm) {
        sample.heart_rate = value("heart rate");
        if (sample.heart_rate && *sample.heart_rate < 0)
          refuse_activity("a heart rate is negative");
      } else if (tag == kTrackpoint && path.size() == sample_depth) {
        end_sample();
      }
      return;
    }
    if (tag == kActivity && path.size() == activity_depth) {
      in_activity = false;
      return;
    }
    if (path.size() == activity_depth + 1) {
      if (tag == kId) {
        if (const std::optional<double> t = time_value()) a->start = t;
      } else if (tag == kNotes || tag == kName) {
        // Notes and name are joined in file order: "Easy" and then "Hills" give "Easy Hills".
        if (!a->name.empty()) a->name += ' ';
        a->name += std::string(trimmed(text));
      }
      return;
    }
    if (parent() != kLap) return;
    // Adds one lap's figure to the activity's total: laps of 300 and 320.5 seconds give 620.5. The
    // total stays unset when no lap states it, which differs from a total of 0.
    auto add = [&](std::optional<double>& sum, const char* what) {
      const std::optional<double> v = value(what);
      if (!v) return;
      if (*v < 0) {
        refuse_activity(std::string("the ") + what + " is negative (" + std::string(trimmed(text)) +
                        ")");
        return;
      }
      sum = sum.value_or(0.0) + *v;
    };
    if (tag == kTotalTime) add(a->timer_seconds, "lap's TotalTimeSeconds");
    if (tag == kDistance) add(a->lap_distance, "lap's DistanceMeters");
    if (tag == kCalories) add(a->calories, "lap's Calories");
  }

  ActivityFormat format;
  std::vector<Activity> activities;
  records::Status fault;  // the first fault, which ends the reading
  std::vector<Tag> path;
  std::string text;
  ActivitySample sample;
  bool in_sample = false;
  std::size_t sample_depth = 0;
  bool in_activity = false;
  std::size_t activity_depth = 0;
  std::size_t samples = 0;
  std::optional<double> last_time;
  XML_Parser parser = nullptr;
  bool done = false;
  // Byte position of the last tag or text expat reported; feed compares it with `fed`, the bytes
  // handed to expat so far.
  XML_Index last_event = 0;
  std::uint64_t fed = 0;
};

namespace {

using State = ActivityFileReader::State;

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
  static_cast<State*>(data)->start(name, attributes);
}

void XMLCALL on_end(void* data, const XML_Char*) {
  static_cast<State*>(data)->end();
}

// The text is not null-terminated, so its length must be carried along.
void XMLCALL on_text(void* data, const XML_Char* s, int len) {
  static_cast<State*>(data)->add_text(std::string_view(s, static_cast<std::size_t>(len)));
}

// A DOCTYPE with an internal subset can declare entities; activity files
// have no use for them, and refusing them keeps entity expansion out.
void XMLCALL on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                       const XML_Char*, const XML_Char*, const XML_Char*) {
  static_cast<State*>(data)->refuse("it declares XML entities, which activity files do not use");
}

}  // namespace

ActivityFileReader::ActivityFileReader(ActivityFormat format)
    : state_(std::make_unique<State>(format)) {
  State& s = *state_;
  s.parser = XML_ParserCreate(nullptr);
  // With the fault set, feed returns before it could use the null parser, and finish reports this
  // message.
  if (!s.parser) {
    s.fault = records::Status::failure("there is not enough memory to read it");
    return;
  }
  XML_SetUserData(s.parser, &s);
  XML_SetElementHandler(s.parser, on_start, on_end);
  XML_SetCharacterDataHandler(s.parser, on_text);
  XML_SetEntityDeclHandler(s.parser, on_entity);
  XML_SetParamEntityParsing(s.parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

ActivityFileReader::~ActivityFileReader() {
  if (state_->parser) XML_ParserFree(state_->parser);
}

// Returns false once the file has failed or the last piece has been taken. Pieces may be cut
// anywhere, even inside a tag, as expat keeps the unfinished part.
bool ActivityFileReader::feed(std::string_view piece, bool last) {
  State& s = *state_;
  if (s.failed() || s.done) return false;
  // Expat takes an int length, and copies each piece into a buffer of its
  // own: pieces of 64 KiB keep that buffer small enough to be reused.
  constexpr std::size_t kPiece = 1 << 16;
  // The loop runs at least once, so an empty last piece still tells expat that the document ends.
  // 150000 bytes go in as 65536, 65536 and 18928, and only the final slice may carry the end mark.
  do {
    const std::size_t n = std::min(kPiece, piece.size());
    const bool final = last && n == piece.size();
    if (XML_Parse(s.parser, piece.data(), static_cast<int>(n), final ? XML_TRUE : XML_FALSE) ==
            XML_STATUS_ERROR &&
        !s.failed()) {
      s.fault = records::Status::failure("it is not well-formed XML (line " +
                                         std::to_string(XML_GetCurrentLineNumber(s.parser)) + ": " +
                                         XML_ErrorString(XML_GetErrorCode(s.parser)) + ")");
    }
    s.fed += n;
    // The bytes fed beyond the last event are what expat may be holding for an unfinished token,
    // so this bounds its memory. The position can be -1 when expat has none, hence the maximum
    // with 0.
    if (!s.failed() &&
        s.fed - static_cast<std::uint64_t>(std::max<XML_Index>(s.last_event, 0)) > kLongestToken) {
      s.fault =
          records::Status::failure("line " + std::to_string(XML_GetCurrentLineNumber(s.parser)) +
                                   ": one tag, comment or declaration runs on for more than " +
                                   std::to_string(kLongestToken >> 20) + " MB");
    }
    if (s.failed()) return false;
    piece.remove_prefix(n);
  } while (!piece.empty());
  if (last) s.done = true;
  return true;
}

// Ends the document first if no piece was marked as the last, so that a file cut short is found
// out. Activities with a refusal are still returned. They are moved out, so call this once.
ActivityFile ActivityFileReader::finish() {
  State& s = *state_;
  if (!s.failed() && !s.done) feed({}, true);
  if (s.failed()) return s.fault;
  if (s.activities.empty()) {
    return records::Status::failure(s.format == ActivityFormat::kGpx
                                        ? "the file holds no track (<trk>)"
                                        : "the file holds no <Activity>");
  }
  return std::move(s.activities);
}

ActivityFile read_activity_file(std::string_view xml, ActivityFormat format) {
  ActivityFileReader reader(format);
  // The result of feed can be ignored, because the fault stays in the state and finish returns it.
  reader.feed(xml, true);
  return reader.finish();
}

}  // namespace norbix::tool
