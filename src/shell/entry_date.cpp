#include "shell/entry_date.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/form.h"
#include "shell/entry_date_screen.h"
#include "shell/error_box.h"
#include "shell/file_access.h"
#include "shell/first_use.h"
#include "shell/form_popups.h"
#include "shell/key_help.h"
#include "store/dates.h"
#include "store/monthly_files.h"
#include "store/rollover.h"

namespace norbix {

namespace {

constexpr const char* kMasterFile = "fty.dat";
constexpr const char* kMasterMessage = "Problem is with the Master Data File.";
constexpr int kMaxActiveMonths = 4;  // the files f1.dat .. f4.dat
constexpr int kFurthestStep = 3;     // months a roll-over may skip forward

// Fatal box codes, one for each place that can fail.
enum FailureCode : int {
  kLeaveMonthly = 20,
  kSwitchMonthly = 21,
  kLoadRead = 22,
  kRollSaveMonthly = 23,
  kRollZeroed = 24,
  kLeaveMaster = 25,
  kSwitchMaster = 26,
  kRollSaveMaster = 27,
  kRollMaster = 28,
  kWindowRefused = 29,
};

enum class Outcome { kEnterData, kRedraw, kLeave };

// One call of select_entry_date: where the files are, and the date text
// that every save of this call writes as last_saved_date.
struct Selection {
  Program& program;
  WindowId window;
  int active_months;
  int drive;
  const std::string& message;
  // The entry date as it stood when the screen was first drawn: the date the
  // data in the monthly image was entered for.  A date typed and refused
  // later in the same call is no date data was saved for, so it is not taken.
  std::string saved_date_text;
};

[[noreturn]] void fail_writing(Program& program, int code) {
  error_box(program, "Error-Writing Disk Files!", "Check Disk and Drive, Then REBOOT!", code,
            kErrorBoxWindow);
  end_program(program);
}

// The reading box with the state the user (or a helper) needs to find what
// went wrong, as lines on the console.
[[noreturn]] void fail_reading(Program& program) {
  error_box(program, "Error-Reading Disk Files!", "Check Disk and Drive, Then REBOOT!", kLoadRead,
            kErrorBoxWindow);
  const store::ConstMasterFields master = store::master_fields(std::as_const(program.pty));
  char lines[256];
  std::snprintf(lines, sizeof lines,
                "\n actfile = %d  sldatef = %s     "
                "\n selected mm/yy = %d/%d    current mm/yy = %d/%d "
                "\n Strike any key when ready!",
                program.actfile, program.sldatef.c_str(), program.sel_month, program.sel_year,
                master.current_month(), master.current_year());
  entry_date::show_console_lines(program, lines);
  end_program(program);
}

// The monthly image to the file of month actfile.  A name in the master file
// other than f1.dat .. f4.dat is never used as a path: saving fails.
void save_monthly(const Selection& s, int code) {
  Program& program = s.program;
  const std::optional<std::string> name =
      program.actfile >= 0
          ? store::monthly_file_name(program.pty, static_cast<std::size_t>(program.actfile))
          : std::nullopt;
  if (!name || write_data_file(program, *name, program.pte.bytes.data(), store::esize, s.drive,
                               s.message) == 1) {
    fail_writing(program, code);
  }
}

void save_master(const Selection& s, int code) {
  Program& program = s.program;
  store::master_fields(program.pty).set_last_saved_date(s.saved_date_text);
  if (write_data_file(program, kMasterFile, program.pty.bytes.data(), store::tysize, s.drive,
                      kMasterMessage) == 1) {
    fail_writing(program, code);
  }
}

// Month `back` (0..3) into the monthly image.
void load_month(const Selection& s, int back) {
  Program& program = s.program;
  // The image is replaced: what it held was saved just before, and half a
  // read must never be saved as the month.
  program.monthly_in_entry = false;
  program.actfile = static_cast<std::int16_t>(back);
  // A damaged name list (a name that is no monthly file, or two months on
  // one file) would read, and later overwrite, the wrong file.
  if (!store::monthly_file_names_valid(program.pty)) fail_reading(program);
  // A file shorter than the image (or a missing one the user chose to start
  // anew) fills only the front of the image; the rest must be empty days,
  // not the days of the month held before, which the next save would write
  // into this month's file.
  program.pte = store::MonthlyImage{};
  const std::string name =
      *store::monthly_file_name(program.pty, static_cast<std::size_t>(program.actfile));
  if (read_data_file(program, name, program.pte.bytes.data(), store::esize, 0, s.drive,
                     s.message) == 1) {
    fail_reading(program);
  }
}

// The new month lies n (1..3) months after the newest: the oldest months'
// files are reused for the new ones, the summaries shift, and the master
// file is written.
void roll_over(const Selection& s, int n) {
  Program& program = s.program;
  if (program.actfile != kNoFile) {
    save_monthly(s, kRollSaveMonthly);
    save_master(s, kRollSaveMaster);
  }
  // Zero-filling a file that a damaged name list gives to two months, or
  // one that is no monthly file, would destroy a month that is kept: stop
  // before the first file is overwritten.
  if (!store::monthly_file_names_valid(program.pty)) fail_writing(program, kRollZeroed);
  // Until the new month is set, the master image is half rolled over and
  // the monthly image belongs to no month: neither may be saved as it is.
  program.monthly_in_entry = false;
  program.master_unsettled = true;
  program.pte = store::MonthlyImage{};
  store::roll_over(program.pty, program.sel_month, program.sel_year, n, [&](int) {
    const std::string name = *store::monthly_file_name(program.pty, 0);
    if (write_data_file(program, name, program.pte.bytes.data(), store::esize, s.drive,
                        s.message) == 1) {
      fail_writing(program, kRollZeroed);
    }
  });
  program.actfile = 0;
  const store::MasterFields master = store::master_fields(program.pty);
  master.set_current_month(program.sel_month);
  master.set_current_year(program.sel_year);
  program.master_unsettled = false;
  save_master(s, kRollMaster);
}

// The date form; false when the user left it with Esc and confirmed.
bool run_date_form(Selection& s, std::string& field) {
  Program& program = s.program;
  Kit& kit = program.kit;
  Form form(kit, s.window);
  FieldDef date;
  date.row = 11;
  date.prompt_col = 26;
  date.prompt = "Data Entry Date:";
  date.value_col = 43;
  date.mask = "99/99/99";
  date.binding = bind_string(field);
  date.kind = FieldKind::kDate;
  date.options = kFieldShowBuffer;
  form.field_define(std::move(date));
  // No field check: the kit's own calendar check takes only real dates.
  form.esc = request_leave;
  form.help = key_help(KeyHelpScreen::kEntryDate);
  form.leave_confirm = [&program](Form&) { return confirm_leave_save(program); };
  program.entry_outcome = 3;
  kit.cursor_on();
  const int end = form.run();
  kit.cursor_off();
  return end == kFormFinished;
}

// One pass of the date screen, from drawing it to what the chosen date asks.
Outcome select_once(Selection& s) {
  Program& program = s.program;
  Kit& kit = program.kit;
  entry_date::draw_date_screen(program, s.window);
  std::string field = program.sldatef;
  if (!run_date_form(s, field)) return Outcome::kLeave;

  program.sldatef = field;
  store::scan_date(program.sldatef, program.sel_month, program.sel_day, program.sel_year);
  kit.window_clear(s.window);
  kit.window_select(s.window);

  const store::ConstMasterFields master = store::master_fields(std::as_const(program.pty));
  const long long distance = store::month_distance(program.sel_month, program.sel_year,
                                                   master.current_month(), master.current_year());
  if (distance <= 0) {
    const long long back = -distance;
    if (back > s.active_months - 1) {
      entry_date::explain_predating(program, s.window);
      return Outcome::kRedraw;
    }
    if (back == program.actfile) return Outcome::kEnterData;
    if (program.actfile != kNoFile) {
      save_monthly(s, kSwitchMonthly);
      save_master(s, kSwitchMaster);
    }
    load_month(s, static_cast<int>(back));
    return Outcome::kEnterData;
  }
  if (distance > kFurthestStep) return Outcome::kRedraw;
  if (!entry_date::confirm_roll_over(program, s.window)) return Outcome::kRedraw;
  roll_over(s, static_cast<int>(distance));
  return Outcome::kEnterData;
}

}  // namespace

int select_entry_date(Program& program, int active_months, int drive, const std::string& message) {
  // Without data files no date can be chosen: say how to make them.
  if (tell_if_no_data_files(program)) return 1;
  Kit& kit = program.kit;
  kit.form_settings().finish_keys[0] = keys::kF10;
  kit.form_settings().finish_keys[1] = keys::kF10;
  const WindowId before = kit.window_select(-1);
  const WindowId window = kit.window_open(23, 78, 1, 1);
  if (window < 0) {
    error_box(program, "Memory-Error!", "Check CPU/Memory, Then REBOOT!", kWindowRefused, 1,
              static_cast<unsigned>(window));
    end_program(program);
  }
  kit.window_move(window, 1, 1);
  kit.window_set_border(window, 13, kDoubleBox);

  // There are four monthly files, whatever a caller says.
  Selection s{program, window,  std::clamp(active_months, 1, kMaxActiveMonths),
              drive,   message, program.sldatef};
  Outcome outcome = Outcome::kRedraw;
  while (outcome == Outcome::kRedraw) outcome = select_once(s);

  int result = 0;
  if (outcome == Outcome::kLeave) {
    result = 1;
    if (program.actfile != kNoFile) {
      entry_date::show_saving(program, window);
      save_monthly(s, kLeaveMonthly);
      save_master(s, kLeaveMaster);
    }
  }
  kit.window_clear(window);
  kit.window_close(window, before);
  // From here an entry form changes the month until it calls again.
  program.monthly_in_entry = result == 0;
  return result;
}

}  // namespace norbix
