/*
 * Decodes FIT activity files into Activity values, or into one failure that names the byte where
 * reading stopped. Decoder::run checks the header and CRCs of each file chained in the bytes, then
 * walks its messages: a definition message sets the layout for a local type, and later data
 * messages of that type are read by it. take collects sessions, laps and records from all chained
 * files, and assemble turns them into activities once the last file is read. The first fault ends
 * the decoding and no partial result is returned.
 */
#include "tool/fit_file.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace norbix::tool {

namespace {

// Seconds from 1970-01-01 to the FIT epoch, 1989-12-31 00:00 UTC.
constexpr double kFitEpoch = 631065600.0;
// Smaller date_time values count from the device's power-up, not a date.
constexpr double kFirstDate = 0x10000000;

// The global message numbers whose contents are read. Messages of other kinds are stepped over by
// their size, though a timestamp in them still counts.
constexpr std::uint16_t kFileId = 0, kSession = 18, kLap = 19, kRecord = 20, kActivityMesg = 34;
constexpr std::uint8_t kTimestampField = 253;

// The slots of a decoded message's values.
enum Slot : int {
  // Slot numbers are shared between kinds of message: kType, kStart, kLat and kLocalTs are all 1.
  // A slot therefore means something only together with the global message number; kTs alone is
  // the same for each kind.
  kTs = 0,
  // file_id
  kType = 1,
  // session and lap
  kStart = 1,
  kSport = 2,
  kElapsed = 3,
  kTimer = 4,
  kDist = 5,
  kCal = 6,
  // record
  kLat = 1,
  kLon = 2,
  kAlt = 3,
  kEnhancedAlt = 4,
  kHr = 5,
  kRecordDist = 6,
  // activity
  kLocalTs = 1,
  // Sizes the Values array, so it must stay above the largest slot, now 6.
  kSlots = 7,
};

// The slot of field `number` of global message `global`; -1: not read.
int slot_of(std::uint16_t global, std::uint8_t number) {
  // Tested before the switch because the timestamp has the same field number in whichever message
  // it appears.
  if (number == kTimestampField) return kTs;
  switch (global) {
    case kFileId:
      return number == 0 ? kType : -1;
    case kSession:
    case kLap:
      switch (number) {
        case 2:
          return kStart;
        case 7:
          return kElapsed;
        case 8:
          return kTimer;
        case 9:
          return kDist;
        case 11:
          return kCal;
        case 5:
          // Sport is field 5 in a session but field 25 in a lap. Without the test on the message,
          // a lap's field 5 would be taken for its sport.
          return global == kSession ? kSport : -1;
        case 25:
          return global == kLap ? kSport : -1;
        default:
          return -1;
      }
    case kRecord:
      switch (number) {
        case 0:
          return kLat;
        case 1:
          return kLon;
        case 2:
          return kAlt;
        case 78:
          return kEnhancedAlt;
        case 3:
          return kHr;
        case 5:
          return kRecordDist;
        default:
          return -1;
      }
    case kActivityMesg:
      return number == 5 ? kLocalTs : -1;
    default:
      return -1;
  }
}

// The base types of the protocol: their size, and how a value reads.
enum class Kind { kUnsigned, kSigned, kUnsignedZ, kFloat, kBytes };
// The size is that of one element in bytes; a field may hold several.
struct BaseType {
  std::uint8_t size;
  Kind kind;
};
std::optional<BaseType> base_type(std::uint8_t byte) {
  // The low five bits hold the type's number and the high bit is dropped: 0x84 gives 4, a uint16,
  // and 0x8C gives 12, a uint32z.
  switch (byte & 0x1F) {
    case 0:
      return BaseType{1, Kind::kUnsigned};  // enum
    case 1:
      return BaseType{1, Kind::kSigned};  // sint8
    case 2:
      return BaseType{1, Kind::kUnsigned};  // uint8
    case 3:
      return BaseType{2, Kind::kSigned};  // sint16
    case 4:
      return BaseType{2, Kind::kUnsigned};  // uint16
    case 5:
      return BaseType{4, Kind::kSigned};  // sint32
    case 6:
      return BaseType{4, Kind::kUnsigned};  // uint32
    case 7:
      return BaseType{1, Kind::kBytes};  // string
    case 8:
      return BaseType{4, Kind::kFloat};  // float32
    case 9:
      return BaseType{8, Kind::kFloat};  // float64
    case 10:
      return BaseType{1, Kind::kUnsignedZ};  // uint8z
    case 11:
      return BaseType{2, Kind::kUnsignedZ};  // uint16z
    case 12:
      return BaseType{4, Kind::kUnsignedZ};  // uint32z
    case 13:
      return BaseType{1, Kind::kBytes};  // byte
    case 14:
      return BaseType{8, Kind::kSigned};  // sint64
    case 15:
      return BaseType{8, Kind::kUnsigned};  // uint64
    case 16:
      return BaseType{8, Kind::kUnsignedZ};  // uint64z
    default:
      // An unknown type is no fault. The field is not read, but definition still counts its bytes.
      return std::nullopt;
  }
}

// Where one field that is read lies within a data message, so that data_message can fetch it
// without going through the definition again.
struct WantedField {
  std::uint32_t offset;  // from the start of the message's content
  BaseType type;
  int slot;
};

// The layout set by a definition message for one local type. It holds until the same local type is
// defined again or the next chained file begins.
struct Definition {
  bool defined = false;
  bool big_endian = false;
  std::uint16_t global = 0;
  std::uint32_t size = 0;  // bytes of content, developer fields included
  std::vector<WantedField> wanted;
};

using Values = std::array<double, kSlots>;

// NaN marks a missing value inside Values. It compares false with everything, itself included, so
// test with present and not with ==.
double absent() {
  return std::numeric_limits<double>::quiet_NaN();
}

bool present(double v) {
  return !std::isnan(v);
}

// Reads one element as a double, or absent() when it holds the value its type reserves for "not
// set": all bits set for unsigned types, 0 for the z types, the largest positive number for signed
// ones. The caller must have checked that t.size bytes are there.
double read_value(const std::uint8_t* p, BaseType t, bool big_endian) {
  std::uint64_t u = 0;
  for (int i = 0; i < t.size; ++i) {
    // The most significant byte is taken first in either order. The little-endian bytes 34 12
    // (hex) are read from the back, so u becomes 0x12 and then 0x1234.
    const std::uint8_t b = big_endian ? p[i] : p[t.size - 1 - i];
    u = (u << 8) | b;
  }
  const int bits = 8 * t.size;
  // Shifting a 64-bit number by 64 is undefined, so the full width is handled apart. For 16 bits
  // the result is 0xFFFF.
  const std::uint64_t all = bits == 64 ? ~0ull : (1ull << bits) - 1;
  switch (t.kind) {
    case Kind::kUnsigned:
      return u == all ? absent() : static_cast<double>(u);
    case Kind::kUnsignedZ:
      return u == 0 ? absent() : static_cast<double>(u);
    case Kind::kSigned: {
      // For a sint16 this is 0xFFFF >> 1 = 0x7FFF, the reserved value.
      const std::uint64_t max = all >> 1;
      if (u == max) return absent();
      const bool negative = (u >> (bits - 1)) & 1;
      // The bits above the field are filled with ones for a negative number: the 16-bit 0xFFFE
      // becomes 0xFFFFFFFFFFFFFFFE, which is -2.
      const std::int64_t v =
          negative ? static_cast<std::int64_t>(u | ~all) : static_cast<std::int64_t>(u);
      return static_cast<double>(v);
    }
    case Kind::kFloat: {
      if (u == all) return absent();
      if (t.size == 4) {
        float f;
        const std::uint32_t w = static_cast<std::uint32_t>(u);
        // The bits are copied, not converted: a cast from w would turn the integer's value into a
        // float instead of reading its pattern.
        std::memcpy(&f, &w, 4);
        return std::isfinite(f) ? f : absent();
      }
      double d;
      std::memcpy(&d, &u, 8);
      return std::isfinite(d) ? d : absent();
    }
    case Kind::kBytes:
      return absent();
  }
  return absent();
}

// A session or lap as it was read. It is kept until assemble because an activity is built only
// after all messages are known.
struct Summary {
  Values v;
  std::size_t at;  // the message's byte, for messages
};

const char* sport_name(double code) {
  static const char* const kNames[] = {"generic",
                                       "running",
                                       "cycling",
                                       "transition",
                                       "fitness equipment",
                                       "swimming",
                                       "basketball",
                                       "soccer",
                                       "tennis",
                                       "american football",
                                       "training",
                                       "walking",
                                       "cross country skiing",
                                       "alpine skiing",
                                       "snowboarding",
                                       "rowing",
                                       "mountaineering",
                                       "hiking",
                                       "multisport",
                                       "paddling"};
  // The code is tested for NaN before it is turned into an index. Code 2 gives "cycling"; 20 lies
  // past the table and gives an empty name, which lets summed try the next lap's sport.
  if (!present(code)) return "";
  if (code >= 0 && code < static_cast<double>(std::size(kNames))) {
    return kNames[static_cast<std::size_t>(code)];
  }
  if (code == 21) return "e-biking";
  return "";
}

// Made for one call of run: the collected state is not cleared, and assemble moves the records
// out. It keeps a view of the bytes, not a copy, so they must outlive it.
class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Each call of one_file returns where the next file starts, or the end of the bytes after a
  // fault. The fault is tested again after assemble, which can fail too.
  ActivityFile run() {
    std::size_t pos = 0;
    while (pos < bytes_.size() && fault_.ok()) pos = one_file(pos);
    std::vector<Activity> activities;
    if (fault_.ok()) assemble(activities);
    if (!fault_.ok()) return fault_;
    return activities;
  }

