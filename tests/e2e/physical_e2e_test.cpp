// The PHYSICAL DATA screen in the real program: weight, body fat and three
// girths entered on two dates, with a HIGHEST notice first refused and then
// accepted; after a restart the values, the records and the month average
// are in the files and in the F8 window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "norbix_session.h"
#include "store/images.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

// UPDATE RECORDS / 3. PHYSICAL MEASUREMENTS, then `date` on the date
// screen and NO to PRELOAD DATA?.
void open_physical_data(VtermSession& s, const char* date) {
  // Two lines below the first item is item 3. The menu bar must already be on UPDATE RECORDS,
  // since 0 bars are moved.
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "3. PHYSICAL MEASUREMENTS", 2));
  ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, date, "*** PHYSICAL DATA ***", true));
}

// Another date of the same visit (no preload question).
void next_date(VtermSession& s, const char* date) {
  ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, date, "*** PHYSICAL DATA ***", false));
}

// Checks nothing on the screen, so several calls can run in a row; a caller that expects a notice
// has to wait for it before sending more keys.
void type_field(VtermSession& s, const char* typed) {
  s.type(typed);
  s.send_key(keys::kEnter);
}

// The same numbers index the stored measurements and count the Down presses from the weight field
// on the form.
constexpr int kWeight = 0, kBodyFat = 1, kNeck = 2, kShoulders = 3, kChest = 4;

