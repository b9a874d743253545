#include "entry/aerobic_statistics.h"

#include <utility>

#include "records/statistics.h"
#include "shell/error_box.h"
#include "store/images.h"
#include "store/monthly_files.h"

namespace norbix {

namespace {

using namespace aerobic;

constexpr int kWindowColour = 1;
constexpr int kHighlight = 13;

std::size_t at(int column) {
  return static_cast<std::size_t>(column);
}

// Whole part and tenth of a value kept in tenths, for "%d.%1d".
int whole(std::uint32_t tenths) {
  return static_cast<int>(tenths / 10u);
}
int tenth(std::uint32_t tenths) {
  return static_cast<int>(tenths % 10u);
}

// Every line is written whole, so that a number wider than its place
// pushes the rest of its line right instead of being written over.  The
// totals take the blanks before them for their largest values (31 days of
// the largest value of a column in a month, 24 such months in all), so no
// total that the entry rules can make leaves its column.

void record_line(Kit& kit, WindowId w, int row, const char* label, const Values& v) {
  kit.printf_at(w, row, 2, "%s%3d│    %2d.%1d│   %3d│   %3d│  %4d.%1d│  %2d│    %4d│", label,
                v[at(kThr)], whole(v[at(kDs)]), tenth(v[at(kDs)]), v[at(kNu)], v[at(kTime)],
                whole(v[at(kInt)]), tenth(v[at(kInt)]), v[at(kEl)], v[at(kCal)]);
}

void month_lines(Kit& kit, WindowId w, store::ConstAerobicSummary s) {
  auto count = [&](int c) { return static_cast<int>(month_count(s, c)); };
  auto average = [&](int c) { return static_cast<std::uint32_t>(month_average(s, c)); };
  auto total = [&](int c) { return static_cast<unsigned long>(month_total(s, c)); };

  kit.print_at(w, 5, 2, "Month-To-Date");
  kit.printf_at(w, 6, 4, "X's entered   %3d│      %2d│   %3d│   %3d│      %2d│  %2d│    %4d│",
                count(kThr), count(kDs), count(kNu), count(kTime), count(kInt), count(kEl),
                count(kCal));
  kit.printf_at(w, 7, 4, "Averages      %3d│    %2d.%1d│   %3d│   %3d│  %4d.%1d│  %2d│    %4d│",
                static_cast<int>(average(kThr)), whole(average(kDs)), tenth(average(kDs)),
                static_cast<int>(average(kNu)), static_cast<int>(average(kTime)),
                whole(average(kInt)), tenth(average(kInt)), static_cast<int>(average(kEl)),
                static_cast<int>(average(kCal)));
  // Largest: THR, NU and TIME 7750, DS 3096.9, CAL 309969.  INT and EL have
  // no totals here; the blanks stand where they would be.
  kit.printf_at(w, 8, 4, "Totals       %4lu│  %4lu.%1lu│  %4lu│  %4lu│                %6lu│",
                total(kThr), total(kDs) / 10, total(kDs) % 10, total(kNu), total(kTime),
                total(kCal));
}

void year_lines(Kit& kit, WindowId w,
                const std::array<records::AerobicYearFigures, kColumnCount>& y) {
  auto count = [&](int c) { return static_cast<int>(y[at(c)].count); };
  auto average = [&](int c) { return y[at(c)].average; };
  auto sum = [&](int c) { return static_cast<unsigned long>(y[at(c)].sum); };

  kit.print_at(w, 9, 2, "24 month");
  kit.printf_at(w, 10, 4, "X's entered  %4d│ %7d│ %5d│%6d│      %2d│  %2d│ %7d│", count(kThr),
                count(kDs), count(kNu), count(kTime), count(kInt), count(kEl), count(kCal));
  kit.printf_at(w, 11, 4, "Averages     %4d│ %5d.%1d│ %5d│%6d│  %4d.%1d│  %2d│ %7d│",
                static_cast<int>(average(kThr)), whole(average(kDs)), tenth(average(kDs)),
                static_cast<int>(average(kNu)), static_cast<int>(average(kTime)),
                whole(average(kInt)), tenth(average(kInt)), static_cast<int>(average(kEl)),
                static_cast<int>(average(kCal)));
  // Largest: THR, NU and TIME 186000, DS 74325.6, CAL 7439256.
  kit.printf_at(w, 12, 4, "Totals     %6lu│ %5lu.%1lu│%6lu│%6lu│               %7lu│", sum(kThr),
                sum(kDs) / 10, sum(kDs) % 10, sum(kNu), sum(kTime), sum(kCal));
}

}  // namespace

void show_aerobic_statistics(AerobicForm& state) {
  Program& program = state.program;
  Kit& kit = program.kit;
  const auto row = static_cast<std::size_t>(state.row);
  const auto year = records::aerobic_year_figures(program.pty, state.row);

  const WindowId before = kit.current_window();
  const WindowId w = kit.window_open(14, 68, kWindowColour, 0);
  if (w < 0) {
    fail_window(program, 43, w);
  }
  kit.window_move(w, 8, 6);
  kit.window_set_border(w, kHighlight, kSingleBox);
  kit.window_show(w, 1);

  const store::ConstListEntry exercise = store::aerobic_list(std::as_const(program.pty), row);
  kit.printf_at(w, 0, 16, "Ex. no. %3d    %s", static_cast<int>(exercise.personal_no()),
                exercise.name().c_str());
  kit.print_at_attr(w, 1, 16, kHighlight, " THR │   DS   │   NU │ TIME │   INT  │ EL │    Cal │");
  record_line(kit, w, 2, "First ever      ", state.first);
  record_line(kit, w, 3, "Highest ever    ", state.highest);
  record_line(kit, w, 4, "Lowest ever     ", state.lowest);
  month_lines(
      kit, w,
      store::month_summary(std::as_const(program.pty), static_cast<std::size_t>(program.actfile))
          .aerobic(row));
  year_lines(kit, w, year);
  kit.print_at_attr(w, 13, 17, kHighlight, "Press any key to continue on!");

  kit.key_get();
  kit.window_close(w, before);
}

}  // namespace norbix
