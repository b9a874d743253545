#include "shell/create_data_files.h"

#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "kit/form.h"
#include "records/file_change.h"
#include "records/import_ledger.h"
#include "records/month_history.h"
#include "records/transaction.h"
#include "shell/data_location.h"
#include "shell/error_box.h"
#include "shell/file_access.h"
#include "shell/first_use.h"
#include "shell/key_help.h"
#include "store/create.h"
#include "store/data_file_names.h"
#include "store/dates.h"

namespace norbix {

namespace {

constexpr int kBoxColour = 8;
constexpr int kRed = 5;
constexpr int kHeading = 16;
constexpr int kText = 3;

// Reads keys until Ctrl-F10 (true) or Esc (false); other keys are ignored.
bool ctrl_f10_or_esc(Kit& kit) {
  for (;;) {
    const Key key = kit.key_get();
    if (key == keys::kCtrlF10) return true;
    if (key == keys::kEsc) return false;
  }
}

bool warn(Kit& kit, WindowId w) {
  const std::string blank(63, ' ');
  kit.print_lines(w, 5, 7, kBoxColour,
                  {
                      blank.c_str(),
                      " This installation procedure is used to create data files for  ",
                      " storing the user's data(records). Normally(unless there is a  ",
                      " problem), once these data files are created there will be no  ",
                      " need to execute this section again. BE AWARE, while creating  ",
                      " new data files this routine will delete(erase) any existing   ",
                      " Norbix data files on the active drive:(and pathname if used)! ",
                      blank.c_str(),
                      "  Use the -ESC- key to exit, and save all existing data files! ",
                      "                             -or-                              ",
                      "             To proceed on creating new data files.            ",
                      "    Hold the -Ctrl- key down while depressing the -F10- key!   ",
                      blank.c_str(),
                  });
  kit.window_show(w, 1);
  return ctrl_f10_or_esc(kit);
}

// The name and date form; F10 and Esc both end it (Esc with the values the
// fields opened with).
store::NewUser ask_user(Program& program, WindowId w) {
  Kit& kit = program.kit;
  kit.window_clear(w);
  kit.window_show(w, 0);
  kit.print_at_attr(w, 4, 6, kHeading,
                    "                       **** IMPORTANT ****                        ");
  kit.print_lines(w, 5, 6, kHeading,
                  {
                      " This program uses the date in storing and tracking information.  ",
                      " It is very important that the date be correct. The start date    ",
                      " displayed below was provided by this computer. If the date       ",
                      " shown is in error, you should enter the correct date. When       ",
                      " entering dates fill all positions,e.g,03/05/91.                  ",
                  });
  kit.print_lines(w, 10, 6, kText,
                  {
                      "                                                                  ",
                      "    Please enter your name and the correct dates (if necessary).  ",
                      "              After each entry press the -ENTER- KEY.             ",
                      "                    Press -F10- when complete.                    ",
                  });
  kit.window_show(w, 1);

  // The master image has just been zeroed, so every field but the start
  // date opens empty.
  store::NewUser user;
  Form form(kit, w);
  auto field = [&form](int row, int prompt_col, const char* prompt, int value_col, int width,
                       const char* mask, FieldBinding binding, FieldKind kind) {
    FieldDef def;
    def.row = row;
    def.prompt_col = prompt_col;
    def.prompt = prompt;
    def.value_col = value_col;
    def.width = width;
    def.mask = mask;
    def.binding = std::move(binding);
    def.kind = kind;
    def.options = kFieldShowBuffer;
    if (kind == FieldKind::kDate) def.refusal = store::date_refusal;
    form.field_define(std::move(def));
  };
  field(16, 6, "First:", 14, 12, "!!!!!!!!!!!!", bind_string(user.first_name), FieldKind::kText);
  field(16, 33, "MI:", 38, 1, "!", bind_string(user.middle_initial), FieldKind::kText);
  field(16, 43, "Last:", 50, 12, "!!!!!!!!!!!!", bind_string(user.last_name), FieldKind::kText);
  // Without a field check, the date fields take only calendar dates.
  field(18, 6, "Date-of-Birth:", 21, 8, "99/99/99", bind_string(user.birth_date_text),
        FieldKind::kDate);
  field(18, 45, "Start Date:", 57, 8, "99/99/99", bind_string(program.today_text),
        FieldKind::kDate);
  form.help = key_help(KeyHelpScreen::kCreateDataFiles);
  kit.cursor_on();
  form.run();
  kit.cursor_off();
  user.start_date_text = program.today_text;
  return user;
}

// The old log's files that CREATE DATA FILES moves aside: the five data
// files, history/ and the ledger of imports (it tells which activities
// the old log holds: kept, it would pass them over in the new one), those
// that are there.  An empty data file holds no log (OPEN NEW FILE makes
// fty.dat so before the first creation): the new file simply replaces it.
std::vector<std::string> old_log(Program& program) {
  std::vector<std::string> names;
  const std::optional<std::filesystem::path> dir = drive_directory(program, program.data_drive);
  if (!dir || dir->empty() || program.files == nullptr) return names;
  for (const char* name :
       {store::kMasterFileName, store::kMonthlyFileNames[0], store::kMonthlyFileNames[1],
        store::kMonthlyFileNames[2], store::kMonthlyFileNames[3], records::kHistoryDirName,
        records::kImportLedgerFileName}) {
    FileStatus status;
    if (program.files->stat(*dir / name, status) != 0) continue;
    if (status.is_regular && status.size == 0) continue;
    names.push_back(name);
  }
  return names;
}

std::string previous_folder() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) local = std::tm{};
  return records::previous_folder_name(local);
}

