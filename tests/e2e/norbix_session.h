// What the end-to-end tests of the real norbix have in common: a data
// directory of its own for each test, the data files a test starts from,
// and the ways through the opening screens, the main menu, the exercise
// lists and the entry dates.
//
// The steps that drive a session check each screen on the way with gtest
// assertions.  Call them inside ASSERT_NO_FATAL_FAILURE, so that a step
// that does not get where it should ends the test there.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "store/create.h"
#include "store/images.h"
#include "vterm_session.h"

// Waits for `text` anywhere on the screen; on a timeout the test fails,
// showing the screen as it was.
#define WAIT_FOR(session, text)                                                   \
  ASSERT_TRUE((session).wait_for_text(text)) << "waiting for: " << (text) << "\n" \
                                             << (session).screen_text()

namespace norbix::e2e {

// A data directory of a test's own: norbix-<tag>-XXXXXX in the system's
// temporary directory, removed with everything in it when the object goes.
using DataDir = testing::TempDir;

// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);

// `image` filled from the file.  False, and the image left as it was, when
// the file does not hold exactly the image's size.
template <class Image>
bool load_image(const std::filesystem::path& path, Image& image) {
  const std::vector<std::uint8_t> bytes = read_file_bytes(path);
  if (bytes.size() != image.bytes.size()) return false;
  std::copy(bytes.begin(), bytes.end(), image.bytes.begin());
  return true;
}

// fty.dat holding `master` and f1.dat .. f4.dat of zeros in `dir`.  False
// when a file could not be written.
bool write_data_files(const std::filesystem::path& dir, const store::MasterImage& master);

// The data files as CREATE DATA FILES leaves them for `user`
// (create_master_image): with a start date of 03/05/91 the active months
// are DEC 90 .. MAR 91, MAR 91 in f1.dat, and every list is empty.  False
// when the start date does not read or a file could not be written.
bool create_data_files(const std::filesystem::path& dir, const store::NewUser& user);

// The norbix of the build directory, started on the data directory `data`
// (NORBIX_DATA_DIR) with `env` set as well.
VtermSession start_norbix(const std::filesystem::path& data,
                          const std::vector<std::pair<std::string, std::string>>& env = {});

// Welcome, A Few Basic Thoughts, and Enter on the current drive in the
// Data Drive Selection pop-up.  Each screen is waited for up to `wait_ms`
// (longer for a program that runs slowly, as under valgrind).
void open_to_the_drive_choice(VtermSession& s, int wait_ms = kDefaultWaitMs);

// From the welcome screen to the main menu (on UPDATE RECORDS), with
// `today` typed at TODAY'S DATE: so that the system date is not used.
void to_main_menu(VtermSession& s, const char* today = "030591", int wait_ms = kDefaultWaitMs);

// What a new user types to create the data files from an empty directory.
struct TypedNewUser {
  const char* today;  // typed at TODAY'S DATE: ("" takes the date shown)
  const char* first;
  const char* middle;
  const char* last;
  const char* birth;        // as typed, "mmddyy"
  const char* start;        // typed over the start date ("" keeps today's)
  const char* start_shown;  // the start date as the form then shows it
  const char* first_shown;  // the first name as the form shows it
};

// From the welcome screen on an empty data directory: the missing file's
// pop-up answered 2. OPEN NEW FILE, today's date, EXIT/MISC / 3. CREATE
// DATA FILES, the form filled in and Ctrl-F10 on the final step, and a key
// for the notice that the program ends; it then ends with status 111.
void create_data_files_on_screen(VtermSession& s, const TypedNewUser& user);

// Moves the main menu's bar `bars` bars to the right (to the left when
// negative), waits for `item` in the pull-down menu and chooses it, `downs`
// lines below the first (above it, going round, when negative).
void choose_menu(VtermSession& s, int bars, std::string_view item, int downs = 0);

// From the main menu: EXIT/MISC, `bars` bars to the right of the bar the
// menu is on (to the left when negative), 1. EXIT, confirmed with
// Ctrl-F10; the program ends with status 0.
void exit_from_main_menu(VtermSession& s, int bars);

// From the main menu on UPDATE RECORDS: SETUP / EXERCISE LISTS, at its
// menu.
void open_exercise_lists(VtermSession& s);

// The master lists the exercise lists screen selects from.
enum class MasterList { kAerobic, kBodybuilding };

// At the exercise lists menu: 2. Select from Master on `list`, `numbers`
// typed into the personal numbers one after another (each followed by
// Enter, "" leaves one empty) and F10; back at the exercise lists menu.
void select_from_master(VtermSession& s, MasterList list, const std::vector<const char*>& numbers);

// At the exercise lists menu: -EXIT-, back at the main menu (on SETUP).
void leave_exercise_lists(VtermSession& s);

// At an entry form's date screen: `date` typed over the date shown, NO to
// PRELOAD DATA? when `asks_preload` (the first date of a visit), and the
// form with `heading` on the screen.
void choose_entry_date(VtermSession& s, const char* date, const char* heading, bool asks_preload);

// At an entry form's date screen: `date`, a month after the newest, and
// Enter on the roll-over's UPDATE FILES box.
void confirm_roll_over(VtermSession& s, const char* date);

// At an entry form's date screen: Esc, and Enter on the box that saves the
// data entered; back at the main menu (on UPDATE RECORDS).
void leave_entry_dates(VtermSession& s);

// At an entry form's date screen: leave_entry_dates, then EXIT/MISC (left
// of UPDATE RECORDS) / 1. EXIT as exit_from_main_menu does.
void save_and_exit(VtermSession& s);

// Cells (row, col) .. (row, col + n - 1) as UTF-8.
std::string cells(VtermSession& s, int row, int col, int n);

// `text` with blanks added up to `width` characters.
std::string padded(const std::string& text, std::size_t width);

}  // namespace norbix::e2e
