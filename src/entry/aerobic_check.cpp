/*
 * Checks a value entered in one column of the aerobic form against the records, and shows the help
 * for the current column. check_aerobic_field brings the typed buffers into state.values, gets a
 * verdict, and then refuses the value or asks about it and commits or declines it; the form's
 * marks are read again afterwards. The result 1 lets the value stand and 0 does not. The column
 * number indexes the values, the notice phrases and the help lines alike, so these must keep the
 * same order.
 */
#include "entry/aerobic_check.h"

#include <array>
#include <cstdio>
#include <string>

#include "entry/record_notice.h"
#include "records/aerobic_recording.h"
#include "records/target_heart_rate.h"
#include "records/tenths.h"
#include "store/images.h"
#include "store/monthly_files.h"

namespace norbix {

namespace {

// Names each column in a record notice, in screen order.
constexpr std::array<const char*, aerobic::kColumnCount> kPhrases = {{
    "THR in ",
    "distance in ",
    "no. of units in ",
    "time spent performing ",
    "intensity level in ",
    "% elevation in ",
    "total calories in ",
}};

// The INT largest in tenths / 10 + 50: a typed 9999.9 is brought down to
// this so that its tenths still fit 16 bits and the range test refuses it,
// instead of wrapping round to a small number that would pass.
constexpr double kIntCap = 6550.0;

constexpr int kHelpColour = 5;
constexpr std::size_t kHelpWidth = 76;

// Only converts the type for indexing and checks no range, so callers test the column first.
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

// Fills up to the full help width so that a short or empty line wipes what the previous column
// left on the screen; longer text is cut to that width.
std::string padded(std::string text) {
  text.resize(kHelpWidth, ' ');
  return text;
}

// The text depends on the person and the selected month and year, which is why the first two
// entries of kHelp stay empty.
std::array<std::string, 2> thr_help(const Program& program) {
  const records::HeartRates r =
      records::target_heart_rates(program.pty, program.sel_month, program.sel_year);
  char line0[128];
  char line1[128];
  std::snprintf(line0, sizeof line0,
                "  THR = Time at Target Heart Rate. For age %d THR is typically %d, with", r.age,
                r.typical);
  std::snprintf(line1, sizeof line1,
                "  a MAX Heart Rate of %d, and a Heart Rate Range of %d to %d.       ", r.max_rate,
                r.range_low, r.range_high);
  return {padded(line0), padded(line1)};
}

int days_of_entry_month(const Program& program) {
  return store::bounded_days_in_month(
      store::month_summary(program.pty, static_cast<std::size_t>(program.actfile)));
}

}  // namespace

int check_aerobic_field(AerobicForm& state, int column) {
  using namespace aerobic;
  // A column outside the table has nothing to check and counts as taken, before anything is
  // indexed with it.
  if (column < 0 || column >= kColumnCount) return 1;
  Program& program = state.program;

  // 9999.9 would be 99999 tenths, above the 16-bit limit of 65535; the cap gives 65500, which
  // fits.
  if (state.int_buffer > kIntCap) state.int_buffer = kIntCap;
  // DS and INT are typed into buffers of their own. Both are converted whichever column is being
  // checked, and this has to happen before values is read for the check below.
  state.values[at(kDs)] = records::to_tenths(state.ds_buffer);
  state.values[at(kInt)] = records::to_tenths(state.int_buffer);
  const records::EntryDay day = aerobic_entry_day(state);
  const records::Recording r = records::check_aerobic_value(
      day, state.row, column, value_to_record(program, state.values[at(column)]));
  if (r.verdict == records::Verdict::kRefuse) {
    // The override waits for a value that is taken or answered.
    program.entry_message = r.refusal;
    return 0;
  }
  // From here the override is used up, even if the user then answers NO to the notice.
  program.record_override = records::RecordOverride::kNone;

  NoticeRequest request;
  // Tells the notice whether the numbers are in tenths, so it must agree with how this column's
  // value was stored above.
  request.tenths = in_tenths(column) ? 1 : 0;
  request.item = store::aerobic_list(program.pty, static_cast<std::size_t>(state.row)).name();
  request.phrase = kPhrases[at(column)];
  request.days_in_month = days_of_entry_month(program);
  const bool taken = answer_recording(program, r, request);
  // An override already applied stays applied after a NO.
  if (taken) {
    records::commit_aerobic_value(day, state.row, column, r);
  } else {
    records::decline_aerobic_value(day, state.row, column, r);
  }
  // Either branch may have changed the stored records, so the form's first, highest and lowest are
  // read again after both.
  load_aerobic_marks(state);
  return taken ? 1 : 0;
}

// Builds the day from the program's current person and file and the form's day index; the check,
// the commit and the decline must all be given the same one.
records::EntryDay aerobic_entry_day(AerobicForm& state) {
  Program& program = state.program;
  return {program.pty, program.pte, program.actfile, state.day_index};
}

// The form holds its own copy of the marks for the current row, so this has to run again after the
// row or its records change.
void load_aerobic_marks(AerobicForm& state) {
  const records::AerobicMarks m = records::aerobic_marks_of(state.program.pty, state.row);
  state.first = m.first;
  state.highest = m.highest;
  state.lowest = m.lowest;
}

int show_aerobic_help(AerobicForm& state, Form& form) {
  if (state.row_move == kRowPrevious || state.row_move == kRowNext) {
    // After a move to another row the form is put on the resume field first, since the field read
    // next decides which help is shown.
    form.set_current_field(state.resume_field);
  }
  const int f = form.current_field();
  if (f < 0 || f >= aerobic::kColumnCount) return 1;
  std::array<std::string, 2> lines;
  if (f == aerobic::kThr) {
    lines = thr_help(state.program);
  } else {
    // Each column owns two neighbouring entries: column 4, INT, uses entries 8 and 9.
    lines = {padded(kHelp[at(2 * f)]), padded(kHelp[at(2 * f + 1)])};
  }
  Kit& kit = state.program.kit;
  kit.print_at_attr(state.main_window, 2, 1, kHelpColour, lines[0]);
  kit.print_at_attr(state.main_window, 3, 1, kHelpColour, lines[1]);
  return 1;
}

}  // namespace norbix
