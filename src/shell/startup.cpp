#include "shell/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "kit/form.h"
#include "kit/menu.h"
#include "records/data_directory.h"
#include "records/directory_lock.h"
#include "records/month_history.h"
#include "records/transaction.h"
#include "records/file_system.h"
#include "shell/data_location.h"
#include "shell/file_access.h"
#include "shell/key_help.h"
#include "shell/main_menu.h"
#include "store/dates.h"
#include "store/images.h"
#include "text/cp437.h"

namespace norbix {

namespace {

constexpr int kRed = 5;       // black on red since start-up
constexpr int kText = 3;      // the screens' running text
constexpr int kHeading = 16;  // headings and the important lines
constexpr int kPath = 9;
// The room for the place on the " Current Drive\Path: " line.
constexpr int kDriveLineWidth = 49;

// The screens replace the whole content of the main window; hiding it while
// it is rewritten keeps a half-drawn screen from being shown.
void begin_screen(Kit& kit, WindowId main) {
  kit.window_show(main, 0);
  kit.window_clear(main);
}

void end_screen(Kit& kit, WindowId main) {
  kit.window_show(main, 1);
}

// The two explanation windows of check_today_date, on the window it opened.
void explain_predating(Kit& kit, WindowId box, std::string_view date_text,
                       const std::string& month_name, int year) {
  const std::string date(date_text);
  kit.printf_at(box, 1, 2, "The Date you entered %s Predates your most recent", date.c_str());
  kit.printf_at(box, 2, 2, "monthly file,i.e., %s %d.", month_name.c_str(), year);
  kit.print_at(box, 3, 2, "This is a result of either A or B below.");
  kit.print_at(box, 5, 4, "A. You entered an invalid date.");
  kit.print_at(box, 7, 7, "SOLUTION: Go back and correct the date.");
  kit.print_at(box, 9, 4, "B. At some time in the past by accident or on purpose,");
  kit.print_at(box, 10, 7, "a later month was selected for data entry.  This caused");
  kit.print_at(box, 11, 7, "your files to be updated to correspond with the month");
  kit.print_at(box, 12, 7, "selected at that time,i.e., Rolled Over.");
  kit.print_at(box, 14, 7, "SOLUTION: Go back and entered a date that corresponds");
  kit.printf_at(box, 15, 7, "with the latest monthly file, %s %d., or later.", month_name.c_str(),
                year);
  kit.print_at(box, 18, 11, "Press any key to Return and Enter a new date.");
}

void ask_later_date(Kit& kit, WindowId box, std::string_view date_text,
                    const std::string& month_name, int year) {
  const std::string date(date_text);
  kit.print_at(box, 4, 20, "PLEASE VERIFY THE DATE!");
  kit.printf_at(box, 6, 5, "The Date you entered %s, is later in time than", date.c_str());
  kit.printf_at(box, 7, 5, "your most recent monthly file,i.e., %s %d.", month_name.c_str(), year);
  kit.print_at(box, 9, 5, "This may be correct, since it happens once each month.");
  kit.print_at(box, 11, 11, "Press ENTER, if the date is good.");
  kit.print_at(box, 12, 25, "-OR-");
  kit.print_at(box, 13, 11, "Press ESC, to go back and correct the date.");
}

// Another program holds the directory's lock: says so, with its process id
// and the directory, until the user answers.
void show_in_use(Program& program, const std::filesystem::path& dir, long holder) {
  PopupOptions o;
  o.row = 15;
  o.col = 7;
  o.colour = 3;
  o.highlight = 11;
  o.title = holder > 0 ? "This data drive is in use by process " + std::to_string(holder) + "."
                       : std::string("This data drive is in use by another program.");
  o.message = cp437::fit_end(dir.string(), kPopupLineWidth);
  o.items = {{"1. GO BACK", "Choose another drive, or end the other copy of Norbix."}};
  popup_menu_run(program.kit, o);
}

// The recovery's sentence in a pop-up, wrapped over its three lines.  True
// when the directory may be used.
bool tell_recovery(Program& program, const records::Recovery& recovery) {
  std::vector<std::string> lines(3);
  std::size_t line = 0;
  std::string word;
  std::istringstream words(recovery.sentence);
  while (words >> word) {
    std::string& at = lines[line];
    if (!at.empty() && cp437::width(at) + 1 + cp437::width(word) > kPopupLineWidth &&
        line + 1 < lines.size()) {
      ++line;
    }
    if (!lines[line].empty()) lines[line] += ' ';
    lines[line] += word;
  }
  const bool usable = recovery.outcome != records::RecoveryOutcome::kFailed;
  PopupOptions o;
  o.row = 12;
  o.col = 1;
  o.colour = 3;
  o.highlight = 11;
  o.title = lines[0];
  o.message = lines[1];
  o.note = lines[2];
  if (usable) {
    o.items = {{"1. CONTINUE", "Go on with the files as they are now."}};
  } else {
    o.items = {{"1. GO BACK", "Choose another drive, or mend this one first."}};
  }
  popup_menu_run(program.kit, o);
  return usable;
}

// No lock can be had on the directory: says why (the system's reason) and
// where, until the user answers.
void show_not_lockable(Program& program, const std::filesystem::path& dir, int error) {
  PopupOptions o;
  o.row = 15;
  o.col = 7;
  o.colour = 3;
  o.highlight = 11;
  o.title = "This data drive cannot be locked: " + std::string(std::strerror(error)) + ".";
  o.message = cp437::fit_end(dir.string(), kPopupLineWidth);
  o.items = {{"1. GO BACK", "Nothing is written there unlocked; choose another drive."}};
  popup_menu_run(program.kit, o);
}

// True when the directory of data_drive is locked for this program: it is
// never written without the lock.  False when another program holds it or
// no lock can be had there; the user has been told (who holds it, or the
// reason and the path) and chooses a drive again.  A drive that is not
// ready yet (its directory unnamed or missing) is left to the file steps'
// not-ready box unless `now` is set: the choice locks it once its master
// file is read.  Leftover temporary files of an earlier crash are removed
// once the lock is ours.
bool lock_data_drive(Program& program, bool now) {
  const std::optional<std::filesystem::path> dir = drive_directory(program, program.data_drive);
  if (!dir || dir->empty() || program.files == nullptr ||
      (!now && !exists(*program.files, *dir))) {
    program.data_lock.release();
    if (!now) return true;
    show_not_lockable(program, dir ? *dir : std::filesystem::path("?"), ENOENT);
    return false;
  }
  const records::LockResult lock = program.data_lock.take(*dir);
  if (lock.outcome == records::LockOutcome::kInUse) {
    show_in_use(program, *dir, lock.holder);
    return false;
  }
  if (lock.outcome != records::LockOutcome::kHeld) {
    show_not_lockable(program, *dir, lock.error);
    return false;
  }
  // A change cut short is finished or undone before any file is read,
  // and before the clean-up takes the temporaries it may still need.
  const records::Recovery recovery = records::recover_transaction(*program.files, *dir);
  if (recovery.outcome != records::RecoveryOutcome::kNothing && !tell_recovery(program, recovery)) {
    program.data_lock.release();
    return false;
  }
  records::DataDirectory(*program.files, *dir).remove_stale_temporaries();
  records::remove_stale_history_temporaries(*program.files, *dir);
  return true;
}

// A data directory that others may read or change: one line saying so on
// the screen that follows the drive choice.
void note_exposed_directory(Program& program) {
  program.exposed_notice.clear();
  const std::optional<std::filesystem::path> dir = drive_directory(program, program.data_drive);
  if (!dir || program.files == nullptr) return;
  const std::optional<unsigned> mode = records::exposed_directory_mode(*program.files, *dir);
  if (!mode) return;
  char text[96];
  std::snprintf(text, sizeof text,
                "Other users can read the data directory (mode %03o): chmod 700 it.", *mode);
  program.exposed_notice = text;
}

}  // namespace

void show_welcome(Program& program, WindowId main) {
  Kit& kit = program.kit;
  begin_screen(kit, main);
  for (int row = 8; row <= 14; ++row) {
    kit.print_at_attr(main, row, 17, kRed, std::string(42, ' '));
  }
  kit.print_at_attr(main, 9, 18, kText, "              Welcome to                ");
  kit.print_at_attr(main, 10, 18, kHeading, "   Personal \"Norbix\" for Total Fitness  ");
  kit.print_at_attr(main, 11, 18, kText, "          ");
  kit.print_at_attr(main, 12, 18, kText, "   A keyboard log of your workouts and  ");
  kit.print_at_attr(main, 13, 18, kText, "   body measurements, month by month.   ");
  kit.print_at_attr(main, 22, 24, kText, " Press any key to continue. ");
  end_screen(kit, main);
  kit.key_get();
}

bool show_basic_thoughts(Program& program, WindowId main) {
  Kit& kit = program.kit;
  begin_screen(kit, main);
  kit.print_at_attr(main, 3, 5, kHeading,
                    "                  **** A Few Basic Thoughts ****                   ");
  const struct {
    int row;
    const char* text;
  } lines[] = {
      {5, " 1. At times you will be offered menus to select from. Use the     "},
      {6, "    ←(left), →(right), ↑(up), and ↓(down) arrow keys               "},
      {7, "    to move between selections.                                    "},
      {9, " 2. At times you will be ask to enter numbers and to a lesser      "},
      {10, "    degree letters. No.s and letters are entered the same as on    "},
      {11, "    other keyboards.                                               "},
      {13, " 3. Use the Enter (carriage return) key to make selections.        "},
      {15, " 4. REMEMBER, in case you feel lost there are (3) important keys.  "},
      {16, "    -ESC- (usually in the upper left corner) will let you work     "},
      {17, "    back thru the steps that got you where you are. -ENTER- and    "},
      {18, "    F10 will move you forward or out of most screens.              "},
  };
  for (const auto& line : lines) kit.print_at_attr(main, line.row, 5, kText, line.text);
  kit.print_at_attr(main, 22, 12, kText, "Press -ESC- to Go Back, or any other key to continue.");
  end_screen(kit, main);
  return kit.key_get() != keys::kEsc;
}

int choose_data_drive(Kit& kit) {
  PopupOptions o;
  // Its 11 rows end above the frame's bottom edge.
  o.row = 13;
  o.col = 7;
  o.colour = 3;
  o.highlight = 11;
  o.title = "Data Drive Selection";
  o.message = "Select the disk drive for storing data.";
  o.items = {
      {"1. Current Drive\\Path", "Same as the current Systems Drive\\Path."},
      {"A.            ", "Drive A, usually a removeable disk."},
      {"B.            ", "Drive B, usually a removeable disk."},
      {"C.            ", "Drive C, usually a fixed or hard disk."},
      {"D.            ", "Drive D, Usually a fixed or hard disk."},
  };
  return popup_menu_run(kit, o);
}

DriveChoice select_data_drive(Program& program, WindowId main) {
  Kit& kit = program.kit;
  for (;;) {
    begin_screen(kit, main);
    kit.print_at_attr(main, 0, 5, kHeading,
                      "                 **** DISK DRIVE SELECTION. ****                   ");
    // Ten lines, not the eleven of old, so that the drive pop-up fits
    // under the place shown and above the frame's bottom edge.
    kit.print_lines(main, 1, 3, kText,
                    {
                        "It is important for the program to know on which disk (or diskette)   ",
                        "drive, the main program (Norbix not DOS) will be located, and on which",
                        "disk(or diskette) you would like your data to be stored. Normally,    ",
                        "Norbix will be located on the disk which it was originally installed. ",
                        "This should not concern you on a regular basis. The data disk may be  ",
                        "treated the same way, but an opportunity is provided to change the    ",
                        "data disk drive each session. You will see that the first option      ",
                        "offered is to use the Current Drive,i.e., the drive on which Norbix is",
                        "installed and from which it operates.  However, one 360k diskette will",
                        "not hold both Norbix and data.                                        ",
                    });
    // The place shown is the directory the data of "1. Current Drive\Path"
    // really goes to, ended by its separator so it reads as a place.
    std::string dir = program.program_dir.string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    // Long places keep their end, inside the 78 columns of the window.
    kit.printf_at_attr(main, 11, 7, kPath, " Current Drive\\Path: %s ",
                       cp437::fit_end(dir, kDriveLineWidth).c_str());
    // Beside the pop-up, which would cover it on the bottom row.
    kit.print_at_attr(main, 16, 52, kText, "Use ↑↓ to highlight");
    kit.print_at_attr(main, 17, 52, kText, "your choice, then");
    kit.print_at_attr(main, 18, 52, kText, "press -ENTER-.");
    end_screen(kit, main);

    const WindowId before = kit.window_select(main);
    const int choice = choose_data_drive(kit);
    kit.window_select(before);
    // A pop-up the kit could not open is taken as Esc: the previous screen
    // waits for a key, so the user is not caught in a loop.
    if (choice <= 0 || choice > 5) return DriveChoice::kBack;
    program.data_drive = choice == 1 ? kProgramDrive : static_cast<std::int16_t>(choice - 1);
    if (!lock_data_drive(program, false)) continue;

    // Read into a cleared image: nothing of the drive used before may stay
    // behind a short file, or be carried onto this drive by a new one.
    // A master file that could not be read whole is not loaded: saved
    // later, its image would replace what the read missed.
    if (load_data_image(program, store::kMasterFileName, program.pty.bytes, program.data_drive,
                        "Problem is with the Master Data File.") != ImageAnswer::kLoaded) {
      program.pty = store::MasterImage{};
      continue;
    }
    // A drive that was not ready when it was chosen may be now.
    if (!program.data_lock.held() && !lock_data_drive(program, true)) continue;
    note_exposed_directory(program);
    store::master_fields(program.pty).set_preload_flag(0);
    return DriveChoice::kLoaded;
  }
}

void read_system_date(Program& program) {
  int month = 1, day = 1, year = 2000;
  if (program.system_date) {
    program.system_date(month, day, year);
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
      month = local.tm_mon + 1;
      day = local.tm_mday;
      year = local.tm_year + 1900;
    }
  }
  // Two digits, as the files keep years: year - 1900 would give 126 in 2026
  // and overflow the "99/99/99" field.
  year %= 100;
  if (year < 0) year += 100;
  program.today_month = static_cast<std::int16_t>(month);
  program.today_day = static_cast<std::int16_t>(day);
  program.today_year = static_cast<std::int16_t>(year);
  program.today_text = store::format_date(month, day, year);
}

