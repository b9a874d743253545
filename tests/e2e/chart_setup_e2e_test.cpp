// The SELECT CHARTS/GRAPHS screen in the real program: a chart defined
// through the screen is in fty.dat, and on the screen again after a
// restart.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "store/create.h"
#include "store/images.h"
#include "store/layout.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

// New data files for a start date of 03/05/91, with a personal aerobic
// list of two exercises.
bool create_data_files_with_two_exercises(const std::filesystem::path& dir) {
  auto image = store::create_master_image({"ANN", "B", "COOK", "01/02/60", "03/05/91"});
  if (!image) return false;
  const char* names[] = {"BRISK WALK", "HILL RUNNING"};
  for (std::size_t r = 0; r < 2; ++r) {
    const store::ListEntry e = store::aerobic_list(*image, r);
    e.set_master_no(static_cast<std::uint16_t>(r + 7));
    e.set_personal_no(static_cast<std::uint16_t>(r + 1));
    e.set_name(names[r]);
  }
  return write_data_files(dir, *image);
}

// DATA ANALYSIS / 2. SELECT CHARTS/GRAPHS, then chart number `n`.
void open_chart(VtermSession& s, const char* n) {
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 1, "2. SELECT CHARTS/GRAPHS", 1));
  ASSERT_TRUE(s.wait_for_text_at(1, 30, " SELECT CHARTS/GRAPHS ")) << s.screen_text();
  s.type(n);
  s.send_key(keys::kEnter);
}

// Back at the main menu (on the DATA ANALYSIS bar): EXIT/MISC / 1. EXIT,
// confirmed with Ctrl-F10.
void leave_program(VtermSession& s) {
  ASSERT_TRUE(s.wait_for_text("MAIN MENU.")) << s.screen_text();
  ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 2));
}

void press(VtermSession& s, std::initializer_list<Key> ks) {
  for (Key k : ks) s.send_key(k);
}

std::array<int, 8> slot_bytes(const std::vector<std::uint8_t>& fty, int chart, int slot) {
  std::array<int, 8> out{};
  const std::size_t at = store::master_layout::chart_defs.offset +
                         store::chart_def_size * static_cast<std::size_t>(chart - 1) +
                         store::chart_param_size * static_cast<std::size_t>(slot);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = fty[at + i];
  return out;
}

TEST(ChartSetupE2eTest, AChartDefinedOnTheScreenSurvivesARestart) {
  DataDir data("charts-e2e");
  ASSERT_FALSE(data.path().empty());
  ASSERT_TRUE(create_data_files_with_two_exercises(data.path()));

  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_chart(s, "3"));
    ASSERT_TRUE(s.wait_for_text_at(5, 9, "   3 ")) << s.screen_text();

    // Slot A: the physical measurement Waist/Ab on AUTOSCALE.
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("PHYSICAL MEASUREMENTS")) << s.screen_text();
    press(s, {keys::kRight, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("SELECT FROM LIST OF PHYSICAL MEASUREMENTS")) << s.screen_text();
    press(s, {keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("RANGE SCALE LIMITS")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text_at(13, 29, "     AUTOSCALE      ")) << s.screen_text();
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("This form is used to assign")) << s.screen_text();

    // Slot B: the calories of HILL RUNNING, limits 100 to 250.
    press(s, {keys::kEnter, keys::kDown, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("PHYSICAL MEASUREMENTS")) << s.screen_text();
    press(s, {keys::kRight, keys::kRight, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("SELECT FROM LIST OF AEROBIC EXERCISES")) << s.screen_text();
    press(s, {keys::kRight, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("Total Calories Expended")) << s.screen_text();
    press(s, {keys::kLeft, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("RANGE SCALE LIMITS")) << s.screen_text();
    s.send_key(keys::kRight);
    for (int i = 0; i < 9; ++i) s.send_key(keys::kUp);
    press(s, {keys::kLeft, keys::kUp});
    ASSERT_TRUE(s.wait_for_text_at(13, 29, "     100 to 250     ")) << s.screen_text();
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("This form is used to assign")) << s.screen_text();
    EXPECT_EQ(cells(s, 5, 23, 39), "B. HILL RUNNING                CAL     ");

    s.send_key(keys::kEsc);
    ASSERT_NO_FATAL_FAILURE(leave_program(s));
  }

  const std::vector<std::uint8_t> fty = read_file_bytes(data.path() / "fty.dat");
  ASSERT_EQ(fty.size(), store::tysize);
  // level, item, subcategory, high decade, low decade, high step, low step
  EXPECT_EQ(slot_bytes(fty, 3, 0), (std::array<int, 8>{1, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slot_bytes(fty, 3, 1), (std::array<int, 8>{2, 1, 6, 1, 1, 5, 3, 0}));
  EXPECT_EQ(slot_bytes(fty, 3, 2), (std::array<int, 8>{}));
  EXPECT_EQ(slot_bytes(fty, 2, 0), (std::array<int, 8>{}));

  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_chart(s, "3"));
    ASSERT_TRUE(s.wait_for_text_at(5, 9, "   3 ")) << s.screen_text();
    EXPECT_EQ(cells(s, 4, 23, 39), "A. Waist/Ab                            ");
    EXPECT_EQ(cells(s, 5, 23, 39), "B. HILL RUNNING                CAL     ");
    EXPECT_EQ(cells(s, 6, 23, 39), "C.                                     ");

    // Slot B's limits come back as they were chosen.
    press(s, {keys::kDown, keys::kEnter, keys::kEnter, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("Total Calories Expended")) << s.screen_text();
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text_at(13, 29, "     100 to 250     ")) << s.screen_text();
    s.send_key(keys::kF10);
    ASSERT_NO_FATAL_FAILURE(leave_program(s));
  }
}

}  // namespace
}  // namespace norbix::e2e
