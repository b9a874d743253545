/*
 * Drives the real program through a virtual terminal for the end-to-end tests and prepares or
 * reads the data files around a session. The screen helpers form a chain: one leaves the program
 * on the screen where the next begins, so they must be called in menu order. Nearly every step
 * waits for a text before sending the next key, so that the key reaches the screen it is meant
 * for. A fatal assertion returns only from its own function, hence the ASSERT_NO_FATAL_FAILURE
 * around nested calls.
 */
#include "norbix_session.h"

#include <fstream>
#include <iterator>

namespace norbix::e2e {

namespace {

// A path that cannot be opened leaves the stream failed, so the write does nothing and the result
// is false.
bool write_file(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return out.good();
}

}  // namespace

// A file that cannot be opened reads as an empty vector, so check the size before using the bytes.
std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool write_data_files(const std::filesystem::path& dir, const store::MasterImage& master) {
  bool written = write_file(dir / "fty.dat", master.bytes.data(), master.bytes.size());
  const store::MonthlyImage month;
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    // write_file stands left of && so that the remaining files are still written after one has
    // failed.
    written = write_file(dir / name, month.bytes.data(), month.bytes.size()) && written;
  }
  return written;
}

bool create_data_files(const std::filesystem::path& dir, const store::NewUser& user) {
  const auto image = store::create_master_image(user);
  // Without an image the && stops here and no file is touched.
  return image && write_data_files(dir, *image);
}

VtermSession start_norbix(const std::filesystem::path& data,
                          const std::vector<std::pair<std::string, std::string>>& env) {
  SessionOptions o;
  o.program = build_dir() + "/norbix";
  o.env = {{"NORBIX_DATA_DIR", data.string()}};
  o.env.insert(o.env.end(), env.begin(), env.end());
  return VtermSession(o);
}

// WAIT_FOR, waiting up to `ms`.
#define WAIT_WITHIN(session, text, ms)                                                \
  ASSERT_TRUE((session).wait_for_text(text, ms)) << "waiting for: " << (text) << "\n" \
                                                 << (session).screen_text()

// Ends right after the Enter, without a wait, because the next screen depends on the data: a date
// prompt, or a message that no file could be opened.
void open_to_the_drive_choice(VtermSession& s, int wait_ms) {
  ASSERT_TRUE(s.started());
  WAIT_WITHIN(s, "Welcome to", wait_ms);
  WAIT_WITHIN(s, "Press any key to continue.", wait_ms);
  s.type(" ");
  WAIT_WITHIN(s, "**** A Few Basic Thoughts ****", wait_ms);
  s.type(" ");
  WAIT_WITHIN(s, "Data Drive Selection", wait_ms);
  s.send_key(keys::kEnter);
}

// wait_ms applies to each wait separately, not to the whole way to the menu.
void to_main_menu(VtermSession& s, const char* today, int wait_ms) {
  ASSERT_NO_FATAL_FAILURE(open_to_the_drive_choice(s, wait_ms));
  WAIT_WITHIN(s, "TODAY'S DATE:", wait_ms);
  s.type(today);
  s.send_key(keys::kEnter);
  WAIT_WITHIN(s, "**** MAIN MENU. ****", wait_ms);
}

void create_data_files_on_screen(VtermSession& s, const TypedNewUser& user) {
  ASSERT_NO_FATAL_FAILURE(open_to_the_drive_choice(s));
  WAIT_FOR(s, "Unable to open or find a file for reading.");
  s.send_key(keys::kDown);
  s.send_key(keys::kEnter);  // 2. OPEN NEW FILE
  WAIT_FOR(s, "TODAY'S DATE:");
  s.type(user.today);
  s.send_key(keys::kEnter);
  // The empty master image has no month yet, so any date is later.
  WAIT_FOR(s, "PLEASE VERIFY THE DATE!");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "**** MAIN MENU. ****");
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, -1, "3. CREATE DATA FILES", -1));
  WAIT_FOR(s, "This installation procedure is used to create data files");
  s.send_key(keys::kCtrlF10);
  WAIT_FOR(s, "Date-of-Birth:");
  for (const char* typed : {user.first, user.middle, user.last, user.birth}) {
    s.type(typed);
    s.send_key(keys::kEnter);
  }
  s.type(user.start);
  WAIT_FOR(s, std::string("Start Date: ") + user.start_shown);
  EXPECT_TRUE(s.wait_for_text(std::string("First:  ") + user.first_shown)) << s.screen_text();
  s.send_key(keys::kF10);
  WAIT_FOR(s, "To take the final step in creating new data files.");
  s.send_key(keys::kCtrlF10);
  WAIT_FOR(s, "Norbix ends now.  The next start uses the new");
  s.type(" ");
  EXPECT_EQ(s.wait_exit(), 111) << s.screen_text();
}

