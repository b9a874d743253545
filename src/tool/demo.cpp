#include "tool/demo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "entry/aerobic_check.h"
#include "entry/aerobic_columns.h"
#include "entry/aerobic_form.h"
#include "entry/bodybuilding_form.h"
#include "entry/physical_check.h"
#include "entry/physical_form.h"
#include "entry/set_check.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "shell/data_location.h"
#include "shell/entry_date.h"
#include "shell/file_access.h"
#include "store/create.h"
#include "store/dates.h"
#include "store/rollover.h"
#include "store/scale.h"
#include "store/tables.h"
#include "tool/demo_training.h"
#include "tool/tool_program.h"
#include "tool/years.h"

namespace norbix::tool {

namespace {

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

constexpr int kActiveMonths = 4;
constexpr const char* kMasterMessage = "Problem is with the Master Data File.";
constexpr const char* kMonthlyMessage = "Problem is with the Monthly Data File.";

// Why the demo stopped.
struct DemoFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Date {
  int month = 0;
  int day = 0;
  int year = 0;  // two digits
};

// The calendar days from the first of the first month to the end date.
std::vector<Date> demo_dates(const Date& end, int months) {
  Date first{end.month, 1, end.year};
  for (int i = 1; i < months; ++i) {
    if (--first.month == 0) {
      first.month = 12;
      first.year = (first.year + 99) % 100;
    }
  }
  std::vector<Date> dates;
  for (Date d = first;;) {
    dates.push_back(d);
    if (d.month == end.month && d.day == end.day && d.year == end.year) break;
    if (++d.day > calendar_days(d.month, d.year)) {
      d.day = 1;
      if (++d.month == 13) {
        d.month = 1;
        d.year = (d.year + 1) % 100;
      }
    }
  }
  return dates;
}

std::string text_of(const Date& d) {
  return store::format_date(d.month, d.day, d.year);
}

// ---- the master image before any data ----

// The master number of an exercise in a master list beside the program, or
// 0 when the list or the name is not there.
template <class List>
std::uint16_t master_number(Program& program, std::string_view file, std::string_view name) {
  const std::optional<std::filesystem::path> path = data_file_path(program, kProgramDrive, file);
  if (!path) return 0;
  List list;
  std::ifstream in(*path, std::ios::binary);
  in.read(reinterpret_cast<char*>(list.bytes.data()),
          static_cast<std::streamsize>(list.bytes.size()));
  for (std::size_t i = 0; i < store::master_list_count; ++i) {
    const store::ConstListEntry e = store::master_list_entry(std::as_const(list), i);
    if (e.name() == name) return e.master_no();
  }
  return 0;
}

void fill_lists(Program& program) {
  for (std::size_t r = 0; r < demo::kAerobicExercises.size(); ++r) {
    const store::ListEntry e = store::aerobic_list(program.pty, r);
    e.set_personal_no(static_cast<std::uint16_t>(r + 1));
    e.set_name(demo::kAerobicExercises[r]);
    e.set_master_no(master_number<store::AerobicMasterList>(program, kAerobicListFileName,
                                                            demo::kAerobicExercises[r]));
  }
  for (std::size_t s = 0; s < demo::kBodybuildingExercises.size(); ++s) {
    const store::ListEntry e = store::bodybuilding_list(program.pty, s);
    e.set_personal_no(static_cast<std::uint16_t>(s + 1));
    e.set_name(demo::kBodybuildingExercises[s]);
    e.set_master_no(master_number<store::BodybuildingMasterList>(program, kBodybuildingListFileName,
                                                                 demo::kBodybuildingExercises[s]));
  }
}

void fill_charts(Program& program) {
  const auto& charts = demo::demo_charts();
  for (std::size_t n = 0; n < charts.size(); ++n) {
    const store::ChartDef def = store::chart_def(program.pty, n + 1);
    for (std::size_t p = 0; p < store::chart_param_count; ++p) {
      const demo::DemoSlot& slot = charts[n][p];
      const store::ChartParam param = def.param(p);
      param.set_level(static_cast<std::uint8_t>(slot.level));
      param.set_item(static_cast<std::uint8_t>(slot.item));
      param.set_subcategory(static_cast<std::uint8_t>(slot.subcategory));
      param.set_high_decade(store::scale_decade(slot.high_index));
      param.set_high_step(store::scale_step(slot.high_index));
      param.set_low_decade(store::scale_decade(slot.low_index));
      param.set_low_step(store::scale_step(slot.low_index));
    }
  }
}

// The files as CREATE DATA FILES writes them: each made to exist, then
// written whole.
void write_new_files(Program& program) {
  auto write = [&](const std::string& name, std::uint8_t* bytes, std::size_t size,
                   const char* message) {
    if (read_data_file(program, name, bytes, size, 1, kProgramDrive, message) == 1 ||
        write_data_file(program, name, bytes, size, kProgramDrive, message) == 1) {
      throw DemoFailure("cannot write " + name);
    }
  };
  write("fty.dat", program.pty.bytes.data(), store::tysize, kMasterMessage);
  program.pte = store::MonthlyImage{};
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    write(name, program.pte.bytes.data(), store::esize, kMonthlyMessage);
  }
}

// ---- choosing a date ----

// The entry-date selection, answered as a user would: the date typed over
// the one shown and Enter, and UPDATE FILES when the date starts a new
// month.  The selection loads, saves and rolls the files over itself.
void choose_date(ToolProgram& tool, const Date& date) {
  Program& program = tool.program();
  HeadlessTerminal& terminal = tool.terminal();
  program.sldatef = text_of(date);
  terminal.push(keys::kEnter);
  const store::ConstMasterFields master = store::master_fields(std::as_const(program.pty));
  if (store::month_distance(date.month, date.year, master.current_month(), master.current_year()) >=
      1) {
    terminal.push(keys::kEnter);  // UPDATE FILES
  }
  if (select_entry_date(program, kActiveMonths, kProgramDrive, kMonthlyMessage) != 0 ||
      terminal.keys_left() != 0 || program.actfile != 0 || program.sel_day != date.day) {
    throw DemoFailure("the entry-date selection did not take " + text_of(date));
  }
}

// Esc and Enter on the confirmation: leaving data entry saves the monthly
// file and the master file.
void leave_data_entry(ToolProgram& tool) {
  tool.terminal().push({keys::kEsc, keys::kEnter});
  if (select_entry_date(tool.program(), kActiveMonths, kProgramDrive, kMonthlyMessage) != 1) {
    throw DemoFailure("the entry-date selection did not save the files");
  }
}

// ---- entering one day ----

void refused(const Program& program, const std::string& what) {
  throw DemoFailure("the entry check refused " + what + " (" + program.entry_message + ")");
}

void enter_physical(Program& program, Form& form, int day_index, const demo::DemoDay& day) {
  PhysicalForm state(program);
  state.day_index = day_index;
  load_girth_edit(state);
  for (int c = 0; c < kPhysicalFieldCount; ++c) {
    const std::uint16_t v = day.physical[at(c)];
    if (v == 0) continue;
    // What the form's field would hold: a girth in inches, the others as
    // they are stored.
    if (is_girth(c)) {
      state.girth_edit[at(c - kFirstGirth)] = v / 10.0;
    } else {
      store::day_record(program.pte, at(day_index)).set_physical(at(c), v);
    }
    form.set_current_field(c);
    if (check_physical_field(state, form) != 1) refused(program, "a physical value");
  }
}

void enter_aerobic(Program& program, int day_index, const demo::DemoDay& day) {
  for (int r = 0; r < static_cast<int>(demo::kAerobicExercises.size()); ++r) {
    const auto& values = day.aerobic[at(r)];
    if (std::all_of(values.begin(), values.end(), [](std::uint16_t v) { return v == 0; })) continue;
    AerobicForm state(program);
    state.row = r;
    state.day_index = day_index;
    // The row's working records, as the screen loads them on entering a row
    // and keeps them on leaving it.
    state.first = aerobic::values(store::aerobic_marks(program.pty, store::mark_first, at(r)));
    state.highest = aerobic::values(store::aerobic_marks(program.pty, store::mark_highest, at(r)));
    state.lowest = aerobic::values(store::aerobic_marks(program.pty, store::mark_lowest, at(r)));
    state.values = aerobic::values(store::day_record(program.pte, at(day_index)).aerobic(at(r)));
    state.ds_buffer = state.values[aerobic::kDs] / 10.0;
    state.int_buffer = state.values[aerobic::kInt] / 10.0;
    for (int c = 0; c < aerobic::kColumnCount; ++c) {
      const std::uint16_t v = values[at(c)];
      if (v == 0) continue;
      state.values[at(c)] = v;
      if (c == aerobic::kDs) state.ds_buffer = v / 10.0;
      if (c == aerobic::kInt) state.int_buffer = v / 10.0;
      if (check_aerobic_field(state, c) != 1) refused(program, "an aerobic value");
    }
    aerobic::set_values(store::aerobic_marks(program.pty, store::mark_first, at(r)), state.first);
    aerobic::set_values(store::aerobic_marks(program.pty, store::mark_highest, at(r)),
                        state.highest);
    aerobic::set_values(store::aerobic_marks(program.pty, store::mark_lowest, at(r)), state.lowest);
  }
}

void enter_bodybuilding(Program& program, int day_index, const demo::DemoDay& day) {
  for (int s = 0; s < static_cast<int>(demo::kBodybuildingExercises.size()); ++s) {
    BodybuildingForm state(program);
    state.day_index = day_index;
    state.bb_count = static_cast<int>(demo::kBodybuildingExercises.size());
    state.bb_current = s;
    for (int k = 0; k < static_cast<int>(store::set_count); ++k) {
      const demo::DemoSet& set = day.sets[at(s)][at(k)];
      if (set.reps == 0 && set.weight == 0 && set.rest == 0) continue;
      state.set_row = k;
      state.set_reps = set.reps;
      state.set_weight = set.weight;
      state.rta_edit = set.rest / 10.0;
      for (int field = kRepsField; field <= kRtaField; ++field) {
        if (check_set_field(state, field) != 1) refused(program, "a set value");
      }
    }
  }
}

bool any_data(const demo::DemoDay& day) {
  auto zero = [](std::uint16_t v) { return v == 0; };
  if (!std::all_of(day.physical.begin(), day.physical.end(), zero)) return true;
  for (const auto& a : day.aerobic) {
    if (!std::all_of(a.begin(), a.end(), zero)) return true;
  }
  for (const auto& sets : day.sets) {
    for (const demo::DemoSet& s : sets) {
      if (s.reps != 0 || s.weight != 0 || s.rest != 0) return true;
    }
  }
  return false;
}

bool empty_directory(const std::filesystem::path& dir, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) {
    if (!std::filesystem::create_directories(dir, ec)) {
      why = "it cannot be made: " + ec.message();
      return false;
    }
    return true;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    why = "it is not a directory";
    return false;
  }
  if (!std::filesystem::is_empty(dir, ec)) {
    why = "it is not empty; demo writes only into an empty directory";
    return false;
  }
  return true;
}

}  // namespace