 private:
  // Keeps the first fault and ignores later ones. It does not stop anything by itself, so callers
  // return after it and the loops test fault_.
  void fail(std::size_t at, const std::string& why) {
    if (fault_.ok()) fault_ = records::Status::failure("byte " + std::to_string(at) + ": " + why);
  }

  // Reads n bytes, at most 4, as a little-endian number. It makes no range check: the caller must
  // know that at + n lies within the bytes.
  std::uint32_t le(std::size_t at, int n) const {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | bytes_[at + static_cast<std::size_t>(i)];
    return v;
  }

  // One FIT file from `pos`; where the next begins.
  std::size_t one_file(std::size_t pos) {
    const std::size_t left = bytes_.size() - pos;
    // 12 is the shortest header, and the ".FIT" test below reads up to byte 11, so the length
    // comes first.
    if (left < 12) {
      fail(pos, "it is cut short in the middle of a FIT file header");
      return bytes_.size();
    }
    const std::size_t header = bytes_[pos];
    if (header < 12 || std::memcmp(&bytes_[pos + 8], ".FIT", 4) != 0) {
      fail(pos, "this is not a FIT file header (\".FIT\" at bytes 8 to 11)");
      return bytes_.size();
    }
    if (header > left) {
      fail(pos, "it is cut short in the middle of a FIT file header");
      return bytes_.size();
    }
    // Headers of 14 bytes or more carry a CRC over their first 12. A stored 0 means that none was
    // worked out, so it is not compared.
    if (header >= 14) {
      const std::uint16_t stored = static_cast<std::uint16_t>(le(pos + 12, 2));
      if (stored != 0 && stored != fit_crc(bytes_.subspan(pos, 12))) {
        fail(pos, "the FIT file header's CRC is wrong");
        return bytes_.size();
      }
    }
    // The high four bits hold the major version: 0x20 is version 2 and is read, 0x30 is version 3
    // and is refused.
    if ((bytes_[pos + 1] >> 4) > 2) {
      fail(pos + 1, "FIT protocol version " + std::to_string(bytes_[pos + 1] >> 4) +
                        " is newer than this reader knows");
      return bytes_.size();
    }
    const std::size_t data = le(pos + 4, 4);
    // Written with subtractions so that a huge announced size cannot overflow a sum; header <=
    // left was settled above. The 2 is the closing CRC: with 100 bytes left and a header of 14, 84
    // bytes of records pass and 85 fail.
    if (data > left - header || left - header - data < 2) {
      fail(pos, "it is cut short: the header announces " + std::to_string(data) +
                    " bytes of records, and fewer are there");
      return bytes_.size();
    }
    const std::size_t end = pos + header + data;
    const std::uint16_t stored = static_cast<std::uint16_t>(le(end, 2));
    if (stored != fit_crc(bytes_.subspan(pos, header + data))) {
      fail(end, "the file's CRC is wrong: the file is damaged");
      return bytes_.size();
    }
    // Layouts and the running timestamp belong to one file. Sessions, laps and records are not
    // reset, so chained files are assembled together.
    definitions_ = {};
    have_timestamp_ = false;
    records(pos + header, end);
    return end + 2;
  }