bool confirm_final(Kit& kit, WindowId w, const std::vector<std::string>& moved,
                   const std::string& folder) {
  kit.window_clear(w);
  if (!moved.empty()) {
    // The old log is kept apart, and the user knows where before the step.
    const std::string where = "previous/" + folder + "/";
    kit.print_at_attr(w, 16, 7, kText,
                      " The log already here (fty.dat, f1.dat .. f4.dat, history/) is");
    kit.printf_at_attr(w, 17, 7, kText, " moved into %s in the data directory;", where.c_str());
    kit.print_at_attr(w, 18, 7, kText,
                      " the exercise lists typed before are cleared with it, and the");
    kit.print_at_attr(w, 19, 7, kText,
                      " new log starts with no history.  Nothing of it is erased.");
  } else {
    kit.print_at_attr(w, 16, 7, kText,
                      " The exercise lists typed before are cleared: the new files");
    kit.print_at_attr(w, 17, 7, kText, " start with none.");
  }
  const std::string blank(63, ' ');
  kit.print_lines(w, 9, 7, kBoxColour,
                  {
                      blank.c_str(),
                      "       To take the final step in creating new data files.      ",
                      "    Hold the -Ctrl- key down while depressing the -F10- key!   ",
                      "                             -or-                              ",
                      "  Use the -ESC- key to exit, and save all existing data files! ",
                      blank.c_str(),
                  });
  kit.window_show(w, 1);
  return ctrl_f10_or_esc(kit);
}

void write_files(Program& program, WindowId w, const std::vector<std::string>& moved,
                 const std::string& folder) {
  Kit& kit = program.kit;
  kit.window_clear(w);
  kit.print_lines(w, 9, 14, kRed,
                  {
                      "       **********************************        ",
                      "       *        CREATING FILES!         *        ",
                      "       *                                *        ",
                      "       *  DO NOT REMOVE Diskette while  *        ",
                      "       *    this message is in view!    *        ",
                      "       *                                *        ",
                      "       **********************************        ",
                  });
  // The box must be in view while the disk works.
  kit.flush();

  // One change: the old log moves into previous/ and the new files take
  // its place together, so a kill leaves the old log or the new one whole.
  program.pte = store::MonthlyImage{};
  records::FileChange change;
  change.to_previous = moved;
  change.previous_folder = folder;
  change.data_files.push_back(
      {store::kMasterFileName, {program.pty.bytes.begin(), program.pty.bytes.end()}, true});
  for (const char* name : store::kMonthlyFileNames) {
    change.data_files.push_back({name, {program.pte.bytes.begin(), program.pte.bytes.end()}, true});
  }
  if (commit_change(program, program.data_drive, change, "Problem is with the Master Data File.") !=
      records::ChangeAnswer::kMade) {
    tell_files_not_created(program);
    return;
  }
  tell_program_ends_for_new_files(program);
}

}  // namespace

void create_data_files(Program& program) {
  Kit& kit = program.kit;
  kit.form_settings().finish_keys[0] = keys::kF10;
  kit.form_settings().finish_keys[1] = keys::kF10;
  const WindowId before = kit.window_select(-1);
  const WindowId w = kit.window_open(23, 78, 1, 0);
  if (w < 0) {
    fail_window(program, 130, w);
  }
  kit.window_move(w, 1, 1);
  kit.window_set_border(w, 13, kDoubleBox);

  if (warn(kit, w)) {
    // From here the master image is the new user's: only the confirmed
    // creation below may write it over the files on the disk (the program
    // ends after this screen, so the mark is never taken back).
    program.master_unsettled = true;
    program.pty = store::MasterImage{};
    const store::NewUser user = ask_user(program, w);
    store::scan_date(program.today_text, program.today_month, program.today_day,
                     program.today_year);
    // The form takes only calendar dates, so the start date always makes
    // a master image; should it not, nothing is written.
    if (std::optional<store::MasterImage> fresh = store::create_master_image(user)) {
      program.pty = *fresh;
      const std::vector<std::string> moved = old_log(program);
      const std::string folder = previous_folder();
      if (confirm_final(kit, w, moved, folder)) write_files(program, w, moved, folder);
    }
  }
  kit.window_clear(w);
  kit.window_close(w, before);
}

}  // namespace norbix
