// A Program for the analysis tests: a master image that starts on 01/10/90,
// today 01/25/90, four monthly images the test fills and writes to the
// temporary data directory, a fake display, and helpers to assign chart
// parameters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "charts/fake_display.h"
#include "shell/program_fixture.h"
#include "store/dates.h"
#include "store/images.h"

namespace norbix::testing {

// Levels and subcategories as the slots store them.
inline constexpr int kPhysical = 1;
inline constexpr int kAerobic = 2;
inline constexpr int kBodybuilding = 3;
inline constexpr int kThr = 0, kDs = 1, kNu = 2, kTime = 3, kInt = 4, kEl = 5, kCal = 6;
inline constexpr int kSets = 0, kReps = 1, kWxr = 2, kRta = 3;
// Rungs of the scale ladder.
inline constexpr int kRung100 = 9;
inline constexpr int kRung250 = 11;
inline constexpr int kRung1000 = 15;

class AnalysisTest : public ProgramTest {
 protected:
  AnalysisTest() {
    program->pty = master_starting("01/10/90");
    set_today(1, 25, 90);
    program->display = &display;
    program->chart_mode = 16;
  }

  void set_today(int month, int day, int year) {
    program->today_month = static_cast<std::int16_t>(month);
    program->today_day = static_cast<std::int16_t>(day);
    program->today_year = static_cast<std::int16_t>(year);
    program->today_text = store::format_date(month, day, year);
  }

  // Slot s (0..3 for A..D) of chart n (1..50), with the scale limits given
  // as ladder indexes (0 and 0: AUTOSCALE).
  void assign(int chart, int s, int level, int item, int subcategory = 0, int high = 0,
              int low = 0) {
    const store::ChartParam p = slot(chart, s);
    p.set_level(static_cast<std::uint8_t>(level));
    p.set_item(static_cast<std::uint8_t>(item));
    p.set_subcategory(static_cast<std::uint8_t>(subcategory));
    p.set_high_decade(static_cast<std::uint8_t>(high / 6));
    p.set_high_step(static_cast<std::uint8_t>(high % 6));
    p.set_low_decade(static_cast<std::uint8_t>(low / 6));
    p.set_low_step(static_cast<std::uint8_t>(low % 6));
  }
  store::ChartParam slot(int chart, int s) {
    return store::chart_def(program->pty, static_cast<std::size_t>(chart))
        .param(static_cast<std::size_t>(s));
  }
  void name_aerobic(int r, const char* name) {
    const store::ListEntry e = store::aerobic_list(program->pty, static_cast<std::size_t>(r));
    e.set_personal_no(static_cast<std::uint16_t>(r + 1));
    e.set_name(name);
  }
  void name_bodybuilding(int s, const char* name) {
    const store::ListEntry e = store::bodybuilding_list(program->pty, static_cast<std::size_t>(s));
    e.set_personal_no(static_cast<std::uint16_t>(s + 1));
    e.set_name(name);
  }

  // Day `d` (1..31) of month summary k's monthly image.
  store::DayRecord day(int k, int d) {
    return store::day_record(monthly[static_cast<std::size_t>(k)], static_cast<std::size_t>(d - 1));
  }
  store::MonthSummary month(int k) {
    return store::month_summary(program->pty, static_cast<std::size_t>(k));
  }
  // f1.dat .. f4.dat from the four images (the master names them in order).
  void write_monthly_files() {
    for (int k = 0; k < 4; ++k) {
      const auto& image = monthly[static_cast<std::size_t>(k)];
      write_bytes(data_file("f" + std::to_string(k + 1) + ".dat"),
                  std::vector<std::uint8_t>(image.bytes.begin(), image.bytes.end()));
    }
  }
  // How often the log shows `entry` ("open f1.dat").
  int logged_count(const std::string& entry) const {
    int n = 0;
    for (const std::string& e : files.log()) n += e == entry ? 1 : 0;
    return n;
  }

  std::array<store::MonthlyImage, 4> monthly{};
  FakeDisplay display;
  std::unique_ptr<charts::PictureState> state = std::make_unique<charts::PictureState>();
};

}  // namespace norbix::testing
