// The aerobic screen in the real program: a new user creates the data
// files, takes four exercises from the master list, enters a week's
// sessions on two dates, and after a restart finds the values, the month
// figures and the records in the files and on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "store/images.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

// SETUP / EXERCISE LISTS / 2. Select from Master: master exercises 1, 3, 5
// and 7 become personal exercises 1..4.
void take_four_from_the_master_list(VtermSession& s) {
  // A failed ASSERT returns only from the helper it is in. The wrapper makes this function return
  // as well, so a test stops at the first step that went wrong.
  ASSERT_NO_FATAL_FAILURE(open_exercise_lists(s));
  // One text for each row of the master list from the top: the number the exercise gets, or "" to
  // pass it by. The texts at places 1, 3, 5 and 7 give numbers 1 to 4.
  ASSERT_NO_FATAL_FAILURE(
      select_from_master(s, MasterList::kAerobic, {"1", "", "2", "", "3", "", "4"}));
  ASSERT_NO_FATAL_FAILURE(leave_exercise_lists(s));
}

// UPDATE RECORDS / 1. AEROBICS, `bars_left` bars left of where the bar
// menu starts.
void open_aerobics(VtermSession& s, int bars_left) {
  // choose_menu counts bars to the right, so a move to the left is negative.
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, -bars_left, "1. AEROBICS"));
  // The keys that follow belong to the date screen, so they must wait until it is shown.
  WAIT_FOR(s, "Data Entry Date:");
}

// At the date screen: the date typed over the one shown.  The first date
// of a visit asks PRELOAD DATA? first (answered NO).
void choose_date(VtermSession& s, const char* date, bool first) {
  ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, date, "*** AEROBIC EXERCISE ***", first));
}

// Enter through a row: a text per column, "" leaves the column as it is.
void type_row(VtermSession& s, const std::vector<const char*>& columns) {
  // A row has seven columns, THR, DS, NU, TIME, INT, EL and CAL. Seven texts end in the next row;
  // a shorter list stops in the column after its last text, where the caller goes on typing.
  for (const char* typed : columns) {
    s.type(typed);
    s.send_key(keys::kEnter);
  }
}

struct Day {
  int thr, ds, nu, time, intensity, el, cal;
  friend bool operator==(const Day&, const Day&) = default;
};
// Lets a failed EXPECT_EQ print the seven values instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Day& d) {
  return os << "{" << d.thr << ", " << d.ds << ", " << d.nu << ", " << d.time << ", " << d.intensity
            << ", " << d.el << ", " << d.cal << "}";
}
Day day_of(store::ConstAerobicEntry e) {
  return {e.thr(), e.ds(), e.nu(), e.time(), e.intensity(), e.el(), e.cal()};
}

// Count, total and average of one column of a month.
struct Figures {
  // The average is the total divided by the count with the fraction dropped: 65 over 2 entries
  // gives 32. For DS and INT the total and the average are in tenths too.
  int count;
  unsigned long total;
  int average;
  friend bool operator==(const Figures&, const Figures&) = default;
};
std::ostream& operator<<(std::ostream& os, const Figures& f) {
  return os << "{" << f.count << ", " << f.total << ", " << f.average << "}";
}