void confirm_today_date(Program& program, WindowId main) {
  Kit& kit = program.kit;
  begin_screen(kit, main);
  kit.print_lines(main, 7, 6, kHeading,
                  {
                      " This program uses the Today's Date in storing and tracking       ",
                      " information. It is very important that the date be correct.      ",
                      " The Today's Date displayed below was provided by this computer.  ",
                      " If the date shown is in error, you should enter the correct date.",
                      " When entering dates fill all positions, e.g., 03-05-90.          ",
                  });
  kit.print_at_attr(main, 5, 6, kHeading,
                    "                       **** IMPORTANT ****                        ");
  kit.print_lines(main, 12, 6, kText,
                  {
                      "           Press the -ENTER-  key if the date is correct.         ",
                      "                              - or -                              ",
                      "          Enter the correct date and press the -ENTER- KEY.       ",
                  });
  if (!program.exposed_notice.empty()) {
    kit.print_at_attr(main, 19, 6, kText, cp437::fit_end(program.exposed_notice, 66));
  }
  show_active_months(program, main, 21, 23);
  end_screen(kit, main);

  Form form(kit, main);
  FieldDef date;
  date.row = 16;
  date.prompt_col = 27;
  date.prompt = "TODAY'S DATE:";
  date.value_col = 41;
  date.mask = "99/99/99";
  date.binding = bind_string(program.today_text);
  date.kind = FieldKind::kDate;
  date.options = kFieldShowBuffer;
  form.field_define(std::move(date));
  form.field_check = [&program](Form& f) {
    if (refuse_with_notice(f, store::date_refusal(program.today_text))) return 0;
    return check_today_date(program, program.today_text) ? 1 : 0;
  };
  form.help = key_help(KeyHelpScreen::kTodaysDate);
  // A refused date is explained on a blank row under the field, not over
  // the active months on the last rows.
  form.notice_row = 18;
  kit.cursor_on();
  form.run();
  kit.cursor_off();

  program.sldatef = program.today_text;
  store::scan_date(program.today_text, program.today_month, program.today_day, program.today_year);
  store::scan_date(program.sldatef, program.sel_month, program.sel_day, program.sel_year);
}