int run_demo(const DemoOptions& options, std::ostream& out, std::ostream& err) {
  const store::ScannedDate end_scan = store::scan_date(options.end_date);
  const Date end{end_scan.month, end_scan.day, end_scan.year};
  const std::vector<Date> dates = demo_dates(end, options.months);
  // The new files keep the start month and the three before it; none of
  // them may lie across the change from year 99 to year 00, because norbix
  // compares its two-digit years as plain numbers (a month of year 00 would
  // come before those of 99, and the months before JAN 00 would get the
  // year -1).
  const Date& start = dates.front();
  if (start.year > end.year || (start.year == 0 && start.month <= 3)) {
    err << "norbix-tool: demo: the months norbix keeps for " << text_of(start) << " to "
        << text_of(end)
        << " cross from year 99 to year 00, which norbix's two-digit years cannot follow; "
           "choose fewer months or another end date.\n";
    return 1;
  }

  std::string why;
  if (!empty_directory(options.dir, why)) {
    err << "norbix-tool: demo: " << options.dir.string() << ": " << why << ".\n";
    return 1;
  }
  ToolProgram tool(options.dir, options.executable_dir);
  Program& program = tool.program();
  int entered = 0;
  try {
    store::NewUser user;
    user.first_name = demo::kFirstName;
    user.middle_initial = demo::kMiddleInitial;
    user.last_name = demo::kLastName;
    user.birth_date_text = demo::kBirthDate;
    user.start_date_text = text_of(dates.front());
    const std::optional<store::MasterImage> fresh = store::create_master_image(user);
    if (!fresh) throw DemoFailure("the start date " + user.start_date_text + " is refused");
    program.pty = *fresh;
    fill_lists(program);
    fill_charts(program);
    write_new_files(program);

    program.today_text = text_of(end);
    program.today_month = static_cast<std::int16_t>(end.month);
    program.today_day = static_cast<std::int16_t>(end.day);
    program.today_year = static_cast<std::int16_t>(end.year);
    program.sldatef = text_of(dates.front());

    Form physical_form(program.kit, -1);  // only its current field is used
    demo::DemoRandom random(options.seed);
    const int count = static_cast<int>(dates.size());
    for (int i = 0; i < count; ++i) {
      const Date& date = dates[at(i)];
      const demo::DemoDay day = demo::make_day(random, i, count, date.day);
      if (!any_data(day)) continue;
      choose_date(tool, date);
      const int day_index = date.day - 1;
      enter_physical(program, physical_form, day_index, day);
      enter_aerobic(program, day_index, day);
      enter_bodybuilding(program, day_index, day);
      ++entered;
    }
    leave_data_entry(tool);
  } catch (const DemoFailure& failure) {
    err << "norbix-tool: demo: " << failure.what() << " in " << options.dir.string() << ".\n";
    return 1;
  } catch (const KeysExhausted&) {
    // A file pop-up of the program waited for an answer: a file could not
    // be read or written.
    err << "norbix-tool: demo: the data files in " << options.dir.string()
        << " could not be written.\n";
    return 1;
  } catch (const ProgramEnd&) {
    err << "norbix-tool: demo: the program stopped writing the files in " << options.dir.string()
        << ".\n"
        << program.deferred_stderr;
    return 1;
  }
  out << "Demo data for " << demo::kFirstName << ' ' << demo::kMiddleInitial << ' '
      << demo::kLastName << " in " << options.dir.string() << ": " << entered << " days from "
      << text_of(dates.front()) << " to " << text_of(end) << " (seed " << options.seed << ").\n";
  return 0;
}

}  // namespace norbix::tool
