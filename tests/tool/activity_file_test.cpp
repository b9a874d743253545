// Activities from GPX and TCX files as sessions of the log: a 5-km run
// worked out by hand, and the files that are refused.
#include "tool/activity_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tool/activity_fixture.h"
#include "tool/activity_session.h"

namespace norbix::tool::testing {
namespace {

// The range is the same for any date. The 130 bpm of the test runs lies inside 125 to 140 and
// their 150 bpm outside, so just part of each run counts towards the heart rate minutes.
std::pair<int, int> range_130_140(const ImportDate&) {
  return {125, 140};
}

// The track goes through both stages: read_activity_file turns the text into activities, and
// activity_session turns one of them into a row of whole numbers. Distance is kept in tenths of a
// mile, so 3.107 miles become 31.
TEST_F(UtcTest, AGpxRunBecomesTheSessionWorkedOutByHand) {
  const ActivityFile f = read_activity_file(five_km_run_gpx("2026-05-03"), ActivityFormat::kGpx);
  ASSERT_TRUE(f.ok()) << f.reason();
  ASSERT_EQ(f.value().size(), 1u);
  EXPECT_EQ(f.value()[0].name, "Morning run");
  const ActivitySession row = activity_session(f.value()[0], range_130_140);
  ASSERT_TRUE(row.ok()) << row.reason();
  EXPECT_EQ(row->date.year, 2026);
  EXPECT_EQ(row->date.month, 5);
  EXPECT_EQ(row->date.day, 3);
  // 50 steps of 30 s while moving = 25 min; the stop does not count.
  EXPECT_EQ(row->values[3], 25u);
  // 5000 m = 3.107 mi.
  EXPECT_EQ(row->values[1], 31u);
  // 130 bpm for the 20 steps from the first 20 points: 10 minutes.
  EXPECT_EQ(row->values[0], 10u);
  // 40 m of climb over 2000 m: 2 %.
  EXPECT_EQ(row->values[5], 2u);
  EXPECT_EQ(row->values[2], 1u);
  EXPECT_FALSE(row->values[6].has_value());  // GPX has no calories
}

// The totals of the laps are added up and used in place of what the track points would give. The
// points span 24.5 minutes, from 03:30:00 to 03:54:30, while the laps' timer times make 2220 s, or
// 37 minutes.
TEST_F(UtcTest, ATcxRunTakesTheWatchesOwnTimeDistanceAndCalories) {
  // The first point's 130 bpm holds until the next point 600 s later, whose 150 bpm is out of
  // range, and the second lap has no heart rates. The height goes from 10 m up to 35 m over the
  // first 1250 m and then falls, so 25 m of climb gives 2 %.
  const std::string tcx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<TrainingCenterDatabase "
      "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">"
      "<Activities><Activity Sport=\"Running\"><Id>2026-05-03T23:30:00-04:00</Id>"
      "<Lap StartTime=\"2026-05-04T03:30:00Z\"><TotalTimeSeconds>1500</TotalTimeSeconds>"
      "<DistanceMeters>2500</DistanceMeters><Calories>180</Calories><Track>"
      "<Trackpoint><Time>2026-05-04T03:30:00Z</Time><AltitudeMeters>10</AltitudeMeters>"
      "<DistanceMeters>0</DistanceMeters><HeartRateBpm><Value>130</Value></HeartRateBpm>"
      "</Trackpoint>"
      "<Trackpoint><Time>2026-05-04T03:40:00Z</Time><AltitudeMeters>35</AltitudeMeters>"
      "<DistanceMeters>1250</DistanceMeters><HeartRateBpm><Value>150</Value></HeartRateBpm>"
      "</Trackpoint>"
      "</Track></Lap>"
      "<Lap StartTime=\"2026-05-04T03:42:30Z\"><TotalTimeSeconds>720</TotalTimeSeconds>"
      "<DistanceMeters>2500</DistanceMeters><Calories>170</Calories><Track>"
      "<Trackpoint><Time>2026-05-04T03:42:30Z</Time><AltitudeMeters>35</AltitudeMeters>"
      "<DistanceMeters>1250</DistanceMeters></Trackpoint>"
      "<Trackpoint><Time>2026-05-04T03:54:30Z</Time><AltitudeMeters>20</AltitudeMeters>"
      "<DistanceMeters>5000</DistanceMeters></Trackpoint>"
      "</Track></Lap></Activity></Activities></TrainingCenterDatabase>\n";
  const ActivityFile f = read_activity_file(tcx, ActivityFormat::kTcx);
  ASSERT_TRUE(f.ok()) << f.reason();
  ASSERT_EQ(f.value().size(), 1u);
  EXPECT_EQ(f.value()[0].sport, "Running");
  const ActivitySession row = activity_session(f.value()[0], range_130_140);
  ASSERT_TRUE(row.ok()) << row.reason();
  // The Id's time, 03:30 UTC on the 4th, is 23:30 on the 3rd where the
  // run was (-04:00).
  EXPECT_EQ(row->date.day, 3);
  EXPECT_EQ(row->values[3], 37u);   // 1500 + 720 s of timer time
  EXPECT_EQ(row->values[1], 31u);   // 5000 m
  EXPECT_EQ(row->values[6], 350u);  // 180 + 170 kcal
  EXPECT_EQ(row->values[0], 10u);   // 600 s at 130 bpm
  EXPECT_EQ(row->values[5], 2u);    // 25 m up over 1250 m
}

// A file that cannot be read gives no activities at all, just a reason. Entities are refused where
// they are declared, before the name in the last case could expand to 40 letters.
TEST_F(UtcTest, BadFilesAreRefused) {
  const struct {
    std::string xml;
    ActivityFormat format;
    std::string error_start;
  } cases[] = {
      {"<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\">", ActivityFormat::kGpx,
       "it is not well-formed XML (line 1: "},
      {"", ActivityFormat::kGpx, "it is not well-formed XML"},
      {"<gpx></gpx>", ActivityFormat::kGpx, "the file holds no track (<trk>)"},
      {"<TrainingCenterDatabase/>", ActivityFormat::kTcx, "the file holds no <Activity>"},
      {"<!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
       "<gpx><trk><name>&b;</name></trk></gpx>",
       ActivityFormat::kGpx, "line 1: it declares XML entities"},
  };
  for (const auto& c : cases) {
    const ActivityFile f = read_activity_file(c.xml, c.format);
    EXPECT_FALSE(f.ok()) << c.xml;
    // The comparison covers the length of the expected text, because the XML parser's own wording
    // follows it in some of the messages.
    EXPECT_EQ(f.reason().substr(0, c.error_start.size()), c.error_start) << c.xml;
  }
}

// A time without a zone reads as UTC, whatever the local time zone is; this test does not fix it.
// An offset is subtracted, so 01:00 at +01:00 is midnight UTC.
TEST(IsoTimeTest, OffsetsAndFractions) {
  EXPECT_EQ(iso_time("1970-01-01T00:00:00Z"), 0.0);
  EXPECT_EQ(iso_time("1970-01-02T00:00:00"), 86400.0);
  EXPECT_EQ(iso_time("1970-01-01T01:00:00+01:00"), 0.0);
  // 1 March 2000 is day 11017 after the epoch, with 29 February counted, and 11017 * 86400 =
  // 951868800. The fraction is kept.
  EXPECT_DOUBLE_EQ(*iso_time("2000-03-01T00:00:00.5Z"), 951868800.5);
  // An unreadable time gives an empty result and not 0, which is a valid time. Month 13 and the
  // zone letter Q are both refused.
  EXPECT_FALSE(iso_time("2000-13-01T00:00:00Z"));
  EXPECT_FALSE(iso_time("2000-03-01T00:00:00Q"));
}

}  // namespace
}  // namespace norbix::tool::testing