  // Walks the messages between the header and the CRC. Each starts with a header byte whose bits
  // tell its kind, and each reader returns the position after its message.
  void records(std::size_t pos, std::size_t end) {
    while (pos < end && fault_.ok()) {
      const std::uint8_t h = bytes_[pos];
      const std::size_t at = pos++;
      // The high bit must be tested first: in a compressed header bits 5 and 6 are the local type,
      // so bit 6 does not mean a definition there.
      if (h & 0x80) {
        // A compressed timestamp header.
        const int local = (h >> 5) & 0x3;
        if (!have_timestamp_) {
          fail(at, "a compressed timestamp comes before any full timestamp");
          return;
        }
        const std::uint32_t offset = h & 0x1F;
        // The header carries only the low five bits of the time. With the last timestamp 1000 (992
        // + 8) and offset 5 this gives 997; as 5 is below 8 the five bits have wrapped, so 32 is
        // added and the time is 1029.
        std::uint32_t t = (timestamp_ & ~0x1Fu) + offset;
        if (offset < (timestamp_ & 0x1Fu)) t += 0x20;
        timestamp_ = t;
        pos = data_message(at, pos, end, local, true);
      } else if (h & 0x40) {
        pos = definition(at, pos, end, h & 0x0F, (h & 0x20) != 0);
      } else {
        pos = data_message(at, pos, end, h & 0x0F, false);
      }
    }
  }

