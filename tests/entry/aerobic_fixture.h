// A Program ready for the aerobic screen and its hooks: a master image
// whose newest month is MAR 91 (the user born 05/10/60), the monthly image
// of that month loaded (actfile 0), the entry date 03/15/91, and the
// screen's 20 x 78 main window open where the screen puts it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entry/aerobic_form.h"
#include "entry/entry_fixture.h"
#include "records/aerobic_columns.h"
#include "store/images.h"

namespace norbix::testing {

struct Exercise {
  int row;  // position in the personal list
  int number;
  std::string name;
};

class AerobicFixture : public EntryFixture {
 protected:
  AerobicFixture() {
    program->pty = master_starting("03/05/91");
    master().set_birth_date_text("05/10/60");
    master().set_birth_day(10);
    master().set_birth_month(5);
    master().set_birth_year(60);
    program->actfile = 0;
    set_entry_date(3, 15, 91);
    term.keep_history = true;
  }

  store::MasterFields master() { return store::master_fields(program->pty); }

  void set_list(const std::vector<Exercise>& exercises) {
    for (const Exercise& e : exercises) {
      const store::ListEntry entry = store::aerobic_list(program->pty, e.row);
      entry.set_personal_no(static_cast<std::uint16_t>(e.number));
      entry.set_master_no(static_cast<std::uint16_t>(e.number + 20));
      entry.set_name(e.name);
    }
  }

  // Exercise r of day d (1..31) in the monthly image.
  store::AerobicEntry day(int d, int r) {
    return store::day_record(program->pte, static_cast<std::size_t>(d - 1))
        .aerobic(static_cast<std::size_t>(r));
  }
  std::uint16_t day_value(int d, int r, int column) { return aerobic::value(day(d, r), column); }
  store::AerobicSummary month(int k, int r) {
    return store::month_summary(program->pty, static_cast<std::size_t>(k))
        .aerobic(static_cast<std::size_t>(r));
  }
  store::AerobicEntry marks(std::size_t block, int r) {
    return store::aerobic_marks(program->pty, block, static_cast<std::size_t>(r));
  }

  // The screen's main window: 20 x 78 inside at screen row 1, column 1.
  WindowId open_aerobic_window() {
    const WindowId w = kit.window_open(20, 78, 1, 1);
    kit.window_move(w, 1, 1);
    kit.window_set_border(w, 13, kDoubleBox);
    kit.window_show(w, 1);
    return w;
  }

  // Whether any screen shown while a key was awaited had `text` in it.
  bool ever_shown(const std::string& text) const {
    for (const ScreenBuffer& s : seen()) {
      for (int r = 0; r < ScreenBuffer::kRows; ++r) {
        if (s.row_text(r).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
};

}  // namespace norbix::testing
