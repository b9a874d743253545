#include "entry/aerobic_check.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "entry/record_notice.h"
#include "store/images.h"
#include "store/monthly_files.h"

namespace norbix {

namespace {

struct ColumnRule {
  std::uint16_t largest;
  const char* message;  // why a larger value is refused
  const char* phrase;   // names the column in a record notice
};

// Only the upper limit is tested: 0 means "nothing entered" and is always
// accepted, whatever the message says.
constexpr std::array<ColumnRule, aerobic::kColumnCount> kRules = {{
    {250, "Only 1 thru 250 allowed!", "THR in "},
    {999, "Only .1 thru 99.9 allowed!", "distance in "},
    {250, "Only 1 thru 250 allowed!", "no. of units in "},
    {250, "Only 1 thru 250 allowed!", "time spent performing "},
    {65000, "Only 0 thru 6500.0 allowed!", "intensity level in "},
    {99, "Only 1 thru 99 allowed!", "% elevation in "},
    {9999, "Only 1 thru 9999 allowed!", "total calories in "},
}};

// The INT largest in tenths / 10 + 50: a typed 9999.9 is brought down to
// this so that its tenths still fit 16 bits and the range test refuses it,
// instead of wrapping round to a small number that would pass.
constexpr double kIntCap = 6550.0;

constexpr int kHelpColour = 5;
constexpr std::size_t kHelpWidth = 76;

// The integer part of (x + 0.01) x 10.  The 0.01 keeps a typed 12.3, which
// is slightly less than 12.3 as a double, from becoming 122.  Negative and
// NaN values give 0 and larger ones saturate, so no conversion can
// overflow.
std::uint16_t to_tenths(double x) {
  if (!(x > 0.0)) return 0;
  const double t = std::trunc((x + 0.01) * 10.0);
  return t >= 65535.0 ? 65535 : static_cast<std::uint16_t>(t);
}

std::size_t at(int column) {
  return static_cast<std::size_t>(column);
}

// The fixed help lines, two per column in column order; the first two
// (THR) are worked out each time.
constexpr std::array<const char*, 2 * aerobic::kColumnCount> kHelp = {{
    "",
    "",
    "            DS =  Units of distance. In (.1) tenths of miles.               ",
    "",
    "                      NU =  No. of times exercise performed.                ",
    "",
    "               TIME = Time spent performing exercise in minutes.            ",
    "",
    "            INT =  Intensity level this exercise was performed at.          ",
    "   Examples: ML/MIN (VO2), KCAL/MIN (calories), WATTS, METS, or whatever.   ",
    "     %EL = Percent (1 - 99) of elevation, used for treadmills, stairs, etc. ",
    "",
    "                         CAL = Total calories expended.                     ",
    "",
}};

std::string padded(std::string text) {
  text.resize(kHelpWidth, ' ');
  return text;
}

// Age in whole years on the entry date, from two-digit years; the day of
// the month is not looked at.  The years are taken modulo 100, so a
// birth year later in the century than the entry year (born 60, entering
// in 26) gives the age across the century change instead of a negative one.
int age_on_entry_date(const Program& program) {
  const store::ConstMasterFields master = store::master_fields(program.pty);
  int age = program.sel_year - master.birth_year();
  if (program.sel_month < master.birth_month()) --age;
  return ((age % 100) + 100) % 100;
}

std::array<std::string, 2> thr_help(const Program& program) {
  const int age = age_on_entry_date(program);
  const int max_rate = 220 - age;
  char line0[128];
  char line1[128];
  std::snprintf(line0, sizeof line0,
                "  THR = Time at Target Heart Rate. For age %d THR is typically %d, with", age,
                75 * max_rate / 100);
  std::snprintf(line1, sizeof line1,
                "  a MAX Heart Rate of %d, and a Heart Rate Range of %d to %d.       ", max_rate,
                70 * max_rate / 100, 80 * max_rate / 100);
  return {padded(line0), padded(line1)};
}

int days_of_entry_month(const Program& program) {
  return store::bounded_days_in_month(
      store::month_summary(program.pty, static_cast<std::size_t>(program.actfile)));
}

}  // namespace

int check_aerobic_field(AerobicForm& state, int column) {
  using namespace aerobic;
  if (column < 0 || column >= kColumnCount) return 1;
  Program& program = state.program;

  if (state.int_buffer > kIntCap) state.int_buffer = kIntCap;
  state.values[at(kDs)] = to_tenths(state.ds_buffer);
  state.values[at(kInt)] = to_tenths(state.int_buffer);
  const std::uint16_t v = state.values[at(column)];
  const ColumnRule& rule = kRules[at(column)];
  if (v > rule.largest) {
    program.entry_message = rule.message;
    return 0;
  }

  NoticeRequest request;
  request.value = v;
  request.tenths = in_tenths(column) ? 1 : 0;
  request.item = store::aerobic_list(program.pty, static_cast<std::size_t>(state.row)).name();
  request.phrase = rule.phrase;
  request.days_in_month = days_of_entry_month(program);

  RecordMarks marks{state.first[at(column)], state.highest[at(column)], state.lowest[at(column)]};
  apply_record_override(program, marks, v);
  const RecordKind kind = test_record(marks, v);
  const bool confirmed = confirm_record(program, kind, marks, v, request, marks.first != 0);
  if (confirmed) {
    update_record(kind, marks, v);
    if (marks.first == 0 && v > 0) marks.first = v;
  }
  // An override already applied stays applied after a NO.
  state.first[at(column)] = marks.first;
  state.highest[at(column)] = marks.highest;
  state.lowest[at(column)] = marks.lowest;
  if (!confirmed) return 0;

  const auto row = static_cast<std::size_t>(state.row);
  set_value(store::day_record(program.pte, static_cast<std::size_t>(state.day_index)).aerobic(row),
            column, v);
  // A cleared column keeps its last value, so the next preload brings it back.
  if (v > 0) set_value(store::aerobic_marks(program.pty, store::mark_last, row), column, v);
  update_aerobic_month(program, state.row, column);
  return 1;
}

void update_aerobic_month(Program& program, int row, int column) {
  const store::MonthSummary month =
      store::month_summary(program.pty, static_cast<std::size_t>(program.actfile));
  const int days = store::bounded_days_in_month(month);
  const auto r = static_cast<std::size_t>(row);
  std::uint32_t sum = 0;
  unsigned count = 0;
  for (int d = 0; d < days; ++d) {
    const std::uint16_t v = aerobic::value(
        store::day_record(program.pte, static_cast<std::size_t>(d)).aerobic(r), column);
    if (v == 0) continue;
    ++count;
    sum += v;
  }
  const std::uint32_t average = count == 0 ? 0 : sum / count;
  aerobic::set_month_figures(month.aerobic(r), column, static_cast<std::uint8_t>(count), sum,
                             static_cast<std::uint16_t>(average));
}

int show_aerobic_help(AerobicForm& state, Form& form) {
  if (state.row_move == kRowPrevious || state.row_move == kRowNext) {
    form.set_current_field(state.resume_field);
  }
  const int f = form.current_field();
  if (f < 0 || f >= aerobic::kColumnCount) return 1;
  std::array<std::string, 2> lines;
  if (f == aerobic::kThr) {
    lines = thr_help(state.program);
  } else {
    lines = {padded(kHelp[at(2 * f)]), padded(kHelp[at(2 * f + 1)])};
  }
  Kit& kit = state.program.kit;
  kit.print_at_attr(state.main_window, 2, 1, kHelpColour, lines[0]);
  kit.print_at_attr(state.main_window, 3, 1, kHelpColour, lines[1]);
  return 1;
}

}  // namespace norbix