  // Reads the layout for one local type and returns the position after it. Fields that are not
  // read still count towards the size, because that size is the one way to find the next message.
  std::size_t definition(std::size_t at, std::size_t pos, std::size_t end, int local,
                         bool developer) {
    if (end - pos < 5) {
      fail(at, "a definition message runs past the end of the records");
      return end;
    }
    const std::uint8_t arch = bytes_[pos + 1];
    if (arch > 1) {
      fail(pos + 1, "a definition's architecture is " + std::to_string(arch) +
                        ", neither 0 (little-endian) nor 1 (big-endian)");
      return end;
    }
    Definition d;
    d.defined = true;
    d.big_endian = arch == 1;
    // The global number is itself written in the byte order that the architecture byte gives.
    d.global = d.big_endian ? static_cast<std::uint16_t>(bytes_[pos + 2] << 8 | bytes_[pos + 3])
                            : static_cast<std::uint16_t>(bytes_[pos + 3] << 8 | bytes_[pos + 2]);
    const std::size_t fields = bytes_[pos + 4];
    pos += 5;
    if (end - pos < fields * 3) {
      fail(at, "a definition message runs past the end of the records");
      return end;
    }
    std::uint32_t offset = 0;
    // Cleared first, so that a new layout without a timestamp does not keep the place of the old
    // one.
    ts_offsets_[local] = -1;
    for (std::size_t i = 0; i < fields; ++i, pos += 3) {
      const std::uint8_t number = bytes_[pos], size = bytes_[pos + 1], base = bytes_[pos + 2];
      if (size == 0) {
        fail(pos + 1, "a field of a definition has the size 0");
        return end;
      }
      const std::optional<BaseType> type = base_type(base);
      const int slot = slot_of(d.global, number);
      // A field whose size is not a whole number of its base type's is
      // not read (the protocol calls it invalid); arrays give their first.
      if (type && type->kind != Kind::kBytes && size % type->size == 0) {
        if (slot >= 0) d.wanted.push_back({offset, *type, slot});
        // Remembered for any kind of message, read or not, because a later compressed header
        // counts on from the latest timestamp in the stream.
        if (number == kTimestampField && type->size == 4) ts_offsets_[local] = offset;
      }
      // Fields of 4, 2 and 1 bytes lie at offsets 0, 4 and 6 and make a size of 7.
      offset += size;
    }
    if (developer) {
      if (end - pos < 1) {
        fail(at, "a definition message runs past the end of the records");
        return end;
      }
      const std::size_t dev = bytes_[pos++];
      if (end - pos < dev * 3) {
        fail(at, "a definition message runs past the end of the records");
        return end;
      }
      // Of a developer field only the size, its second byte, is used, to keep the length of the
      // data messages right.
      for (std::size_t i = 0; i < dev; ++i, pos += 3) offset += bytes_[pos + 1];
    }
    d.size = offset;
    ts_big_[local] = d.big_endian;
    definitions_[static_cast<std::size_t>(local)] = std::move(d);
    return pos;
  }

