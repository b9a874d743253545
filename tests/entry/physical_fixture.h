// A Program ready for the PHYSICAL DATA screen and its hooks: a master
// image whose newest month is MAR 91, the monthly image of that month
// loaded (actfile 0) and the entry date 03/15/91.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "entry/entry_fixture.h"
#include "entry/physical_form.h"
#include "store/images.h"

namespace norbix::testing {

// Measurement numbers the tests name.
enum Measurement : int {
  kWeight = 0,
  kBodyFat = 1,
  kNeck = 2,
  kWaist = 6,
  kHeight = 8,
  kRightArm = 10,
  kLeftCalf = 15,
  kRightCalf = 16,
  kSystolic = 17,
  kDiastolic = 18,
  kResting = 19,
  kTotalCholesterol = 25,
  kGlucose = 29,
  kMisc = 30,
};

class PhysicalFixture : public EntryFixture {
 protected:
  PhysicalFixture() {
    program->pty = master_starting("03/05/91");
    program->actfile = 0;
    set_entry_date(3, 15, 91);
  }

  // Day d (1..31) of the monthly image.
  store::PhysicalValues day(int d) {
    return store::day_record(program->pte, static_cast<std::size_t>(d - 1)).physical_values();
  }
  store::PhysicalValues marks(std::size_t block) {
    return store::physical_marks(program->pty, block);
  }
  store::MonthSummary month(int k) {
    return store::month_summary(program->pty, static_cast<std::size_t>(k));
  }
  void set_marks(int c, std::uint16_t first, std::uint16_t highest, std::uint16_t lowest) {
    const auto i = static_cast<std::size_t>(c);
    marks(store::mark_first).set_value(i, first);
    marks(store::mark_highest).set_value(i, highest);
    marks(store::mark_lowest).set_value(i, lowest);
  }
  // {first, highest, lowest} of measurement c.
  std::array<std::uint16_t, 3> marks_of(int c) {
    const auto i = static_cast<std::size_t>(c);
    return {marks(store::mark_first).value(i), marks(store::mark_highest).value(i),
            marks(store::mark_lowest).value(i)};
  }

  // The screen's main window: 19 x 78 inside at screen row 1, column 1.
  WindowId open_physical_window() {
    const WindowId w = kit.window_open(19, 78, 1, 1);
    kit.window_move(w, 1, 1);
    kit.window_set_border(w, 13, kDoubleBox);
    kit.window_show(w, 1);
    return w;
  }
};

}  // namespace norbix::testing
