/*
 * Turns GPX or TCX text into activities by streaming it through expat. read_activity_file feeds
 * the parser in pieces; the C callbacks strip namespaces and pass each event to one Reader, which
 * keeps the open element path, the text since the last tag and the sample being built. Start tags
 * open activities, stretches and samples, and end tags store the values, because only then is an
 * element's text complete. The first error is kept and ends the reading, and finish() then gives
 * back either activities or an error, not both. iso_time also stands alone for callers that have a
 * time as text.
 */
#include "tool/activity_file.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace norbix::tool {

namespace {

// Separates a namespace from a local name in what expat hands over.
constexpr XML_Char kNamespaceSeparator = '\x01';

// The parser joins namespace and name with the separator, so the part after the last one is the
// local name; a name without a namespace comes back whole. The view points into expat's own
// string, which is why Reader copies names it keeps.
std::string_view local_name(const XML_Char* name) {
  const std::string_view s(name);
  const std::size_t sep = s.rfind(kNamespaceSeparator);
  return sep == std::string_view::npos ? s : s.substr(sep + 1);
}

// XML leaves the blanks and line breaks around a value in its text.
std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be one finite number: "12.5" reads, "12 bpm" and an empty text do
// not. from_chars refuses a leading plus sign, so it is taken off first, and it accepts "inf" and
// "nan", which the isfinite test turns away.
std::optional<double> number(std::string_view s) {
  s = trimmed(s);
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Reads a fixed-width field. `ok` is only ever set to false here, so a caller can read several
// fields in a row and test it once; the value means nothing when `ok` is false.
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
  // Years are counted from March, so that the leap day falls at the end of the year. For
  // 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
  // 719468 gives 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to get the floor and keep
  // yoe within 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Holds the state between expat's callbacks for one document. It serves a single reading, since
// finish() moves the result out.
class Reader {
 public:
  explicit Reader(ActivityFormat format) : format_(format) {}

  void start(std::string_view name, const XML_Char** attributes) {
    // The path must be pushed before anything else, as end() pops one entry for each element.
    path_.emplace_back(name);
    text_.clear();
    if (format_ == ActivityFormat::kGpx) {
      if (name == "trk") {
        file_.activities.emplace_back();
      } else if (name == "trkseg" && activity()) {
        activity()->stretches.emplace_back();
      } else if (name == "trkpt" && activity()) {
        // Points placed directly in the track, with no segment around them, still need a stretch
        // to go into.
        if (activity()->stretches.empty()) activity()->stretches.emplace_back();
        sample_ = ActivitySample{};
        in_sample_ = true;
        // Expat lists attributes as name, value, name, value, and ends with null. A missing
        // coordinate leaves the field empty without an error; one that is present but unreadable
        // fails the file.
        for (int i = 0; attributes[i]; i += 2) {
          const std::string_view a = local_name(attributes[i]);
          if (a == "lat") sample_.latitude = checked(number(attributes[i + 1]), "latitude");
          if (a == "lon") sample_.longitude = checked(number(attributes[i + 1]), "longitude");
        }
      }
    } else {
      if (name == "Activity") {
        file_.activities.emplace_back();
        for (int i = 0; attributes[i]; i += 2) {
          if (local_name(attributes[i]) == "Sport") activity()->sport = attributes[i + 1];
        }
      } else if (name == "Lap" && activity()) {
        for (int i = 0; attributes[i]; i += 2) {
          // Only fills a start that is still empty, so the earliest lap with a readable time wins
          // over later laps.
          if (local_name(attributes[i]) == "StartTime" && !activity()->start) {
            activity()->start = iso_time(attributes[i + 1]);
          }
        }
      } else if (name == "Track" && activity()) {
        activity()->stretches.emplace_back();
      } else if (name == "Trackpoint" && activity()) {
        if (activity()->stretches.empty()) activity()->stretches.emplace_back();
        sample_ = ActivitySample{};
        in_sample_ = true;
      }
    }
  }

  void end(std::string_view name) {
    if (format_ == ActivityFormat::kGpx) {
      end_gpx(name);
    } else {
      end_tcx(name);
    }
    // Popped after the handlers have run, because parent() relies on the closing element still
    // being the last entry.
    if (!path_.empty()) path_.pop_back();
    text_.clear();
  }

  // Expat may deliver one value in several calls, so the pieces are joined until the end tag reads
  // them. A piece that would take the text past 256 bytes is dropped whole.
  void text(std::string_view s) {
    // Only leaf values are read; a document cannot grow this without end.
    if (text_.size() + s.size() <= 256) text_ += s;
  }

  ActivityFile finish() {
    // An error discards the activities read before it, so a caller does not get part of a file.
    if (!file_.error.empty()) file_.activities.clear();
    if (file_.error.empty() && file_.activities.empty()) {
      file_.error = format_ == ActivityFormat::kGpx ? "the file holds no track (<trk>)"
                                                    : "the file holds no <Activity>";
    }
    return std::move(file_);
  }

  bool failed() const { return !file_.error.empty(); }

  void set_parser(XML_Parser parser) { parser_ = parser; }
  void refuse_entities() {
    // The message is set before the parser stops: the stop makes XML_Parse report an error, and
    // read_activity_file checks failed() to keep this reason instead of calling the XML malformed.
    file_.error = "it declares XML entities, which activity files do not use";
    XML_StopParser(parser_, XML_FALSE);
  }

 private:
  // The activity opened last, or null before the first one. Adding an activity can move the others
  // in memory, so the pointer is fetched anew for each event and not stored.
  Activity* activity() { return file_.activities.empty() ? nullptr : &file_.activities.back(); }

  std::string_view parent() const {
    return path_.size() >= 2 ? std::string_view(path_[path_.size() - 2]) : std::string_view();
  }

  // Records only the first failure, since handlers may still run for the rest of the current piece
  // after it. The value passes through, so the field stays empty on failure.
  std::optional<double> checked(std::optional<double> v, const char* what) {
    if (!v && file_.error.empty()) file_.error = std::string("a ") + what + " does not read";
    return v;
  }

  void end_gpx(std::string_view name) {
    if (!in_sample_) {
      // The parent test keeps out names that belong to other elements, such as the file's metadata
      // or a waypoint.
      if (name == "name" && parent() == "trk" && activity()) activity()->name = text_;
      return;
    }
    if (name == "ele") {
      sample_.elevation = checked(number(text_), "elevation");
    } else if (name == "time") {
      sample_.time = iso_time(text_);
      if (!sample_.time && file_.error.empty()) file_.error = "the time \"" + text_ + "\" does not read";
    } else if (name == "hr") {
      sample_.heart_rate = checked(number(text_), "heart rate");
    } else if (name == "trkpt") {
      activity()->stretches.back().push_back(sample_);
      in_sample_ = false;
    }
  }

  void end_tcx(std::string_view name) {
    Activity* a = activity();
    if (!a) return;
    if (in_sample_) {
      if (name == "Time") {
        sample_.time = iso_time(text_);
        if (!sample_.time && file_.error.empty()) file_.error = "the time \"" + text_ + "\" does not read";
      } else if (name == "LatitudeDegrees") {
        sample_.latitude = checked(number(text_), "latitude");
      } else if (name == "LongitudeDegrees") {
        sample_.longitude = checked(number(text_), "longitude");
      } else if (name == "AltitudeMeters") {
        sample_.elevation = checked(number(text_), "altitude");
      } else if (name == "DistanceMeters") {
        sample_.distance = checked(number(text_), "distance");
      } else if (name == "Value" && parent() == "HeartRateBpm") {
        sample_.heart_rate = checked(number(text_), "heart rate");
      } else if (name == "Trackpoint") {
        a->stretches.back().push_back(sample_);
        in_sample_ = false;
      }
      return;
    }
    // Read only outside a sample. An Id that does not read leaves the start empty without an
    // error, so the StartTime of a lap after it can still supply one.
    if (name == "Id" && parent() == "Activity") {
      a->start = iso_time(text_);
      return;
    }
    // Only direct children of a lap are totals. They are summed over the laps: 600 s and 540 s
    // give 1140 s. A total that no lap states stays empty rather than becoming 0.
    if (parent() != "Lap") return;
    auto add = [&](std::optional<double>& sum, const char* what) {
      const std::optional<double> v = checked(number(text_), what);
      if (v) sum = sum.value_or(0.0) + *v;
    };
    if (name == "TotalTimeSeconds") add(a->timer_seconds, "lap time");
    if (name == "DistanceMeters") add(a->lap_distance, "lap distance");
    if (name == "Calories") add(a->calories, "calorie count");
  }

  ActivityFormat format_;
  ActivityFile file_;
  // Local names of the open elements, outermost first, with the current one last.
  std::vector<std::string> path_;
  // Characters since the last start or end tag, which for a leaf element is its value.
  std::string text_;
  ActivitySample sample_;
  bool in_sample_ = false;
  // Borrowed: read_activity_file creates it, sets it before parsing starts and frees it.
  XML_Parser parser_ = nullptr;
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
  static_cast<Reader*>(data)->start(local_name(name), attributes);
}

void XMLCALL on_end(void* data, const XML_Char* name) {
  static_cast<Reader*>(data)->end(local_name(name));
}

// The characters are not null-terminated, so the length has to come along.
void XMLCALL on_text(void* data, const XML_Char* s, int len) {
  static_cast<Reader*>(data)->text(std::string_view(s, static_cast<std::size_t>(len)));
}

// A DOCTYPE with an internal subset can declare entities; activity files
// have no use for them, and refusing them keeps entity expansion out.
void XMLCALL on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                       const XML_Char*, const XML_Char*, const XML_Char*) {
  static_cast<Reader*>(data)->refuse_entities();
}

}  // namespace