  std::size_t data_message(std::size_t at, std::size_t pos, std::size_t end, int local,
                           bool compressed) {
    const Definition& d = definitions_[static_cast<std::size_t>(local)];
    if (!d.defined) {
      fail(at, "a data message of local type " + std::to_string(local) +
                   ", which no definition before it defines");
      return end;
    }
    // Checked once for the whole message; the field reads below rely on it, as each field's offset
    // and size lie within d.size.
    if (end - pos < d.size) {
      fail(at, "a data message runs past the end of the records");
      return end;
    }
    const std::uint8_t* p = &bytes_[pos];
    if (ts_offsets_[local] >= 0) {
      const double t = read_value(p + ts_offsets_[local], {4, Kind::kUnsigned}, ts_big_[local]);
      // A timestamp marked as not set leaves the running one as it was.
      if (present(t)) {
        timestamp_ = static_cast<std::uint32_t>(t);
        have_timestamp_ = true;
      }
    }
    if (d.global == kFileId || d.global == kSession || d.global == kLap || d.global == kRecord ||
        d.global == kActivityMesg) {
      Values v;
      v.fill(absent());
      for (const WantedField& f : d.wanted)
        v[f.slot] = read_value(p + f.offset, f.type, d.big_endian);
      // A message with a compressed header takes the time that the header led to.
      if (compressed) v[kTs] = timestamp_;
      take(d.global, v, at);
    }
    return pos + d.size;
  }

