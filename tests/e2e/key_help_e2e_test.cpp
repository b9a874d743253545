// F1 in every form of the real norbix: a window listing the screen's keys,
// closed with Esc, the form going on where it was.
#include <gtest/gtest.h>

#include <string>

#include "norbix_session.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

// `open` (F1, or the bytes of its alternative Alt+1) shows the key window
// of `title` with the line `line`; Esc closes it.
void check_key_help(VtermSession& s, const std::string& title, const std::string& line,
                    bool by_alt = false) {
  if (by_alt) {
    s.type(
        "\x1b"
        "1");
  } else {
    s.send_key(keys::kF1);
  }
  WAIT_FOR(s, " KEYS: " + title + " ");
  WAIT_FOR(s, "Press -ESC- to close.");
  EXPECT_TRUE(s.wait_for_text(line)) << s.screen_text();
  s.type("x");  // only Esc closes it
  s.send_key(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text_gone("Press -ESC- to close.")) << s.screen_text();
}

TEST(KeyHelpE2eTest, F1ListsTheKeysInEveryForm) {
  DataDir data("keys-e2e");
  ASSERT_FALSE(data.path().empty());
  ASSERT_TRUE(create_data_files(data.path(), {"ANN", "B", "COOK", "01/02/60", "03/05/91"}));
  VtermSession s = start_norbix(data.path());

  ASSERT_NO_FATAL_FAILURE(open_to_the_drive_choice(s));
  WAIT_FOR(s, "TODAY'S DATE:");
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "TODAY'S DATE", "Enter, F10 (Alt+0)", true));
  s.type("030591");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "**** MAIN MENU. ****");

  // The exercise lists: the master list and the personal list forms.
  ASSERT_NO_FATAL_FAILURE(open_exercise_lists(s));
  s.type("2");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "NOTE: When selecting prenamed exercises");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "MASTER LIST OF AEROBIC EXERCISES.");
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "MASTER EXERCISE LIST", "your personal number"));
  s.type("1");
  s.send_key(keys::kEnter);
  s.send_key(keys::kF10);
  WAIT_FOR(s, "1. Maintain Existing Exercise Lists.");
  ASSERT_NO_FATAL_FAILURE(select_from_master(s, MasterList::kBodybuilding, {"1"}));
  s.type("1");
  s.send_key(keys::kEnter);
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "PERSONAL LIST OF AEROBIC EXERCISES.");
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "PERSONAL EXERCISE LIST", "abort (asks first)"));
  s.send_key(keys::kF10);
  WAIT_FOR(s, "1. Maintain Existing Exercise Lists.");
  ASSERT_NO_FATAL_FAILURE(leave_exercise_lists(s));

  // The date form and the three entry forms.
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, -2, "3. PHYSICAL MEASUREMENTS", 2));
  WAIT_FOR(s, "Data Entry Date:");
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "DATA ENTRY DATE", "save and leave data entry"));
  ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "031091", "*** PHYSICAL DATA ***", true));
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "PHYSICAL DATA", "Ctrl+←→ (Alt+, Alt+.)"));
  s.send_key(keys::kF10);
  ASSERT_NO_FATAL_FAILURE(leave_entry_dates(s));

  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "1. AEROBICS"));
  ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "031091", "*** AEROBIC EXERCISE ***", true));
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "AEROBIC EXERCISE", "F8 (Alt+8)"));
  s.send_key(keys::kF10);
  ASSERT_NO_FATAL_FAILURE(leave_entry_dates(s));

  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "2. BODYBUILDING", 1));
  ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "031091", "*** BODYBUILDING EXERCISE ***", true));
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "BODYBUILDING EXERCISE", "enter its sets"));
  s.send_key(keys::kEnter);  // the sets of the first exercise
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "BODYBUILDING SETS", "the set above / below"));
  s.send_key(keys::kF10);
  s.send_key(keys::kF10);
  ASSERT_NO_FATAL_FAILURE(leave_entry_dates(s));

  // The chart number of chart setup.
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 1, "2. SELECT CHARTS/GRAPHS", 1));
  ASSERT_TRUE(s.wait_for_text_at(1, 30, " SELECT CHARTS/GRAPHS ")) << s.screen_text();
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "SELECT CHARTS/GRAPHS", "the chart number, 1 .. 50"));
  s.send_key(keys::kF10);
  WAIT_FOR(s, "**** MAIN MENU. ****");

  // The name and date form of CREATE DATA FILES, left at the last step.
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 2, "3. CREATE DATA FILES", -1));
  WAIT_FOR(s, "This installation procedure is used to create data files");
  s.send_key(keys::kCtrlF10);
  WAIT_FOR(s, "Date-of-Birth:");
  ASSERT_NO_FATAL_FAILURE(check_key_help(s, "CREATE DATA FILES", "done: on to the final step"));
  s.send_key(keys::kF10);
  WAIT_FOR(s, "To take the final step in creating new data files.");
  s.send_key(keys::kEsc);
  EXPECT_EQ(s.wait_exit(), 111) << s.screen_text();
}

}  // namespace
}  // namespace norbix::e2e