std::optional<double> iso_time(std::string_view s) {
  s = trimmed(s);
  // The length is tested first, so the fixed positions after it exist. Both "T" and a blank may
  // separate date and time.
  bool ok = s.size() >= 19 && s[4] == '-' && s[7] == '-' && (s[10] == 'T' || s[10] == ' ') &&
            s[13] == ':' && s[16] == ':';
  if (!ok) return std::nullopt;
  const int year = digits(s, 0, 4, ok), month = digits(s, 5, 2, ok), day = digits(s, 8, 2, ok);
  const int hour = digits(s, 11, 2, ok), minute = digits(s, 14, 2, ok);
  const int second = digits(s, 17, 2, ok);
  // Second 60 is allowed for a leap second and counts as the first second of the next minute.
  if (!ok || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 60) {
    return std::nullopt;
  }
  double t = static_cast<double>(days_from_civil(year, static_cast<unsigned>(month),
                                                 static_cast<unsigned>(day))) *
                 86400.0 +
             hour * 3600.0 + minute * 60.0 + second;
  std::size_t i = 19;
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    // Each further digit weighs a tenth of the one before: ".25" adds 0.2 and then 0.05.
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) t += (s[i] - '0') * scale;
  }
  if (i == s.size()) return t;
  if (s[i] == 'Z' && i + 1 == s.size()) return t;
  if ((s[i] == '+' || s[i] == '-') && i + 6 == s.size() && s[i + 3] == ':') {
    const int oh = digits(s, i + 1, 2, ok), om = digits(s, i + 4, 2, ok);
    if (!ok || oh > 23 || om > 59) return std::nullopt;
    const double offset = oh * 3600.0 + om * 60.0;
    // An offset ahead of UTC is subtracted: 07:12:00+02:00 becomes 05:12:00 UTC.
    return s[i] == '+' ? t - offset : t + offset;
  }
  return std::nullopt;
}

