// GPX, TCX and FIT activities as table cases: what the parsed activity
// holds, and what is refused and why.  The FIT files are written by the
// tests' own encoder (fit_encoder.h) from the protocol's description.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tool/activity_file.h"
#include "tool/activity_fixture.h"
#include "tool/activity_session.h"
#include "tool/fit_encoder.h"
#include "tool/fit_file.h"

namespace norbix::tool::testing {
namespace {

// The 150 bpm of every record in the FIT run lies inside this range, so the whole run counts
// towards the heart rate minutes.
std::pair<int, int> range_140_160(const ImportDate&) {
  return {140, 160};
}

// Screen order of the aerobic values.
constexpr int kThr = 0, kDs = 1, kNu = 2, kTime = 3, kEl = 5, kCal = 6;

// A FIT run: 2027-01-04T23:30:00Z, 30 minutes, 5 km, 400 kcal, one record
// every 10 s at 150 bpm (every other one with a compressed timestamp),
// climbing 10 m per km, in a time zone an hour east of UTC.
std::vector<std::uint8_t> fit_run(bool big_endian = false, bool developer = false) {
  const double start = *iso_time("2027-01-04T23:30:00Z");
  FitWriter w;
  // A definition gives the local type, the message number and then the number, size and base type
  // of each field. The data messages carry bare values, so their order must be that of the
  // definition. In message 0 the first value, 4, marks the file as an activity.
  w.define(0, 0, {{0, 1, kEnum}, {1, 2, kUint16}, {4, 4, kUint32}});
  w.data(0, {4, 1, fit_time(start)});
  const std::vector<std::uint8_t> dev =
      developer ? std::vector<std::uint8_t>{3, 2} : std::vector<std::uint8_t>{};
  // Local type 1 is the record with a full timestamp in field 253. With developer set, this
  // definition also declares developer fields, which the reader has to step over to find the next
  // message.
  w.define(1, 20,
           {{253, 4, kUint32},
            {0, 4, kSint32},
            {1, 4, kSint32},
            {78, 4, kUint32},
            {3, 1, kUint8},
            {5, 4, kUint32}},
           big_endian, dev);
  // Local type 2 has the same fields without 253, because its time is in the message header. That
  // header has room for two bits of local type, so the number has to stay between 0 and 3.
  w.define(2, 20,
           {{0, 4, kSint32}, {1, 4, kSint32}, {78, 4, kUint32}, {3, 1, kUint8}, {5, 4, kUint32}},
           big_endian);
  // The last index is included: 180 steps of 10 s make the 1800 s, and they need 181 records.
  for (int i = 0; i <= 180; ++i) {
    const double metres = i * 5000.0 / 180;
    // FIT stores positions as signed 32-bit numbers in which 180 degrees are 2 to the power of 31.
    // The value is rounded and made signed first, then passed on as the same bits unsigned. At
    // 5000 m, about 0.045 degrees become about 536000.
    const auto lat = static_cast<std::uint32_t>(
        static_cast<std::int32_t>(std::lround(metres * kDegreesPerMetre / 180.0 * 2147483648.0)));
    // Heights are stored as (metres + 500) * 5. The run starts at 100 m, stored as 3000, and ends
    // at 150 m, stored as 3250, in steps of 0.2 m.
    const auto alt = static_cast<std::uint64_t>(std::lround((100 + metres / 100 + 500) * 5));
    const auto cm = static_cast<std::uint64_t>(std::lround(metres * 100));
    const std::uint32_t t = fit_time(start) + static_cast<std::uint32_t>(10 * i);
    if (i % 2 == 0) {
      w.data(1, {t, lat, 0, alt, 150, cm});
    } else {
      // The header holds the low five bits of the time, and the reader adds the rest from the time
      // before. This works because the step of 10 s is under 32. If those bits go from 28 to 6,
      // they have wrapped, and 32 is added: 38 - 28 = 10.
      w.compressed(2, static_cast<int>(t & 0x1F), {lat, 0, alt, 150, cm});
    }
  }
  w.define(3, 18,
           {{253, 4, kUint32},
            {2, 4, kUint32},
            {5, 1, kEnum},
            {7, 4, kUint32},
            {8, 4, kUint32},
            {9, 4, kUint32},
            {11, 2, kUint16}},
           big_endian);
  // Times are in milliseconds and distances in centimetres: 1800000 is 30 minutes and 500000 is
  // 5000 m. Calories are stored as they are.
  w.data(3, {fit_time(start) + 1800, fit_time(start), 1, 1800000, 1800000, 500000, 400});
  w.define(4, 34, {{253, 4, kUint32}, {5, 4, kUint32}}, big_endian);
  // The second time is the local clock, 3600 s ahead of the first. That difference is where the
  // activity's offset from UTC comes from.
  w.data(4, {fit_time(start) + 1800, fit_time(start) + 1800 + 3600});
  return w.file();
}

// A FIT pool swim: 40 minutes, 1500 m, 350 kcal, a lap and a session, no
// records.
std::vector<std::uint8_t> fit_swim() {
  const double start = *iso_time("2027-01-03T18:00:00Z");
  FitWriter w;
  w.define(0, 0, {{0, 1, kEnum}});
  w.data(0, {4});
  // The lap keeps its sport in field 25 and the session in field 5, so the two definitions differ
  // although they carry the same values.
  w.define(1, 19,
           {{253, 4, kUint32},
            {2, 4, kUint32},
            {25, 1, kEnum},
            {8, 4, kUint32},
            {9, 4, kUint32},
            {11, 2, kUint16}});
  w.data(1, {fit_time(start) + 2400, fit_time(start), 5, 2400000, 150000, 350});
  w.define(2, 18,
           {{253, 4, kUint32},
            {2, 4, kUint32},
            {5, 1, kEnum},
            {8, 4, kUint32},
            {9, 4, kUint32},
            {11, 2, kUint16}});
  // The session repeats the lap's totals. The reader must not add them together, or the swim would
  // take 80 minutes and not 40.
  w.data(2, {fit_time(start) + 2400, fit_time(start), 5, 2400000, 150000, 350});
  return w.file();
}

ActivityFile fit(const std::vector<std::uint8_t>& bytes) {
  return read_fit_file(bytes);
}

TEST_F(UtcTest, AFitRunHoldsItsSessionAndRecords) {
  // Both byte orders are tried with and without developer fields, and the four files must read
  // alike. A mistake in the size of a message or the order of its bytes would upset the values
  // after it.
  for (const bool big_endian : {false, true}) {
    for (const bool developer : {false, true}) {
      SCOPED_TRACE(std::to_string(big_endian) + std::to_string(developer));
      const ActivityFile f = fit(fit_run(big_endian, developer));
      ASSERT_TRUE(f.ok()) << f.reason();
      ASSERT_EQ(f.value().size(), 1u);
      const Activity& a = f.value()[0];
      EXPECT_EQ(a.sport, "running");
      EXPECT_EQ(a.utc_offset, 3600);
      // These values can be compared exactly, since the stored whole numbers divide without a
      // remainder: 1800000 / 1000 and 500000 / 100.
      EXPECT_EQ(a.timer_seconds, 1800.0);
      EXPECT_EQ(a.lap_distance, 5000.0);
      EXPECT_EQ(a.calories, 400.0);
      ASSERT_EQ(a.stretches.size(), 1u);
      ASSERT_EQ(a.stretches[0].size(), 181u);
      // The compressed timestamps follow on from the full ones.
      EXPECT_EQ(*a.stretches[0][1].time - *a.stretches[0][0].time, 10.0);
      EXPECT_EQ(*a.stretches[0][180].time - *a.start, 1800.0);
      // One stored unit of latitude is about 0.00000008 degrees, so rounding stays well within the
      // tolerance.
      EXPECT_NEAR(*a.stretches[0][180].latitude, 5000 * kDegreesPerMetre, 1e-6);
      // The tolerance is one step of the stored height, 0.2 m.
      EXPECT_NEAR(*a.stretches[0][180].elevation, 150.0, 0.2);
      const ActivitySession s = activity_session(a, range_140_160);
      ASSERT_TRUE(s.ok()) << s.reason();
      // 23:30 UTC is 00:30 on the 5th an hour east.
      EXPECT_EQ(s->date.day, 5);
      // The row follows from the file: 1800 s are 30 minutes, 5000 m are 3.107 miles, kept as 31
      // tenths, and 50 m of climb over 5000 m are 1 %.
      EXPECT_EQ(s->values[kTime], 30u);
      EXPECT_EQ(s->values[kDs], 31u);
      EXPECT_EQ(s->values[kCal], 400u);
      EXPECT_EQ(s->values[kThr], 30u);
      EXPECT_EQ(s->values[kEl], 1u);
      EXPECT_EQ(s->values[kNu], 1u);
    }
  }
}

TEST_F(UtcTest, AFitSwimHoldsItsLapAndSession) {
  const ActivityFile f = fit(fit_swim());
  ASSERT_TRUE(f.ok()) << f.reason();
  ASSERT_EQ(f.value().size(), 1u);
  EXPECT_EQ(f.value()[0].sport, "swimming");
  const ActivitySession s = activity_session(f.value()[0], range_140_160);
  ASSERT_TRUE(s.ok()) << s.reason();
  EXPECT_EQ(s->date.day, 3);
  EXPECT_EQ(s->values[kTime], 40u);
  // 1500 m are 0.932 miles, which gives 9 tenths; the rest is dropped.
  EXPECT_EQ(s->values[kDs], 9u);
  EXPECT_EQ(s->values[kCal], 350u);
  // Without records there are no heart rates and no heights, so these values are empty and not 0.
  // A 0 would claim that they had been measured.
  EXPECT_FALSE(s->values[kThr]);
  EXPECT_FALSE(s->values[kEl]);
}

// FIT allows whole files one after another, each with its own header and CRC. The reader has to go
// on after the first CRC and collect the activities of both.
TEST(FitFileTest, TwoFilesChainedAreBothRead) {
  std::vector<std::uint8_t> bytes = fit_swim();
  const std::vector<std::uint8_t> run = fit_run();
  bytes.insert(bytes.end(), run.begin(), run.end());
  const ActivityFile f = fit(bytes);
  ASSERT_TRUE(f.ok()) << f.reason();
  EXPECT_EQ(f.value().size(), 2u);
}

TEST(FitFileTest, DamagedFilesAreRefusedWithTheByte) {
  // This changes a good file after its CRCs were written, so the damage is seen by the checks on
  // the file as a whole: header, length and CRC.
  auto with = [](auto change) {
    std::vector<std::uint8_t> b = fit_run();
    change(b);
    return b;
  };
  // Records written by hand, then wrapped with right CRCs.
  auto records = [](auto write) {
    // Here the damage is written first and the CRCs are computed over it. The checks on the whole
    // file pass, and the reader gets as far as the faulty message.
    FitWriter w;
    w.define(0, 0, {{0, 1, kEnum}});
    w.data(0, {4});
    write(w);
    return w.file();
  };
  // The order of the checks shows in the messages. Changing byte 9, inside the .FIT mark, also
  // spoils the header's CRC, yet the mark is what gets reported. A byte after the end is taken for
  // the start of another chained file, so the complaint is about a header cut short.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string error;
  } cases[] = {
      {"a bad file CRC", with([](auto& b) { b.back() ^= 0x55; }), "the file's CRC is wrong"},
      {"a bad header CRC", with([](auto& b) { b[12] ^= 0x55; }),
       "byte 0: the FIT file header's CRC is wrong"},
      {"cut short", with([](auto& b) { b.resize(b.size() - 20); }), "byte 0: it is cut short"},
      {"cut in the header", with([](auto& b) { b.resize(10); }),
       "byte 0: it is cut short in the middle"},
      {"no .FIT", with([](auto& b) { b[9] = 'X'; }), "byte 0: this is not a FIT file header"},
      {"bytes after the end", with([](auto& b) { b.push_back(0); }),
       "it is cut short in the middle of a FIT file header"},
      {"a huge field", records([](FitWriter& w) {
         // The definition promises a field of 255 bytes. Of the three bytes that follow, the first
         // is the header of a data message of local type 1, which leaves two for the field.
         w.define(1, 20, {{3, 255, 0x0D}});
         w.records.insert(w.records.end(), {1, 2, 3});
       }),
       "a data message runs past the end of the records"},
      {"a field of size 0", records([](FitWriter& w) {
         w.define(1, 20, {{3, 0, kUint8}});
       }),
       "a field of a definition has the size 0"},
      {"an undefined local type", records([](FitWriter& w) { w.records.push_back(5); }),
       "a data message of local type 5, which no definition before it defines"},
      {"a bad architecture", records([](FitWriter& w) {
         w.define(1, 20, {{3, 1, kUint8}});
         // A definition with one field is nine bytes long: header, reserved byte, architecture,
         // two bytes of message number, the field count and three bytes for the field. The seventh
         // byte from the end is therefore the architecture, for which 0 and 1 are the valid
         // values.
         w.records[w.records.size() - 7] = 7;
       }),
       "a definition's architecture is 7"},
      {"a compressed time first", records([](FitWriter& w) {
         w.define(1, 20, {{3, 1, kUint8}});
         // The first message of the file has no time field, so the five bits in this header have
         // no earlier time to build on.
         w.compressed(1, 3, {150});
       }),
       "a compressed timestamp comes before any full timestamp"},
      {"a definition cut short", records([](FitWriter& w) {
         // 0x41 is the header of a definition for local type 1. The bytes stop after the first
         // half of the message number, before the field count.
         w.records.insert(w.records.end(), {0x41, 0, 0, 20});
       }),
       "a definition message runs past the end of the records"},
      {"no activity in it", records([](FitWriter&) {}),
       "byte 0: the file holds no session, lap or record"},
      {"a course, not an activity",
       [] {
         // This file is built separately because the records helper has already written type 4 as
         // the file's type.
         FitWriter w;
         w.define(0, 0, {{0, 1, kEnum}});
         w.data(0, {6});
         return w.file();
       }(),
       "it is a FIT file of type 6, not an activity (type 4)"},
      {"a clock never set", records([](FitWriter& w) {
         w.define(1, 18, {{2, 4, kUint32}, {8, 4, kUint32}});
         // A small value such as 1000 in a FIT time field counts seconds since the device was
         // switched on. No day can be worked out from it, so the file is refused and not dated to
         // the start of the FIT calendar.
         w.data(1, {1000, 60000});
       }),
       "a time counts from the device's power-up, not a date"},
      {"empty", {}, "the file is empty"},
  };
  for (const auto& c : cases) {
    const ActivityFile f = fit(c.bytes);
    EXPECT_FALSE(f.ok()) << c.what;
    // The text is searched for and not compared whole, since most of these expected texts leave
    // out the byte position.
    EXPECT_NE(f.reason().find(c.error), std::string::npos) << c.what << ": " << f.reason();
  }
}

TEST(FitFileTest, TheCrcIsTheProtocols) {
  // CRC-16/ARC's check value.
  const std::string digits = "123456789";
  // A known value from outside is needed because a file written and read with the same wrong CRC
  // would still be accepted.
  EXPECT_EQ(fit_crc(std::span(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size())),
            0xBB3D);
}

std::string gpx(const std::string& inside) {
  return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
         "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
         inside + "</gpx>\n";
}

// Six decimals of a degree are steps of about 0.11 m, fine enough for points hundreds of metres
// apart. Each point ends its line, so two points in a row are on different lines.
std::string point(const std::string& time, double north_metres = 0) {
  return "<trkpt lat=\"" + std::to_string(north_metres * kDegreesPerMetre) + "\" lon=\"0\"><time>" +
         time + "</time></trkpt>\n";
}

std::string tcx(const std::string& activity_inside, const std::string& sport = "Running") {
  return "<?xml version=\"1.0\"?>\n<TrainingCenterDatabase "
         "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n<Activities>"
         "<Activity Sport=\"" +
         sport + "\">\n" + activity_inside + "</Activity></Activities></TrainingCenterDatabase>\n";
}

// The numbers are passed as text so that a case can put in something that is no number, such as
// NaN. The lap has no track, so time and distance can come from its totals alone.
std::string lap(const std::string& time, const std::string& distance, const std::string& calories) {
  return "<Id>2027-01-03T07:00:00Z</Id>\n<Lap StartTime=\"2027-01-03T07:00:00Z\">"
         "<TotalTimeSeconds>" +
         time + "</TotalTimeSeconds>\n<DistanceMeters>" + distance +
         "</DistanceMeters>\n<Calories>" + calories + "</Calories></Lap>\n";
}

TEST_F(UtcTest, WhatTheXmlActivitiesHold) {
  // The day is the one at the offset written in the file. 00:30 on the 5th at +01:00 is still the
  // 4th in UTC, and 23:30 on the 4th at -05:00 is already the 5th, yet each keeps its written
  // date. The GPX cases get their 10 minutes from two points, the TCX case its 25 from the lap's
  // 1500 s.
  const struct {
    const char* what;
    std::string xml;
    ActivityFormat format;
    std::string sport, name;
    ImportDate day;
    std::uint32_t minutes;
  } cases[] = {
      {"a GPX type and name",
       gpx("<trk><name>Evening Ride</name><type>cycling</type><trkseg>" +
           point("2027-01-03T18:00:00Z") + point("2027-01-03T18:10:00Z", 4000) + "</trkseg></trk>"),
       ActivityFormat::kGpx,
       "cycling",
       "Evening Ride",
       {2027, 1, 3},
       10},
      {"a GPX offset east of UTC",
       gpx("<trk><trkseg>" + point("2027-01-05T00:30:00+01:00") +
           point("2027-01-05T00:40:00+01:00", 2000) + "</trkseg></trk>"),
       ActivityFormat::kGpx,
       "",
       "",
       {2027, 1, 5},
       10},
      {"a GPX offset west of UTC",
       gpx("<trk><trkseg>" + point("2027-01-04T23:30:00-05:00") +
           point("2027-01-04T23:40:00-05:00", 2000) + "</trkseg></trk>"),
       ActivityFormat::kGpx,
       "",
       "",
       {2027, 1, 4},
       10},
      {"a TCX with notes",
       tcx(lap("1500", "5000", "300") + "<Notes>Long swim</Notes>\n", "Other"),
       ActivityFormat::kTcx,
       "Other",
       "Long swim",
       {2027, 1, 3},
       25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ActivityFile f = read_activity_file(c.xml, c.format);
    ASSERT_TRUE(f.ok()) << f.reason();
    ASSERT_EQ(f.value().size(), 1u);
    EXPECT_EQ(f.value()[0].sport, c.sport);
    EXPECT_EQ(f.value()[0].name, c.name);
    const ActivitySession s = activity_session(f.value()[0], range_140_160);
    ASSERT_TRUE(s.ok()) << s.reason();
    EXPECT_EQ(s->date.year, c.day.year);
    EXPECT_EQ(s->date.month, c.day.month);
    EXPECT_EQ(s->date.day, c.day.day);
    EXPECT_EQ(s->values[kTime], c.minutes);
  }
}

// These files are read without an error and hold one activity each. The refusal belongs to the
// activity and comes out when activity_session is asked for its row.
TEST_F(UtcTest, RefusedActivitiesSayWhy) {
  const struct {
    const char* what;
    std::string xml;
    ActivityFormat format;
    std::string refusal;
  } cases[] = {
      {"times running backwards",
       gpx("<trk><trkseg>\n" + point("2027-01-03T07:10:00Z") + point("2027-01-03T07:00:00Z", 100) +
           "</trkseg></trk>"),
       ActivityFormat::kGpx,
       "line 5: the times run backwards (a track point is timed before the one before it)"},
      {"a one-point track",
       gpx("<trk><trkseg>" + point("2027-01-03T07:10:00Z") + "</trkseg></trk>"),
       ActivityFormat::kGpx,
       "it has fewer than two timed track points and no timer time of the watch's, so it tells "
       "no time"},
      {"no time at all", gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>"),
       ActivityFormat::kGpx, "it has no time to tell the day it was on"},
      {"February 30", gpx("<trk><trkseg>" + point("1991-02-30T07:00:00Z") + "</trkseg></trk>"),
       ActivityFormat::kGpx,
       "line 3: the time \"1991-02-30T07:00:00Z\" does not read (times are YYYY-MM-DDThh:mm:ss "
       "of a calendar day)"},
      {"April 31", gpx("<trk><trkseg>" + point("1991-04-31T07:00:00Z") + "</trkseg></trk>"),
       ActivityFormat::kGpx, "line 3: the time \"1991-04-31T07:00:00Z\" does not read"},
      {"a latitude past the pole", gpx("<trk><trkseg><trkpt lat=\"91\" lon=\"0\"/></trkseg></trk>"),
       ActivityFormat::kGpx, "line 3: the latitude \"91\" is no position"},
      {"a negative TCX time", tcx(lap("-1500", "5000", "300")), ActivityFormat::kTcx,
       "the lap's TotalTimeSeconds is negative (-1500)"},
      {"a negative TCX distance", tcx(lap("1500", "-5000", "300")), ActivityFormat::kTcx,
       "the lap's DistanceMeters is negative (-5000)"},
      {"negative TCX calories", tcx(lap("1500", "5000", "-300")), ActivityFormat::kTcx,
       "the lap's Calories is negative (-300)"},
      {"a TCX time that is no number", tcx(lap("NaN", "5000", "300")), ActivityFormat::kTcx,
       "the lap's TotalTimeSeconds \"NaN\" does not read"},
      {"infinite TCX calories", tcx(lap("1500", "5000", "inf")), ActivityFormat::kTcx,
       "the lap's Calories \"inf\" does not read"},
      {"an impossible TCX Id",
       tcx("<Id>1991-04-31T07:00:00Z</Id><Lap><TotalTimeSeconds>60</TotalTimeSeconds></Lap>"),
       ActivityFormat::kTcx, "the time \"1991-04-31T07:00:00Z\" does not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ActivityFile f = read_activity_file(c.xml, c.format);
    // A failure at this point would mean that one bad value had made the whole file unreadable.
    ASSERT_TRUE(f.ok()) << f.reason();
    ASSERT_EQ(f.value().size(), 1u);
    const ActivitySession s = activity_session(f.value()[0], range_140_160);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.reason().find(c.refusal), std::string::npos) << s.reason();
  }
}

// The nesting that once crashed the reader, and nesting without end.
TEST(ActivityFileTest, HostileNestingIsRefusedWithTheLine) {
  std::string deep = "<gpx>\n";
  for (int i = 0; i < 300; ++i) deep += "<a>";
  const struct {
    const char* what;
    std::string xml;
    ActivityFormat format;
    std::string error;
  } cases[] = {
      {"a track inside a track point",
       "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\">\n<trk><trkseg><trkpt lat=\"1\" lon=\"1\"/>"
       "</trkseg></trk></trkpt></trkseg></trk></gpx>",
       ActivityFormat::kGpx, "line 2: a <trk> inside another <trk>"},
      {"a track point inside a track point",
       "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\"><trkpt lat=\"1\" lon=\"1\"/></trkpt>"
       "</trkseg></trk></gpx>",
       ActivityFormat::kGpx, "line 1: a <trkpt> inside another <trkpt>"},
      {"an activity inside a track point",
       "<TrainingCenterDatabase><Activities><Activity><Lap><Track><Trackpoint>\n\n<Activity>"
       "<Lap><Track><Trackpoint/></Track></Lap></Activity></Trackpoint></Track></Lap></Activity>"
       "</Activities></TrainingCenterDatabase>",
       ActivityFormat::kTcx, "line 3: an <Activity> inside another <Activity>"},
      {"a track inside a track point (TCX)",
       "<TrainingCenterDatabase><Activities><Activity><Lap><Track><Trackpoint><Track>"
       "</Track></Trackpoint></Track></Lap></Activity></Activities></TrainingCenterDatabase>",
       ActivityFormat::kTcx, "line 1: a <Track> inside a <Trackpoint>"},
      {"300 levels", deep, ActivityFormat::kGpx,
       "line 2: elements are nested more than 256 deep, which no activity file needs"},
  };
  for (const auto& c : cases) {
    const ActivityFile f = read_activity_file(c.xml, c.format);
    EXPECT_FALSE(f.ok()) << c.what;
    // The reasons are compared whole here, so a change to their wording has to be made in this
    // table too.
    EXPECT_EQ(f.reason(), c.error) << c.what;
  }
}

TEST(ActivityFileTest, MillionsOfLevelsFedInPiecesStopEarly) {
  ActivityFileReader reader(ActivityFormat::kGpx);
  const std::string piece(1 << 20, 'x');
  std::string levels;
  // This makes 262144 open elements in one piece, so the reader has to stop in the middle of a
  // piece and not just between two.
  for (int i = 0; i < (1 << 18); ++i) levels += "<a>";
  ASSERT_FALSE(reader.feed("<gpx>" + levels, false));
  // Once feed has returned false, later pieces change nothing. The reason from finish is still the
  // first one, not a complaint about elements left open.
  EXPECT_FALSE(reader.feed(levels, true));  // never read
  const ActivityFile f = reader.finish();
  EXPECT_EQ(f.reason(),
            "line 1: elements are nested more than 256 deep, which no activity file needs");
}

TEST(ActivityFileTest, TooManyTrackPointsAreRefused) {
  ActivityFileReader reader(ActivityFormat::kGpx);
  reader.feed("<gpx><trk><trkseg>\n", false);
  std::string points;
  for (int i = 0; i < 1000; ++i) points += "<trkpt lat=\"0\" lon=\"0\"/>";
  bool going = true;
  // The loop allows one batch more than the limit: with 200000 points it runs from 0 to 200, which
  // is 201 batches of 1000. A reader that did not stop would leave it with going still true.
  for (std::size_t n = 0; going && n <= kMostSamples / 1000; ++n)
    going = reader.feed(points, false);
  EXPECT_FALSE(going);
  const ActivityFile f = reader.finish();
  EXPECT_EQ(f.reason(),
            "line 2: the file holds more than 200000 track points, more than import "
            "takes from one file");
}

TEST(ActivityFileTest, PiecesOfAnySizeReadAlike) {
  const std::string xml = five_km_run_gpx("2026-05-03");
  const ActivityFile whole = read_activity_file(xml, ActivityFormat::kGpx);
  ActivityFileReader reader(ActivityFormat::kGpx);
  // Pieces of 7 bytes cut through tags, names and numbers, so the reader has to join text that
  // arrives in parts. No piece is marked as the last one; finish has to end the parse by itself.
  for (std::size_t i = 0; i < xml.size(); i += 7) reader.feed(xml.substr(i, 7), false);
  const ActivityFile pieces = reader.finish();
  ASSERT_TRUE(pieces.ok()) << pieces.reason();
  ASSERT_TRUE(whole.ok()) << whole.reason();
  ASSERT_EQ(pieces->size(), 1u);
  EXPECT_EQ(pieces.value()[0].stretches[0].size(), whole.value()[0].stretches[0].size());
}

}  // namespace
}  // namespace norbix::tool::testing