TEST(PhysicalE2eTest, TwoDatesANoticeAndARestart) {
  DataDir data("physical-e2e");
  ASSERT_FALSE(data.path().empty());
  // The start date makes March 1991 the newest active month, which is why the entries below are
  // looked for in f1.dat and in month summary 0.
  ASSERT_TRUE(create_data_files(data.path(), {"ANN", "B", "COOK", "05/10/60", "03/05/91"}));

  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_physical_data(s, "031091"));
    // These are the first values ever entered, and no notice is expected for them; they become the
    // records that the second date is measured against.
    for (const char* typed : {"150", "20", "15.5", "45", "40.0"}) type_field(s, typed);
    // Shoulders typed as a whole number: "45  ." is 45.0 inches.
    ASSERT_TRUE(s.wait_for_text_at(7, 20, "45.0")) << s.screen_text();
    s.send_key(keys::kF10);

    ASSERT_NO_FATAL_FAILURE(next_date(s, "031191"));
    EXPECT_TRUE(s.wait_for_text_at(2, 36, "03/11/91")) << s.screen_text();
    type_field(s, "155");
    WAIT_FOR(s, "\"155\" will be the \"HIGHEST\" no. ever recorded in your");
    EXPECT_TRUE(s.wait_for_text("file for \" Body Weight\".")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text("\"150\" was the \"HIGHEST\" no. previously recorded."))
        << s.screen_text();
    // The notice opens with YES chosen, as the plain Enter further down shows, so one Down is
    // needed to reach NO.
    s.send_key(keys::kDown);
    s.send_key(keys::kEnter);  // NO: back to the field, which shows what it held
    // The old notice must be gone before 155 is typed again: the next wait is for the same words
    // and would otherwise be met by the notice still on the screen.
    ASSERT_TRUE(s.wait_for_text_gone("previously recorded.")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text_at(4, 21, "  0")) << s.screen_text();
    type_field(s, "155");
    WAIT_FOR(s, "\"155\" will be the \"HIGHEST\" no. ever recorded in your");
    s.send_key(keys::kEnter);  // YES
    ASSERT_TRUE(s.wait_for_text_gone("previously recorded.")) << s.screen_text();
    // The first three equal the values of the day before and raise no notice; only 41.0 exceeds
    // its record, 40.0.
    for (const char* typed : {"20", "15.5", "45.0", "41.0"}) type_field(s, typed);
    WAIT_FOR(s, "\"41.0\" will be the \"HIGHEST\" no. ever recorded in your");
    s.send_key(keys::kEnter);  // YES
    ASSERT_TRUE(s.wait_for_text_gone("previously recorded.")) << s.screen_text();
    s.send_key(keys::kF10);
    // The files are read only after this: the entries are saved on leaving the date screen, and
    // the program has to end first.
    ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  }

  store::MasterImage master;
  store::MonthlyImage march;
  ASSERT_TRUE(load_image(data.path() / "fty.dat", master));
  ASSERT_TRUE(load_image(data.path() / "f1.dat", march));
  // Days are counted from 1 here and from 0 in the file, so the 10th is record 9.
  const auto day = [&](int d, int c) {
    return store::day_record(march, static_cast<std::size_t>(d - 1))
        .physical(static_cast<std::size_t>(c));
  };
  struct Stored {
    int c;
    std::uint16_t day10, day11, first, highest, lowest, last, average;
  };
  // Girths are held in tenths, so 15.5 is 155. The averages cover just the two days entered: chest
  // (400 + 410) / 2 = 405, while weight (150 + 155) / 2 = 152.5 is expected as the whole number
  // 152.
  const Stored stored[] = {
      {kWeight, 150, 155, 150, 155, 150, 155, 152},     // pounds
      {kBodyFat, 20, 20, 20, 20, 20, 20, 20},           // percent
      {kNeck, 155, 155, 155, 155, 155, 155, 155},       // tenths of an inch
      {kShoulders, 450, 450, 450, 450, 450, 450, 450},  // typed as 45
      {kChest, 400, 410, 400, 410, 400, 410, 405},      // a new highest
  };
  for (const Stored& e : stored) {
    // Names the field in a failure message, as all five share the same checks.
    SCOPED_TRACE(e.c);
    const auto i = static_cast<std::size_t>(e.c);
    EXPECT_EQ(day(10, e.c), e.day10);
    EXPECT_EQ(day(11, e.c), e.day11);
    EXPECT_EQ(store::physical_marks(master, store::mark_first).value(i), e.first);
    EXPECT_EQ(store::physical_marks(master, store::mark_highest).value(i), e.highest);
    EXPECT_EQ(store::physical_marks(master, store::mark_lowest).value(i), e.lowest);
    EXPECT_EQ(store::physical_marks(master, store::mark_last).value(i), e.last);
    EXPECT_EQ(store::month_summary(master, 0).physical_summary(i), e.average);
  }
  EXPECT_EQ(day(10, 5), 0);  // a field only passed over

  {
    // A new process, so what it shows of the earlier entries can come only from the files.
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_physical_data(s, "031191"));
    EXPECT_TRUE(s.wait_for_text_at(4, 8, "Weight(lbs)  155")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(8, 8, "Bust/Chest  41.0")) << s.screen_text();
    s.send_key(keys::kF8);
    WAIT_FOR(s, "Press any key to continue on!");
    EXPECT_TRUE(s.wait_for_text_at(8, 50, "Body Weight")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(10, 47, "First ever              150")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(11, 47, "Highest ever            155")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(12, 47, "Lowest ever             150")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(13, 47, "Month-To-Date Average   152")) << s.screen_text();
    // Equal to the month's own average because no other month holds a weight.
    EXPECT_TRUE(s.wait_for_text_at(14, 47, "24 month average        152")) << s.screen_text();
    s.type(" ");
    ASSERT_TRUE(s.wait_for_text_gone("Press any key to continue on!")) << s.screen_text();
    // Four presses, from weight (0) to chest (4); F8 shows the statistics of the field the cursor
    // is on.
    for (int i = kWeight; i < kChest; ++i) s.send_key(keys::kDown);
    s.send_key(keys::kF8);
    WAIT_FOR(s, "Press any key to continue on!");
    EXPECT_TRUE(s.wait_for_text_at(8, 50, "Bust/Chest")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(10, 47, "First ever              40.0")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(11, 47, "Highest ever            41.0")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(13, 47, "Month-To-Date Average   40.5")) << s.screen_text();
    s.type(" ");
    ASSERT_TRUE(s.wait_for_text_gone("Press any key to continue on!")) << s.screen_text();
    // Leaves the form for the date screen, where save_and_exit has to start.
    s.send_key(keys::kEsc);
    ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  }
}

}  // namespace
}  // namespace norbix::e2e
