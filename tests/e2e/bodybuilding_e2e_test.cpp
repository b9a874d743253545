// The BODYBUILDING EXERCISE screen in the real program: a personal list
// filled from the master list, sets entered on two dates, the totals row
// and the statistics window on the screen, the values in the data files
// and on the screen again after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "store/images.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

// SETUP / EXERCISE LISTS, 2. select from the master list, Bodybuilding:
// master exercises 1, 2 and 3 become personal exercises 1, 2 and 3.
void fill_bodybuilding_list(VtermSession& s) {
  ASSERT_NO_FATAL_FAILURE(open_exercise_lists(s));
  ASSERT_NO_FATAL_FAILURE(select_from_master(s, MasterList::kBodybuilding, {"1", "2", "3"}));
  ASSERT_NO_FATAL_FAILURE(leave_exercise_lists(s));
}

// UPDATE RECORDS / 2. BODYBUILDING from bar `bar` of the main menu, the
// entry date typed (or taken as it stands when `date` is empty), PRELOAD
// DATA? answered NO.
void open_bodybuilding(VtermSession& s, int bar, const char* date) {
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, -bar, "2. BODYBUILDING", 1));
  ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, date, "*** BODYBUILDING EXERCISE ***", true));
}

// Leaves the date, then data entry (saving), back at the main menu.
void leave_bodybuilding(VtermSession& s) {
  s.send_key(keys::kF10);
  ASSERT_NO_FATAL_FAILURE(leave_entry_dates(s));
}

std::string master_name(const std::vector<std::uint8_t>& fbmlist, std::size_t i) {
  store::BodybuildingMasterList list;
  std::copy_n(fbmlist.begin(), std::min(fbmlist.size(), list.bytes.size()), list.bytes.begin());
  return store::master_list_entry(list, i).name();
}

// List row `line` as the screen shows it: window columns 1..55 of window
// row 5 + line, the window's inside starting at screen row 1, column 1.
std::string list_row(VtermSession& s, int line) {
  return cells(s, 6 + line, 2, 55);
}