  // Sorts one decoded message into the decoder's state. Sessions and laps are kept raw for
  // assemble, while a record is converted to its final units at once.
  void take(std::uint16_t global, const Values& v, std::size_t at) {
    switch (global) {
      case kFileId:
        // A file_id without a type is accepted; one with a type other than 4 ends the decoding.
        if (present(v[kType]) && v[kType] != 4) {
          fail(at, "it is a FIT file of type " + std::to_string(static_cast<int>(v[kType])) +
                       ", not an activity (type 4)");
        }
        have_file_id_ = true;
        break;
      case kSession:
        sessions_.push_back({v, at});
        break;
      case kLap:
        laps_.push_back({v, at});
        break;
      case kActivityMesg:
        if (present(v[kTs]) && present(v[kLocalTs]) && !offset_) {
          // Local time minus UTC. A difference of 7203 seconds is 8.003 quarter hours and becomes
          // 7200, two hours, which removes small clock differences. One beyond 14 hours is not
          // taken, and a later activity message may still set the offset.
          const double diff = v[kLocalTs] - v[kTs];
          // To the quarter hour; offsets lie within a day.
          const double quarter = std::round(diff / 900.0) * 900.0;
          if (std::fabs(quarter) <= 14 * 3600) offset_ = static_cast<int>(quarter);
        }
        break;
      case kRecord: {
        // Tested before the push, so the vector never grows beyond kMostSamples, counted over all
        // chained files.
        if (records_.size() >= kMostSamples) {
          fail(at, "the file holds more than " + std::to_string(kMostSamples) +
                       " records, more than import takes from one file");
          return;
        }
        ActivitySample s;
        if (present(v[kTs])) s.time = date(v[kTs], at);
        // Positions are stored as fractions of a half circle, 2^31 for 180 degrees, so 2^30 is 90
        // degrees.
        constexpr double kDegrees = 180.0 / 2147483648.0;
        if (present(v[kLat]) && present(v[kLon])) {
          s.latitude = v[kLat] * kDegrees;
          s.longitude = v[kLon] * kDegrees;
        }
        // The enhanced altitude wins when both are there. Either is stored in fifths of a metre
        // with 500 added: 3000 gives 3000 / 5 - 500 = 100 metres.
        if (present(v[kEnhancedAlt])) {
          s.elevation = v[kEnhancedAlt] / 5.0 - 500.0;
        } else if (present(v[kAlt])) {
          s.elevation = v[kAlt] / 5.0 - 500.0;
        }
        if (present(v[kHr])) s.heart_rate = v[kHr];
        if (present(v[kRecordDist])) s.distance = v[kRecordDist] / 100.0;
        records_.push_back(s);
        break;
      }
      default:
        break;
    }
  }

  // A date_time as seconds since 1970.
  std::optional<double> date(double fit_seconds, std::size_t at) {
    // The limit is compared before the epoch is added, in the file's own count of seconds.
    if (fit_seconds < kFirstDate) {
      fail(at, "a time counts from the device's power-up, not a date: its clock was not set");
      return std::nullopt;
    }
    return fit_seconds + kFitEpoch;
  }

  // Adds one session or lap to an activity. A total stays unset until the first value arrives:
  // laps with 600000 ms and no timer value give 600 seconds, not a missing total. For start and
  // sport the first one found is kept.
  void summed(Activity& a, const Values& v, std::size_t at) {
    if (present(v[kTimer])) a.timer_seconds = a.timer_seconds.value_or(0) + v[kTimer] / 1000.0;
    if (present(v[kDist])) a.lap_distance = a.lap_distance.value_or(0) + v[kDist] / 100.0;
    if (present(v[kCal])) a.calories = a.calories.value_or(0) + v[kCal];
    if (!a.start && present(v[kStart])) a.start = date(v[kStart], at);
    if (a.sport.empty()) a.sport = sport_name(v[kSport]);
  }