TEST(AerobicE2eTest, AWeekOfSessionsIsThereAfterARestart) {
  DataDir data("aerobic-e2e");
  ASSERT_FALSE(data.path().empty());
  const std::vector<std::uint8_t> famlist = read_file_bytes(build_dir() + "/famlist.dat");
  // The size must be right before the copy below, which would write past the end of master_list
  // for a longer file.
  ASSERT_EQ(famlist.size(), store::famlist_size) << "famlist.dat beside the program";
  store::AerobicMasterList master_list;
  std::copy(famlist.begin(), famlist.end(), master_list.bytes.begin());
  // The exercises taken below, as the master list that comes with the
  // program names them.
  ASSERT_EQ(store::master_list_entry(master_list, 0).name(), "WALKING");
  // Entries count from 0 here and from 1 on the screen, so 2, 4 and 6 are master exercises 3, 5
  // and 7.
  ASSERT_EQ(store::master_list_entry(master_list, 2).name(), "WALKING - TREADMILL");
  ASSERT_EQ(store::master_list_entry(master_list, 4).name(), "BACKPACKING");
  ASSERT_EQ(store::master_list_entry(master_list, 6).name(), "RUNNING");

  {
    // Each run of the program has a block of its own, so the next one starts from what is in the
    // files and not from anything in memory.
    VtermSession s = start_norbix(data.path());
    // The start date is left empty and the program is expected to offer today's date for it; the
    // names are typed in small letters and shown in capitals.
    ASSERT_NO_FATAL_FAILURE(create_data_files_on_screen(s, {.today = "030591",
                                                            .first = "ann",
                                                            .middle = "b",
                                                            .last = "cook",
                                                            .birth = "051060",
                                                            .start = "",
                                                            .start_shown = "03/05/91",
                                                            .first_shown = "ANN"}));
  }
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(take_four_from_the_master_list(s));
    ASSERT_NO_FATAL_FAILURE(open_aerobics(s, 2));  // the menu starts on SETUP

    // Monday: three sessions.
    ASSERT_NO_FATAL_FAILURE(choose_date(s, "030491", true));
    EXPECT_TRUE(s.wait_for_text_at(2, 2, "ANN B COOK")) << s.screen_text();
    // WALKING has no earlier values, so nothing typed on this date brings up the question about a
    // new highest number.
    type_row(s, {"30", "2.5", "", "40", "", "", "300"});  // Enter in CAL: next row
    type_row(s, {"", "", "2", "20", "", "", "150"});
    // Six texts leave the bar in CAL of the third row. The 200 is then typed without Enter, and
    // F10 has to take it over as well, which the file check for Monday's third row confirms.
    type_row(s, {"", "", "", "", "12.5", "5"});
    s.type("200");
    s.send_key(keys::kF10);
    WAIT_FOR(s, "Data Entry Date:");

    // Wednesday: four more.
    ASSERT_NO_FATAL_FAILURE(choose_date(s, "030691", false));
    // 35 is above Monday's 30, so the question comes up right after this Enter. It has to be
    // answered before more is typed, or the next keys would go to it.
    type_row(s, {"35"});
    WAIT_FOR(s, "Do you want \"35\" recorded as the new \"HIGHEST\" no.?");
    s.send_key(keys::kEnter);  // YES
    // The values to come also beat Monday's, such as 3.0 over 2.5 and 320 over 300. With the
    // notice off they do not interrupt the typing.
    s.send_key(keys::kF4);
    WAIT_FOR(s, "HI/LO Notice -OFF-");
    // THR is already filled in, so this row starts at DS and has six texts.
    type_row(s, {"3.0", "", "45", "", "", "320"});
    type_row(s, {"", "", "3", "25", "", "", "180"});
    type_row(s, {"", "", "", "", "14.0", "6", "210"});
    type_row(s, {"20", "1.5", "", "15", "", ""});
    s.type("90");
    s.send_key(keys::kF10);
    ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  }

  // The files.
  store::MasterImage master;
  store::MonthlyImage march;
  ASSERT_TRUE(load_image(data.path() / "fty.dat", master));
  ASSERT_TRUE(load_image(data.path() / "f1.dat", march));  // the newest month, MAR 91
  // The test opened f1.dat by its name; this makes sure that the master file also has it as the
  // newest month.
  ASSERT_EQ(store::master_fields(master).monthly_file_name(0), "f1.dat");
  EXPECT_EQ(store::master_fields(master).last_saved_date(), "03/06/91");
  // Days are given as on the calendar and rows from 0, so day 4 is record 3.
  auto on = [&](int day, int r) {
    return day_of(store::day_record(march, static_cast<std::size_t>(day - 1))
                      .aerobic(static_cast<std::size_t>(r)));
  };
  EXPECT_EQ(on(4, 0), (Day{30, 25, 0, 40, 0, 0, 300}));
  EXPECT_EQ(on(4, 1), (Day{0, 0, 2, 20, 0, 0, 150}));
  EXPECT_EQ(on(4, 2), (Day{0, 0, 0, 0, 125, 5, 200}));
  // RUNNING had no session on Monday, and nothing was entered on Tuesday, so both records must
  // still be all zero.
  EXPECT_EQ(on(4, 3), (Day{}));
  EXPECT_EQ(on(6, 0), (Day{35, 30, 0, 45, 0, 0, 320}));
  EXPECT_EQ(on(6, 1), (Day{0, 0, 3, 25, 0, 0, 180}));
  EXPECT_EQ(on(6, 2), (Day{0, 0, 0, 0, 140, 6, 210}));
  EXPECT_EQ(on(6, 3), (Day{20, 15, 0, 15, 0, 0, 90}));
  EXPECT_EQ(on(5, 0), (Day{}));

  const store::ConstMonthSummary month0 = store::month_summary(master, 0);
  EXPECT_EQ(month0.month_name(), "MAR");
  const store::ConstAerobicSummary walking = month0.aerobic(0);
  // Monday's and Wednesday's entries add up: 30 + 35 = 65 for THR, and 25 + 30 = 55 tenths for DS
  // with an average of 27.
  EXPECT_EQ((Figures{walking.thr_count(), walking.thr_total(), walking.thr_avg()}),
            (Figures{2, 65, 32}));
  EXPECT_EQ((Figures{walking.ds_count(), walking.ds_total(), walking.ds_avg()}),
            (Figures{2, 55, 27}));
  EXPECT_EQ((Figures{walking.time_count(), walking.time_total(), walking.time_avg()}),
            (Figures{2, 85, 42}));
  EXPECT_EQ((Figures{walking.cal_count(), walking.cal_total(), walking.cal_avg()}),
            (Figures{2, 620, 310}));
  // A column left at 0 is not an entry, so it does not count and cannot pull an average down.
  EXPECT_EQ(walking.nu_count(), 0);
  const store::ConstAerobicSummary backpacking = month0.aerobic(2);
  EXPECT_EQ((Figures{backpacking.int_count(), backpacking.int_total(), backpacking.int_avg()}),
            (Figures{2, 265, 132}));
  EXPECT_EQ((Figures{backpacking.el_count(), backpacking.el_total(), backpacking.el_avg()}),
            (Figures{2, 11, 5}));
  // RUNNING has only Wednesday's session, so the total and the average are the same.
  const store::ConstAerobicSummary running = month0.aerobic(3);
  EXPECT_EQ((Figures{running.cal_count(), running.cal_total(), running.cal_avg()}),
            (Figures{1, 90, 90}));
  // The older months have nothing.
  EXPECT_EQ(store::month_summary(master, 1).aerobic(0).cal_count(), 0);

  // block chooses which of the record sets is read: first, highest, lowest or last.
  auto mark = [&](std::size_t block, int r) {
    return day_of(store::aerobic_marks(master, block, static_cast<std::size_t>(r)));
  };
  EXPECT_EQ(mark(store::mark_first, 0), (Day{30, 25, 0, 40, 0, 0, 300}));
  // DS, TIME and CAL were raised while the notice was off: that setting stops the question, not
  // the recording.
  EXPECT_EQ(mark(store::mark_highest, 0), (Day{35, 30, 0, 45, 0, 0, 320}));
  EXPECT_EQ(mark(store::mark_lowest, 0), (Day{30, 25, 0, 40, 0, 0, 300}));
  EXPECT_EQ(mark(store::mark_last, 0), (Day{35, 30, 0, 45, 0, 0, 320}));
  // Monday's session was the lower one in all three columns used, and the later, higher one must
  // not replace it.
  EXPECT_EQ(mark(store::mark_lowest, 2), (Day{0, 0, 0, 0, 125, 5, 200}));
  EXPECT_EQ(mark(store::mark_last, 3), (Day{20, 15, 0, 15, 0, 0, 90}));

  // After a restart: Wednesday on the screen, and the F8 window of WALKING.
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    // This time the menu starts on the bar that holds AEROBICS, so no bar has to be crossed.
    ASSERT_NO_FATAL_FAILURE(open_aerobics(s, 0));
    ASSERT_NO_FATAL_FAILURE(choose_date(s, "030691", true));
    // The notice was turned off in the run before, and a restart turns it on again.
    EXPECT_EQ(cells(s, 1, 61, 18), "HI/LO Notice -ON- ");
    EXPECT_EQ(cells(s, 2, 69, 8), "03/06/91");
    const std::vector<std::string> rows = {
        "001│WALKING                 │  35 │  3.0 │   0 │  45 │    0.0 │  0 │  320 │",
        "002│WALKING - TREADMILL     │   0 │  0.0 │   3 │  25 │    0.0 │  0 │  180 │",
        "003│BACKPACKING             │   0 │  0.0 │   0 │   0 │   14.0 │  6 │  210 │",
        "004│RUNNING                 │  20 │  1.5 │   0 │  15 │    0.0 │  0 │   90 │",
    };
    // Waits for the last of the four rows, so the comparison does not read a half-drawn table.
    ASSERT_TRUE(s.wait_for_text_at(9, 2, rows[3])) << s.screen_text();
    for (int r = 0; r < 4; ++r) EXPECT_EQ(cells(s, 6 + r, 2, 75), rows[r]) << "row " << r;
    // The row after the fourth exercise is blank between its borders, so no fifth one was added.
    EXPECT_EQ(cells(s, 10, 0, 80), "║" + std::string(78, ' ') + "║");

    // The bar is still on the first row, so the window is about exercise 1.
    s.send_key(keys::kF8);
    WAIT_FOR(s, "Press any key to continue on!");
    // All sessions are in one month, so Month-To-Date and 24 month show the same figures. The DS
    // average of 2.7 is the 27 tenths from the file.
    const std::vector<std::string> window = {
        "┌────────────────────────────────────────────────────────────────────┐",
        "│                Ex. no.   1    WALKING                              │",
        "│                 THR │   DS   │   NU │ TIME │   INT  │ EL │    Cal ││",
        "│  First ever       30│     2.5│     0│    40│     0.0│   0│     300││",
        "│  Highest ever     35│     3.0│     0│    45│     0.0│   0│     320││",
        "│  Lowest ever      30│     2.5│     0│    40│     0.0│   0│     300││",
        "│  Month-To-Date                                                     │",
        "│    X's entered     2│       2│     0│     2│       0│   0│       2││",
        "│    Averages       32│     2.7│     0│    42│     0.0│   0│     310││",
        "│    Totals         65│     5.5│     0│    85│                   620││",
        "│  24 month                                                          │",
        "│    X's entered     2│       2│     0│     2│       0│   0│       2││",
        "│    Averages       32│     2.7│     0│    42│     0.0│   0│     310││",
        "│    Totals         65│     5.5│     0│    85│                   620││",
        "│                 Press any key to continue on!                      │",
        "└────────────────────────────────────────────────────────────────────┘",
    };
    for (int r = 0; r < 16; ++r) EXPECT_EQ(cells(s, 7 + r, 5, 70), window[r]) << "row " << r;
    s.type("x");
    // Any key closes the window, so an F10 sent too early could be used up by it instead of
    // leaving the screen.
    ASSERT_TRUE(s.wait_for_text_gone("Press any key to continue on!")) << s.screen_text();
    s.send_key(keys::kF10);
    ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  }
  // Looking changed nothing but the date last saved.
  store::MonthlyImage march_again;
  ASSERT_TRUE(load_image(data.path() / "f1.dat", march_again));
  EXPECT_EQ(march_again.bytes, march.bytes);
}

}  // namespace
}  // namespace norbix::e2e
