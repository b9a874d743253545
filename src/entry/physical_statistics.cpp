/*
 * Shows the stored figures of one measurement in a small window and waits for a key. The two
 * averages are fetched first, then the window is opened, and the three marks are read from the
 * master image as their lines are printed. Each line goes through one formatter, so a single flag
 * decides for the whole window whether values are read as tenths.
 */
#include "entry/physical_statistics.h"

#include <utility>

#include "entry/physical_form.h"
#include "records/statistics.h"
#include "shell/error_box.h"
#include "store/monthly_files.h"
#include "store/tables.h"

namespace norbix {

namespace {

constexpr int kWindowColour = 1;
constexpr int kHighlight = 13;
constexpr int kWindowRow = 8;
constexpr int kColumnForRightFields = 8;  // fields 16..30 lie on the right half
constexpr int kColumnForLeftFields = 45;

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

void figure_line(Kit& kit, WindowId w, int row, const char* label, bool tenths, unsigned v) {
  if (tenths) {
    // The value stays an integer throughout, so nothing is rounded: 155 splits into 15 and 5 and
    // prints as " 15.5".
    kit.printf_at(w, row, 2, "%s%3d.%1d", label, static_cast<int>(v / 10u),
                  static_cast<int>(v % 10u));
  } else {
    kit.printf_at(w, row, 2, "%s%4d", label, static_cast<int>(v));
  }
}

}  // namespace

void show_physical_statistics(Program& program, int c) {
  // Must come before the first use of c, which indexes the names, marks and summary below.
  if (c < 0 || c >= kPhysicalFieldCount) return;
  Kit& kit = program.kit;
  // Viewed as const so that the lookups below can only read the master image.
  const store::MasterImage& pty = std::as_const(program.pty);
  const auto i = at(c);
  const std::uint16_t year = records::physical_year_average(pty, c);
  const std::uint16_t month =
      store::month_summary(pty, static_cast<std::size_t>(program.actfile)).physical_summary(i);

  // Remembered before the new window opens, because window_close needs it to hand the screen back.
  const WindowId before = kit.window_select(-1);
  const WindowId w = kit.window_open(11, 32, kWindowColour, 0);
  if (w < 0) {
    fail_window(program, 32, w);
  }
  kit.window_move(w, kWindowRow, c > 15 ? kColumnForRightFields : kColumnForLeftFields);
  kit.window_set_border(w, kHighlight, kSingleBox);
  kit.window_show(w, 1);

  kit.print_at_attr(w, 0, 5, kHighlight, store::physical_names[i]);
  const bool tenths = records::is_girth(c);
  figure_line(kit, w, 2, "First ever             ", tenths,
              store::physical_marks(pty, store::mark_first).value(i));
  figure_line(kit, w, 3, "Highest ever           ", tenths,
              store::physical_marks(pty, store::mark_highest).value(i));
  figure_line(kit, w, 4, "Lowest ever            ", tenths,
              store::physical_marks(pty, store::mark_lowest).value(i));
  figure_line(kit, w, 5, "Month-To-Date Average  ", tenths, month);
  figure_line(kit, w, 6, "24 month average       ", tenths, year);
  kit.print_at_attr(w, 8, 2, kHighlight, "Press any key to continue on!");

  kit.key_get();
  kit.window_close(w, before);
}

}  // namespace norbix