// The sign gives the direction: bars -2 sends Left twice, 2 sends Right twice, 0 stays. The item
// text is only waited for; downs alone moves the selection, so the two must agree.
void choose_menu(VtermSession& s, int bars, std::string_view item, int downs) {
  for (int i = 0; i < bars; ++i) s.send_key(keys::kRight);
  for (int i = 0; i > bars; --i) s.send_key(keys::kLeft);
  WAIT_FOR(s, item);
  for (int i = 0; i < downs; ++i) s.send_key(keys::kDown);
  for (int i = 0; i > downs; --i) s.send_key(keys::kUp);
  s.send_key(keys::kEnter);
}

// bars counts from the bar the menu is on now: 1 after the exercise lists, -1 after data entry.
void exit_from_main_menu(VtermSession& s, int bars) {
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, bars, "1. EXIT"));
  WAIT_FOR(s, "Are yoy sure you want to exit?");
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0) << s.screen_text();
}

void open_exercise_lists(VtermSession& s) {
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 2, "EXERCISE LISTS"));
  WAIT_FOR(s, "1. Maintain Existing Exercise Lists.");
}

// Each number goes to the next entry in order, and an empty string skips one: {"2", "", "4"} fills
// the first and third. Suits only selections that bring up no Delete Verification screen.
void select_from_master(VtermSession& s, MasterList list, const std::vector<const char*>& numbers) {
  s.type("2");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "NOTE: When selecting prenamed exercises");
  if (list == MasterList::kAerobic) {
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "MASTER LIST OF AEROBIC EXERCISES.");
  } else {
    s.type("2");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "MASTER LIST OF BODYBUILDING EXERCISES.");
  }
  for (const char* n : numbers) {
    s.type(n);
    s.send_key(keys::kEnter);
  }
  s.send_key(keys::kF10);
  WAIT_FOR(s, "1. Maintain Existing Exercise Lists.");
}

void leave_exercise_lists(VtermSession& s) {
  s.type("3");
  s.send_key(keys::kEnter);  // -EXIT-
  WAIT_FOR(s, "**** MAIN MENU. ****");
}

// asks_preload must be true only when the question will appear, since the wait for it is fatal.
void choose_entry_date(VtermSession& s, const char* date, const char* heading, bool asks_preload) {
  WAIT_FOR(s, "Data Entry Date:");
  s.type(date);
  s.send_key(keys::kEnter);
  if (asks_preload) {
    WAIT_FOR(s, "PRELOAD DATA?");
    s.type("n");
  }
  WAIT_FOR(s, heading);
}

// Returns without waiting for the outcome; the caller must wait for the next screen.
void confirm_roll_over(VtermSession& s, const char* date) {
  WAIT_FOR(s, "Data Entry Date:");
  s.type(date);
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "UPDATE FILES");
  s.send_key(keys::kEnter);
}

void leave_entry_dates(VtermSession& s) {
  WAIT_FOR(s, "Data Entry Date:");
  s.send_key(keys::kEsc);
  WAIT_FOR(s, "Press  ENTER  to Exit and Save the Data Entered!");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "**** MAIN MENU. ****");
}

void save_and_exit(VtermSession& s) {
  ASSERT_NO_FATAL_FAILURE(leave_entry_dates(s));
  ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, -1));
}

// Reads the screen as it is now, so wait for the expected text first.
std::string cells(VtermSession& s, int row, int col, int n) {
  std::string out;
  for (int c = col; c < col + n; ++c) out += s.cell(row, c).text;
  return out;
}

std::string padded(const std::string& text, std::size_t width) {
  // Text of 11 characters at width 24 gets 13 spaces; the comparison keeps the unsigned
  // subtraction from wrapping when the text is longer, which is returned uncut.
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

}  // namespace norbix::e2e