  // Builds one activity for each session, or a single one from the laps or bare records when there
  // are no sessions, and then shares the records out by time.
  void assemble(std::vector<Activity>& activities) {
    if (!have_file_id_) {
      fail(0, "the file has no file_id message, which every FIT file begins with");
      return;
    }
    if (sessions_.empty() && laps_.empty() && records_.empty()) {
      fail(0, "the file holds no session, lap or record: no activity");
      return;
    }
    std::vector<std::pair<double, double>> spans;  // start, end (FIT seconds + epoch)
    if (!sessions_.empty()) {
      int n = 0;
      for (const Summary& s : sessions_) {
        Activity a;
        a.where = "session " + std::to_string(++n);
        summed(a, s.v, s.at);
        // The end of a session's span, from the weakest source to the best: open, then the
        // message's own timestamp, then start plus elapsed time. A start of 1000 and 90500 ms give
        // 1090.5.
        double stop = std::numeric_limits<double>::infinity();
        if (present(s.v[kTs])) stop = s.v[kTs] + kFitEpoch;
        if (a.start && present(s.v[kElapsed])) stop = *a.start + s.v[kElapsed] / 1000.0;
        spans.emplace_back(a.start.value_or(-std::numeric_limits<double>::infinity()), stop);
        activities.push_back(std::move(a));
      }
    } else {
      Activity a;
      a.where = laps_.empty() ? "its records" : "its laps";
      for (const Summary& l : laps_) summed(a, l.v, l.at);
      spans.emplace_back(-std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::infinity());
      activities.push_back(std::move(a));
    }
    // summed can fail on a start time that is not a date, so the fault is tested before the
    // records are handed out.
    if (!fault_.ok()) return;
    for (std::size_t i = 0; i < activities.size(); ++i) {
      Activity& a = activities[i];
      a.utc_offset = offset_;
      // A single activity takes all records without looking at their times, so those without a
      // time are kept as well. They are moved, which leaves records_ empty.
      if (activities.size() == 1) {
        a.stretches.push_back(std::move(records_));
        break;
      }
      a.stretches.emplace_back();
      for (const ActivitySample& s : records_) {
        // With several sessions a record needs a time to be placed. Both ends of a span count as
        // inside, so a record at the very second where one session ends and the next starts goes
        // to both.
        if (activities.size() > 1 &&
            (!s.time || *s.time < spans[i].first || *s.time > spans[i].second)) {
          continue;
        }
        a.stretches.back().push_back(s);
      }
    }
  }

  std::span<const std::uint8_t> bytes_;
  records::Status fault_;  // the first fault, which ends the decoding
  // Indexed by the local type, which the low four bits of a message header limit to 0 to 15.
  std::array<Definition, 16> definitions_{};
  // Where the 4-byte timestamp lies in a local type's content, -1 when there is none. An entry is
  // used only after its type is defined, so the starting 0 is never read as an offset.
  std::array<long, 16> ts_offsets_{};
  std::array<bool, 16> ts_big_{};
  std::uint32_t timestamp_ = 0;
  bool have_timestamp_ = false;
  // Not reset between chained files: one file_id among them satisfies assemble.
  bool have_file_id_ = false;
  std::optional<int> offset_;
  std::vector<Summary> sessions_, laps_;
  std::vector<ActivitySample> records_;
};

}  // namespace

namespace {

// The CRC's step for each byte, worked out bit by bit once.
constexpr std::array<std::uint16_t, 256> crc_table() {
  std::array<std::uint16_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    std::uint16_t crc = static_cast<std::uint16_t>(b);
    for (int i = 0; i < 8; ++i) {
      // The low bit leaves first, and each 1 that leaves mixes in 0xA001, the CRC-16 polynomial
      // 0x8005 with its bits reversed.
      crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                      : static_cast<std::uint16_t>(crc >> 1);
    }
    t[b] = crc;
  }
  return t;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = crc_table();

}  // namespace

// Takes the CRC so far, so data can be summed in pieces: passing the result for one part along
// with the next gives the CRC of both together. No bytes give `crc` back unchanged.
std::uint16_t fit_crc(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
  for (const std::uint8_t b : bytes) {
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ b) & 0xFF]);
  }
  return crc;
}

// A cheap test on the first 12 bytes, with the size checked before any is read. It proves neither
// CRC nor length; read_fit_file does that.
bool looks_like_fit(std::span<const std::uint8_t> head) {
  return head.size() >= 12 && std::memcmp(&head[8], ".FIT", 4) == 0 && head[0] >= 12;
}

ActivityFile read_fit_file(std::span<const std::uint8_t> bytes) {
  // Without this the decoder would read nothing and complain about a missing file_id message
  // instead.
  if (bytes.empty()) return records::Status::failure("the file is empty");
  return Decoder(bytes).run();
}

}  // namespace norbix::tool