ActivityFile read_activity_file(std::string_view xml, ActivityFormat format) {
  Reader reader(format);
  XML_Parser parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
  if (!parser) return {{}, "there is not enough memory to read it"};
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, on_start, on_end);
  XML_SetCharacterDataHandler(parser, on_text);
  reader.set_parser(parser);
  XML_SetEntityDeclHandler(parser, on_entity);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

  // Fed in pieces: expat takes an int length.
  std::string error;
  constexpr std::size_t kPiece = 1 << 20;
  std::size_t at = 0;
  // The body runs at least once, so that an empty text also reaches expat as a final piece and is
  // reported as an error.
  do {
    const std::size_t n = std::min(kPiece, xml.size() - at);
    const bool last = at + n == xml.size();
    if (XML_Parse(parser, xml.data() + at, static_cast<int>(n), last ? XML_TRUE : XML_FALSE) ==
            XML_STATUS_ERROR &&
        !reader.failed()) {
      // Line number and error code live in the parser, so the message is built before it is freed.
      error = "it is not well-formed XML (line " +
              std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
              XML_ErrorString(XML_GetErrorCode(parser)) + ")";
      break;
    }
    at += n;
    if (reader.failed()) break;
  } while (at < xml.size());
  XML_ParserFree(parser);
  ActivityFile file = reader.finish();
  // A syntax error replaces whatever finish() returned, including activities completed before the
  // bad line.
  if (!error.empty()) file = {{}, error};
  return file;
}

}  // namespace norbix::tool
