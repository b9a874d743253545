// Everything that is program-wide lives in one Program object: the two data
// images, the file and date state, the entry switches, and references to the
// kit.  Screens are free functions taking Program&; a test builds its own
// Program on a headless terminal and a temporary data directory.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "kit/kit.h"
#include "graphics/video.h"
#include "records/chart_slots.h"
#include "records/directory_lock.h"
#include "records/record_marks.h"
#include "store/images.h"

namespace norbix {

class FileSystem;  // records/file_system.h: the seam every data-file call goes through

// The answer to the data-entry date form's "Press ENTER to Exit and Save"
// box (confirm_leave_save).
enum class EntryOutcome {
  kStay,          // Esc: back to entering data
  kLeaveAndSave,  // Enter: leave the form, saving
  kNotAsked,      // the box has not been shown since the form opened
};

// Ends the program from deep inside (after a fatal error box, or after
// CREATE DATA FILES).  Caught only in main, which restores the terminal and
// returns the status.
struct ProgramEnd {
  int status = 0;
};

constexpr std::int16_t kNoFile = 77;        // actfile: no monthly file loaded
constexpr std::int16_t kProgramDrive = 77;  // data_drive: the program's own directory

struct Program {
  explicit Program(Kit& k) : kit(k) {}

  Kit& kit;

  // The data images: master (fty.dat) and one monthly file (f1.dat..f4.dat).
  store::MasterImage pty;
  store::MonthlyImage pte;

  std::int16_t actfile = kNoFile;           // 0..3: which monthly file pte holds
  std::int16_t data_drive = kProgramDrive;  // 77 program_dir, 1..4 drives A:..D:
  // Directory of the program's data when data_drive is 77 (the directory
  // of the executable, or the one the environment names).
  std::filesystem::path program_dir;
  // Directories standing for drives A: .. D:; an empty path is a drive
  // that is not ready.
  std::array<std::filesystem::path, 4> drive_dirs;
  // Directory of the running executable.  The master exercise lists that
  // come with the program are found here when the data place lacks them.
  std::filesystem::path executable_dir;
  FileSystem* files = nullptr;  // never null once the program runs
  // The lock of the data directory in use (taken when a drive is chosen),
  // so that a second copy of the program cannot write there as well.
  records::DirectoryLock data_lock;
  // One line for the screen after the drive choice when others may read or
  // change the data directory ("" when it is private).
  std::string exposed_notice;

  std::int16_t master_dirty = 0;
  // What a save forced by a closed terminal (shell/emergency_save.h) may
  // write.  monthly_in_entry: an entry form works on the monthly image, so
  // it may hold accepted values that are not in its file yet (set while
  // select_entry_date has handed a month over).  master_unsettled: the
  // master image is being rebuilt (a roll-over under way, CREATE DATA
  // FILES) and must not be written as it stands.
  bool monthly_in_entry = false;
  bool master_unsettled = false;
  // The monthly image holds accepted values that are not in its file: the
  // user went on past its failed save ("2. CONTINUE" or Esc).  While set,
  // fty.dat is not written (its figures count those days), and the month
  // is saved again, with its pop-ups, before anything writes fty.dat or
  // lets go of the month (shell/unsaved_month.h).
  bool monthly_unsaved = false;
  // A drive's "not ready" box has been answered (critical_error_handler):
  // the failing step is tried once more without its own pop-up.
  bool crit_error_flag = false;
  // F4 has turned the notices of new records off.
  bool hilo_notice_off = false;
  // The record the next value is taken as without a notice (Alt+F, Alt+L,
  // Alt+H); kNone asks as the notices say.
  records::RecordOverride record_override = records::RecordOverride::kNone;
  // What the entry error pop-up says; none when the field check has told
  // the user already (a record notice answered NO), and then no pop-up.
  std::optional<std::string> entry_message = "To large a no. entered!";
  // How the data-entry date form's leave confirmation was answered.
  EntryOutcome entry_outcome = EntryOutcome::kNotAsked;
  std::int16_t exit_code = 0;
  // The main menu's bar (0-based) used last; the menu opens on it, also
  // after CHANGE DISK DRIVE has gone through the drive selection.
  int main_menu_bar = 0;
  // Lines for standard error that would garble the full-screen display
  // (the console form of the error box, a failed rewind).  main writes them
  // to stderr once the terminal is restored.
  std::string deferred_stderr;

  // Today's date as the user confirmed it, and the data-entry date.
  std::string today_text;  // "mm/dd/yy"
  std::int16_t today_month = 0, today_day = 0, today_year = 0;
  std::string sldatef;
  std::int16_t sel_month = 0, sel_day = 0, sel_year = 0;

  // The display the charts are drawn on (null: no charts possible).
  Display* display = nullptr;
  // The chart display mode chosen on the last visit to the analysis, and the
  // chart switches that last for the whole run: the colour scheme and the
  // pattern setting cycled with F5 and F6, and the five colour schemes of
  // eleven colour numbers (scheme 0 can be edited for the run).
  std::int16_t chart_mode = 0;
  int colour_scheme = 0;
  int pattern_mode = 0;
  std::array<std::array<int, 11>, 5> colour_schemes = records::default_colour_schemes;

  // The system date as (month, day, four-digit year); tests replace it.
  std::function<void(int& month, int& day, int& year)> system_date;
};

}  // namespace norbix