bool check_today_date(Program& program, std::string_view date_text) {
  // A month or day outside the calendar has no place in the month tables
  // and day records.
  if (!store::is_valid_date_text(date_text)) return false;
  Kit& kit = program.kit;
  const store::ScannedDate date = store::scan_date(date_text);
  const store::ConstMonthSummary newest = store::month_summary(std::as_const(program.pty), 0);
  const int newest_month = newest.month();
  const int newest_year = newest.year();
  const std::string newest_name = newest.month_name();
  const bool earlier =
      date.year < newest_year || (date.year == newest_year && date.month < newest_month);
  const bool later = date.year > newest_year || date.month > newest_month;
  if (!earlier && !later) return true;

  const WindowId before = kit.window_select(-1);
  const WindowId box = kit.window_open(20, 65, 8, 0);
  // Without the window the user cannot be asked: a predating date is still
  // refused, a later one taken.
  if (box < 0) return !earlier;
  kit.window_move(box, 3, 7);
  kit.window_set_border(box, 16, kDoubleBox);
  bool accepted = false;
  if (earlier) {
    explain_predating(kit, box, date_text, newest_name, newest_year);
    kit.window_show(box, 1);
    kit.key_get();
  } else {
    ask_later_date(kit, box, date_text, newest_name, newest_year);
    kit.window_show(box, 1);
    Key key = keys::kNone;
    while (key != keys::kEnter && key != keys::kEsc) key = kit.key_get();
    accepted = key == keys::kEnter;
  }
  kit.window_clear(box);
  kit.window_close(box, before);
  return accepted;
}

}  // namespace norbix