namespace norbix::tool::testing {
namespace {

// Expat would hold a tag or a comment whole: one longer than 16 MB is
// refused before it has all come in.
TEST(ActivityFileTest, ATagOrCommentWithoutEndIsRefused) {
  const std::string mb(1 << 20, 'x');
  // Both beginnings leave something open that the parser must keep until it ends: an attribute
  // value without its closing quote and a comment without its closing mark.
  for (const std::string start : {"<gpx><trk><trkseg><trkpt lat=\"0\" lon=\"", "<gpx><!-- "}) {
    ActivityFileReader reader(ActivityFormat::kGpx);
    bool going = reader.feed(start, false);
    int fed = 0;
    // The piece that is refused is counted too, because the increment runs before the condition is
    // tested again. Sixteen pieces reach 16 MB and the seventeenth is past it; the bound of 40
    // ends the loop if nothing is refused.
    for (; going && fed < 40; ++fed) going = reader.feed(mb, false);
    EXPECT_FALSE(going) << start;
    EXPECT_LE(fed, 17) << start;
    EXPECT_EQ(reader.finish().reason(),
              "line 1: one tag, comment or declaration runs on for more than 16 MB")
        << start;
  }
  // Text and elements of any length go on.
  ActivityFileReader reader(ActivityFormat::kGpx);
  reader.feed("<gpx><trk><trkseg>", false);
  const std::string blank(1 << 20, ' ');
  // The 20 MB of blanks are more than the limit for one tag, but they are text between elements,
  // which does not have to be held whole. The limit applies to a single tag or comment and not to
  // the file.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(reader.feed(blank, false));
  // The last piece is marked as final, and two timed points a minute apart complete the track, so
  // the file must read as a good one after all the blanks.
  reader.feed(
      point("2027-01-03T07:00:00Z") + point("2027-01-03T07:01:00Z", 200) + "</trkseg></trk></gpx>",
      true);
  const ActivityFile f = reader.finish();
  EXPECT_TRUE(f.ok()) << f.reason();
}

}  // namespace
}  // namespace norbix::tool::testing
