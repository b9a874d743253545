// Test fixtures for activity files: a 5-km run as a GPX file, and the
// local time zone fixed to UTC (activity dates are local dates).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace norbix::tool::testing {

// Dates are taken in the local time zone: the tests fix it.
class UtcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_ = tz ? tz : "";
    had_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (had_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// Degrees of latitude per metre along a meridian.
inline constexpr double kDegreesPerMetre = 1.0 / 111194.93;

// A 5-km run due north from the equator: 51 points 100 m apart, 30 s each
// (12 km/h), a two-minute stop at the 2.5-km point (the same place twice),
// heart rates of 130 for the first 20 points and 150 after, heights
// rising 2 m per 100 m over the first 2 km and falling after.
inline std::string five_km_run_gpx(const std::string& date) {
  std::string points;
  double t = 0;
  for (int i = 0; i <= 50; ++i) {
    const double ele = i <= 20 ? 2.0 * i : 40.0 - (i - 20) * 1.0;
    const int hr = i < 20 ? 130 : 150;
    char line[400];
    const long seconds = static_cast<long>(t);
    std::snprintf(line, sizeof line,
                  "<trkpt lat=\"%.7f\" lon=\"0\"><ele>%.1f</ele>"
                  "<time>%sT07:%02ld:%02ldZ</time><extensions><gpxtpx:TrackPointExtension>"
                  "<gpxtpx:hr>%d</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions></trkpt>\n",
                  i * 100.0 * kDegreesPerMetre, ele, date.c_str(), seconds / 60, seconds % 60, hr);
    points += line;
    t += 30;
    if (i == 25) {
      // Standing still for two minutes.
      t += 120;
      std::snprintf(line, sizeof line,
                    "<trkpt lat=\"%.7f\" lon=\"0\"><ele>35.0</ele>"
                    "<time>%sT07:%02ld:%02ldZ</time></trkpt>\n",
                    i * 100.0 * kDegreesPerMetre, date.c_str(), static_cast<long>(t - 30) / 60,
                    static_cast<long>(t - 30) % 60);
      points += line;
    }
  }
  return "<?xml version=\"1.0\"?>\n"
         "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
         "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">"
         "<trk><name>Morning run</name><trkseg>\n" +
         points + "</trkseg></trk></gpx>\n";
}

}  // namespace norbix::tool::testing
