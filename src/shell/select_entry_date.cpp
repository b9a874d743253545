#include "shell/select_entry_date.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <utility>

#include "kit/form.h"
#include "records/entry_date.h"
#include "records/file_system.h"
#include "shell/data_location.h"
#include "shell/entry_date_screen.h"
#include "shell/error_box.h"
#include "shell/file_access.h"
#include "shell/first_use.h"
#include "shell/form_popups.h"
#include "shell/key_help.h"
#include "shell/unsaved_month.h"
#include "store/dates.h"
#include "store/monthly_files.h"
#include "store/rollover.h"

namespace norbix {

namespace {

constexpr const char* kMasterFile = store::kMasterFileName;
constexpr int kMaxActiveMonths = records::kActiveMonths;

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

// The records layer's load callback on the pop-up file access of the
// selection's drive.  A step the user gave up counts as failed; so does a
// file that could not be read whole (load_data_image), which also sets
// `not_loaded`: the user has been told, and nothing may be saved over it.
records::LoadFile loader(const Selection& s, bool& not_loaded) {
  return [&s, &not_loaded](const std::string& name, std::span<std::uint8_t> bytes) {
    switch (load_data_image(s.program, name, bytes, s.drive, s.message)) {
      case ImageAnswer::kLoaded:
        return true;
      case ImageAnswer::kNotLoaded:
        not_loaded = true;
        return false;
      case ImageAnswer::kGaveUp:
        break;
    }
    return false;
  };
}

// The old contents of a file a roll-over is about to empty, so that an
// abandoned roll-over can put them back.  A file that is not there has
// nothing to keep (the emptying then meets it missing and says so).  One
// that could not be read whole abandons the roll-over (`not_loaded`): its
// month could be neither kept in the history nor put back.
records::LoadFile backup_loader(const Selection& s, bool& not_loaded) {
  return [&s, &not_loaded](const std::string& name, std::span<std::uint8_t> bytes) {
    const std::optional<std::filesystem::path> path = data_file_path(s.program, s.drive, name);
    if (path && s.program.files != nullptr && !exists(*s.program.files, *path)) return true;
    return loader(s, not_loaded)(name, bytes);
  };
}

// Makes a change across files on the selection's drive, telling a change
// the user went on without (`passed_over` set) from one given up.
records::CommitChange committer(const Selection& s, bool& passed_over, std::string& failed) {
  return [&s, &passed_over, &failed](const records::FileChange& change) {
    const records::ChangeAnswer answer =
        commit_change(s.program, s.drive, change, s.message, &failed);
    if (answer == records::ChangeAnswer::kPassed) passed_over = true;
    return answer;
  };
}

// The month held and fty.dat, before another month is loaded or data entry
// is left, as one change: both reach the disk or neither (codes of the
// monthly file and of fty.dat).  False when the user went on past the
// failure: the month stays in memory, marked unsaved.  A giving up ends the
// program with the box.
bool save_held_month(const Selection& s, int monthly_code, int master_code) {
  Program& program = s.program;
  if (program.actfile == kNoFile) return true;
  bool passed_over = false;
  std::string failed;
  switch (records::save_entry_change(program.pty, program.pte, program.actfile, s.saved_date_text,
                                     committer(s, passed_over, failed))) {
    case records::SaveResult::kSaved:
      program.monthly_unsaved = false;
      return true;
    case records::SaveResult::kMonthlyFailed:
    case records::SaveResult::kMasterFailed:
      if (!passed_over) fail_writing(program, failed == kMasterFile ? master_code : monthly_code);
      mark_month_unsaved(program, s.saved_date_text);
      return false;
  }
  return false;
}

// Month `back` (0..3) into the monthly image.  False when its file could
// not be read whole and the user went on: no month is held then (actfile
// 77), so nothing saves the empty image over the file.
bool load_month(const Selection& s, int back) {
  Program& program = s.program;
  // The image is replaced: what it held was saved just before, and half a
  // read must never be saved as the month.
  program.monthly_in_entry = false;
  program.actfile = static_cast<std::int16_t>(back);
  bool not_loaded = false;
  if (records::load_month(program.pty, back, program.pte, loader(s, not_loaded)) ==
      records::LoadResult::kLoaded) {
    return true;
  }
  if (!not_loaded) fail_reading(program);
  program.actfile = kNoFile;
  return false;
}

// The new month lies n (1..3) months after the newest: the oldest months'
// files are reused for the new ones, the summaries shift, and the master
// file is written, all or nothing (records::roll_over_months).  Until it is
// done the images hold the month saved just before and the old master, both
// fit to be saved as they are.  False when the user went on past a failed
// save: the roll-over is abandoned, the user is told, and the month held
// stays loaded.
bool roll_over(const Selection& s, int n) {
  Program& program = s.program;
  bool passed_over = false;
  std::string failed;
  bool not_loaded = false;
  if (program.actfile != kNoFile) {
    const records::SaveResult held =
        records::save_entry_change(program.pty, program.pte, program.actfile, s.saved_date_text,
                                   committer(s, passed_over, failed));
    if (held != records::SaveResult::kSaved) {
      if (passed_over) {
        mark_month_unsaved(program, s.saved_date_text);
        entry_date::explain_roll_over_abandoned(program, s.window, true);
        return false;
      }
      fail_writing(program, failed == kMasterFile ? kRollSaveMaster : kRollSaveMonthly);
    }
    program.monthly_unsaved = false;
  }
  // The emptied files, fty.dat and the months that leave (into history/)
  // are one change: made whole, or not at all.
  const records::RollOutcome outcome = records::roll_over_change(
      program.pty, program.pte, program.sel_month, program.sel_year, n, s.saved_date_text,
      backup_loader(s, not_loaded), committer(s, passed_over, failed));
  if (outcome.result == records::RollResult::kRolled) {
    program.monthly_in_entry = false;
    program.actfile = 0;
    return true;
  }
  // A month that could not be read whole could be neither kept in the
  // history nor put back: the roll-over was abandoned before any change.
  if (not_loaded ||
      (outcome.result == records::RollResult::kEmptyingFailed && passed_over && !outcome.gave_up)) {
    entry_date::explain_roll_over_abandoned(program, s.window, true);
    return false;
  }
  fail_writing(program, failed == kMasterFile ? kRollMaster : kRollZeroed);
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
  // No field check: the calendar's check takes only real dates.
  date.refusal = store::date_refusal;
  form.field_define(std::move(date));
  form.esc = request_leave;
  form.help = key_help(KeyHelpScreen::kEntryDate);
  form.leave_confirm = [&program](Form&) { return confirm_leave_save(program); };
  program.entry_outcome = EntryOutcome::kNotAsked;
  kit.cursor_on();
  const FormEnd end = form.run();
  kit.cursor_off();
  return end == FormEnd::kFinished;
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

  const records::DatePlan plan = records::plan_entry_date(
      program.pty, program.actfile, program.sel_month, program.sel_year, s.active_months);
  // A damaged name list also damages the newest month it would be measured
  // from (a short master file read into a cleared image has neither): no
  // date could be loaded, so stop as a load does, rather than redraw for
  // ever.  A roll-over stops on the names after its warning (box 24).
  if (plan.choice != records::DateChoice::kRollOver &&
      !store::monthly_file_names_valid(program.pty)) {
    fail_reading(program);
  }
  switch (plan.choice) {
    case records::DateChoice::kBeforeOldest:
      entry_date::explain_predating(program, s.window);
      return Outcome::kRedraw;
    case records::DateChoice::kSameMonth:
      return Outcome::kEnterData;
    case records::DateChoice::kLoadMonth:
      // A month only in memory is not given up for another.
      if (!save_held_month(s, kSwitchMonthly, kSwitchMaster)) {
        entry_date::explain_month_unsaved(program, s.window, held_month_name(program));
        // The date screen offers the held month's date again.
        program.sldatef = s.saved_date_text;
        store::scan_date(program.sldatef, program.sel_month, program.sel_day, program.sel_year);
        return Outcome::kRedraw;
      }
      return load_month(s, plan.month) ? Outcome::kEnterData : Outcome::kRedraw;
    case records::DateChoice::kTooFarAhead:
      return Outcome::kRedraw;
    case records::DateChoice::kRollOver: {
      // While UPDATE FILES is asked, the date of the data held is the one
      // an emergency save writes: the new date comes only with the change.
      const std::string chosen = program.sldatef;
      program.sldatef = s.saved_date_text;
      const bool confirmed = entry_date::confirm_roll_over(program, s.window);
      program.sldatef = chosen;
      if (!confirmed) return Outcome::kRedraw;
      return roll_over(s, plan.months) ? Outcome::kEnterData : Outcome::kRedraw;
    }
  }
  return Outcome::kRedraw;
}

}  // namespace

EntryDateChoice select_entry_date(Program& program, int active_months, int drive,
                                  const std::string& message) {
  // Without data files no date can be chosen: say how to make them.
  if (tell_if_no_data_files(program)) return EntryDateChoice::kLeft;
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

  const EntryDateChoice result =
      outcome == Outcome::kLeave ? EntryDateChoice::kLeft : EntryDateChoice::kEnterData;
  if (outcome == Outcome::kLeave) {
    if (program.actfile != kNoFile) {
      entry_date::show_saving(program, window);
      if (!save_held_month(s, kLeaveMonthly, kLeaveMaster)) {
        entry_date::explain_month_unsaved(program, window, held_month_name(program));
      }
    }
  }
  kit.window_clear(window);
  kit.window_close(window, before);
  // From here an entry form changes the month until it calls again.
  program.monthly_in_entry = result == EntryDateChoice::kEnterData;
  return result;
}

}  // namespace norbix