TEST(BodybuildingE2eTest, SetsOnTwoDatesAreShownSavedAndThereAfterARestart) {
  DataDir data("bodybuilding-e2e");
  ASSERT_FALSE(data.path().empty());
  ASSERT_TRUE(create_data_files(data.path(), {"ANN", "B", "COOK", "01/02/60", "03/05/91"}));
  const std::vector<std::uint8_t> fbmlist = read_file_bytes(build_dir() + "/fbmlist.dat");
  ASSERT_EQ(fbmlist.size(), store::fbmlist_size) << "fbmlist.dat beside the program";
  const std::string first_row =
      "001│" + padded(master_name(fbmlist, 0), 24) + "│   2 │  18 │  1,960│  0.7│";
  const std::string second_row =
      "002│" + padded(master_name(fbmlist, 1), 24) + "│   1 │   5 │ 10,000│  2.0│";

  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(fill_bodybuilding_list(s));
    // The menu comes back on SETUP, its last bar.
    ASSERT_NO_FATAL_FAILURE(open_bodybuilding(s, 2, ""));
    ASSERT_TRUE(s.wait_for_text("03/05/91")) << s.screen_text();

    // Exercise 1: two sets; Enter in RTA goes on to the next set.  Fewer
    // reps in set 2 are a new lowest, confirmed; then F4 turns the notices
    // off, so the heavier weight is taken without asking.
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("SET│REPS│ WGT│ RTA │")) << s.screen_text();
    for (const char* v : {"10", "100", "1.5", "8"}) {
      s.type(v);
      s.send_key(keys::kEnter);
    }
    ASSERT_TRUE(s.wait_for_text("Do you want \"8\" recorded as the new \"LOWEST\" no.?"))
        << s.screen_text();
    s.send_key(keys::kEnter);  // YES
    ASSERT_TRUE(s.wait_for_text_gone("recorded as the new")) << s.screen_text();
    s.send_key(keys::kF4);
    ASSERT_TRUE(s.wait_for_text("HI/LO Notice -OFF-")) << s.screen_text();
    s.type("120");
    s.send_key(keys::kEnter);
    s.send_key(keys::kF10);
    ASSERT_TRUE(s.wait_for_text(first_row)) << s.screen_text();

    // Exercise 2: one heavy set, shown with a thousands comma.
    s.send_key(keys::kDown);
    s.send_key(keys::kEnter);
    for (const char* v : {"5", "2000"}) {
      s.type(v);
      s.send_key(keys::kEnter);
    }
    s.type("2.0");
    s.send_key(keys::kF10);
    ASSERT_TRUE(s.wait_for_text(second_row)) << s.screen_text();
    EXPECT_EQ(list_row(s, 0), first_row);

    s.send_key(keys::kF8);
    ASSERT_TRUE(s.wait_for_text("Press any key to continue on!")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text("Month-To-Date Totals   │   1│      5│   10000│"))
        << s.screen_text();
    EXPECT_TRUE(s.wait_for_text("Highest ever                │      5│    2000│      2.0│"))
        << s.screen_text();
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text_gone("Press any key to continue on!")) << s.screen_text();

    // A second date in the same month.
    s.send_key(keys::kF10);
    ASSERT_TRUE(s.wait_for_text("Data Entry Date:")) << s.screen_text();
    s.type("031091");
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("03/10/91")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("*** BODYBUILDING EXERCISE ***")) << s.screen_text();
    s.send_key(keys::kEnter);
    for (const char* v : {"12", "150"}) {
      s.type(v);
      s.send_key(keys::kEnter);
    }
    s.send_key(keys::kF10);
    ASSERT_TRUE(s.wait_for_text("│   1 │  12 │  1,800│  0.0│")) << s.screen_text();
    ASSERT_NO_FATAL_FAILURE(leave_bodybuilding(s));
    // The menu comes back on UPDATE RECORDS.
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 3));
  }

  store::MonthlyImage month;
  ASSERT_TRUE(load_image(data.path() / "f1.dat", month));
  const store::ConstBodybuildingEntry day5 = store::day_record(month, 4).bodybuilding(0);
  EXPECT_EQ(day5.reps(0), 10);
  EXPECT_EQ(day5.weight(0), 100);
  EXPECT_EQ(day5.rta(0), 15);
  EXPECT_EQ(day5.reps(1), 8);
  EXPECT_EQ(day5.weight(1), 120);
  EXPECT_EQ(day5.wxr(), 1960u);
  EXPECT_EQ(day5.reps_total(), 18);
  EXPECT_EQ(day5.sets(), 2);
  EXPECT_EQ(day5.rta_avg(), 7);
  EXPECT_EQ(store::day_record(month, 4).bodybuilding(1).wxr(), 10000u);
  const store::ConstBodybuildingEntry day10 = store::day_record(month, 9).bodybuilding(0);
  EXPECT_EQ(day10.reps(0), 12);
  EXPECT_EQ(day10.weight(0), 150);
  EXPECT_EQ(day10.wxr(), 1800u);

  store::MasterImage master;
  ASSERT_TRUE(load_image(data.path() / "fty.dat", master));
  const store::ConstBodybuildingSummary summary = store::month_summary(master, 0).bodybuilding(0);
  EXPECT_EQ(summary.days(), 2);
  EXPECT_EQ(summary.wxr_total(), 3760u);
  EXPECT_EQ(summary.reps_total(), 30);
  EXPECT_EQ(summary.sets_total(), 3);
  EXPECT_EQ(summary.wxr_avg(), 1880u);
  EXPECT_EQ(store::bodybuilding_marks(master, store::mark_highest, 0).weight(0), 150);
  EXPECT_EQ(store::bodybuilding_marks(master, store::mark_lowest, 0).reps(0), 8);
  EXPECT_EQ(store::bodybuilding_marks(master, store::mark_lowest, 0).weight(0), 100);
  EXPECT_EQ(store::bodybuilding_marks(master, store::mark_last, 0).weight(1), 120);
  EXPECT_EQ(store::bodybuilding_list(master, 2).name(), master_name(fbmlist, 2));

  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_bodybuilding(s, 0, ""));
    ASSERT_TRUE(s.wait_for_text(second_row)) << s.screen_text();
    EXPECT_EQ(list_row(s, 0), first_row);
    EXPECT_EQ(list_row(s, 2),
              "003│" + padded(master_name(fbmlist, 2), 24) + "│   0 │   0 │      0│  0.0│");
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("│ 1 │  10│ 100│  1.5││")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text("│ 2 │   8│ 120│  0.0││")) << s.screen_text();
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text_gone("SET│REPS│ WGT│ RTA │")) << s.screen_text();
    ASSERT_NO_FATAL_FAILURE(leave_bodybuilding(s));
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 3));
  }
}

}  // namespace
}  // namespace norbix::e2e
