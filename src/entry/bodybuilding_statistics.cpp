#include "entry/bodybuilding_statistics.h"

#include <utility>

#include "records/statistics.h"
#include "shell/error_box.h"
#include "store/layout.h"
#include "store/monthly_files.h"

namespace norbix {

namespace {

constexpr int kWindowColour = 1;
constexpr int kHighlight = 13;

// Every line is written whole, so that a number wider than its place
// pushes the rest of its line right instead of being written over.  Reps
// and W x R take the blank before them for the largest 24-month totals
// (744 days of 999 reps, 743256; of a W x R of 65000, 48360000), so every
// total the entry rules can make stays inside its column.

// The reps, weight and rest-time marks of one block (set 1 holds them).
void mark_line(Kit& kit, WindowId w, int row, const char* label,
               store::ConstBodybuildingEntry marks) {
  const unsigned rta = marks.rta(0);
  kit.printf_at(w, row, 2, "%s│   %4d│   %5d│  %5u.%1u│", label, static_cast<int>(marks.reps(0)),
                static_cast<int>(marks.weight(0)), rta / 10, rta % 10);
}

void average_line(Kit& kit, WindowId w, int row, const char* label, unsigned long sets,
                  unsigned long reps, unsigned long wxr, unsigned long rest) {
  kit.printf_at(w, row, 2, "%s│%4lu│ %6lu│%8lu│  %5lu.%1lu│", label, sets, reps, wxr, rest / 10,
                rest % 10);
}

void total_line(Kit& kit, WindowId w, int row, const char* label, unsigned long sets,
                unsigned long reps, unsigned long wxr) {
  kit.printf_at(w, row, 2, "%s│%4lu│ %6lu│%8lu│", label, sets, reps, wxr);
}

}  // namespace

void show_bodybuilding_statistics(Program& program, int slot) {
  Kit& kit = program.kit;
  const store::MasterImage& pty = std::as_const(program.pty);
  const auto s = static_cast<std::size_t>(slot);
  const records::BodybuildingYearFigures year = records::bodybuilding_year_figures(pty, slot);

  const WindowId before = kit.current_window();
  const WindowId w = kit.window_open(14, 60, kWindowColour, 0);
  if (w < 0) {
    fail_window(program, 53, w);
  }
  kit.window_move(w, 6, 2);
  kit.window_set_border(w, kHighlight, kSingleBox);
  kit.window_show(w, 1);

  const store::ConstListEntry exercise = store::bodybuilding_list(pty, s);
  kit.printf_at(w, 0, 16, "Ex. no. %3d    %s", static_cast<int>(exercise.personal_no()),
                exercise.name().c_str());
  kit.print_at_attr(w, 2, 26, kHighlight, "       REPS   WEIGHT     RTA");
  mark_line(kit, w, 3, "First ever                  ",
            store::bodybuilding_marks(pty, store::mark_first, s));
  mark_line(kit, w, 4, "Highest ever                ",
            store::bodybuilding_marks(pty, store::mark_highest, s));
  mark_line(kit, w, 5, "Lowest ever                 ",
            store::bodybuilding_marks(pty, store::mark_lowest, s));

  kit.print_at_attr(w, 7, 26, kHighlight, "SETS   REPS   W x R      RTA");
  const store::ConstBodybuildingSummary month =
      store::month_summary(pty, static_cast<std::size_t>(program.actfile)).bodybuilding(s);
  average_line(kit, w, 8, "Month-To-Date Averages ", month.sets_avg(), month.reps_avg(),
               month.wxr_avg(), month.rta_avg());
  average_line(kit, w, 9, "24 Month Averages      ", year.sets_avg, year.reps_avg, year.wxr_avg,
               year.rest_avg);
  total_line(kit, w, 11, "Month-To-Date Totals   ", month.sets_total(), month.reps_total(),
             month.wxr_total());
  total_line(kit, w, 12, "24 Month Totals        ", year.sets_total, year.reps_total,
             year.wxr_total);
  kit.print_at_attr(w, 13, 17, kHighlight, "Press any key to continue on!");

  kit.key_get();
  kit.window_close(w, before);
}

}  // namespace norbix
