// Values stay with what they measure, in the real program: a chart level
// changed and backed out of leaves the slot as it was (and a completed one
// names what its level has), a weight x reps pie compares its autoscaled
// and scaled slices alike, the bodybuilding preload fills the set window
// and not the day, and Esc on the physical form leaves no marks of the
// visit behind.  Each is checked on the screen and in the bytes of the data
// files, and the files are sound for norbix-tool check.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "store/create.h"
#include "store/images.h"
#include "store/layout.h"
#include "text/cp437.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

namespace fs = std::filesystem;

// norbix-tool on a terminal wide enough for whole export lines.
int run_tool_wide(const std::vector<std::string>& args, std::string* screen = nullptr) {
  return run_tool(args, screen, 50, 132);
}

// norbix-tool check on `dir`: 0 when the files are sound.
int check(const fs::path& dir, std::string* screen) {
  return run_tool_wide({"--dir", dir.string(), "check"}, screen);
}

bool write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

template <class Image>
bool write_image(const fs::path& path, const Image& image) {
  return write_bytes(path, std::vector<std::uint8_t>(image.bytes.begin(), image.bytes.end()));
}

// New data files of ANN B COOK (start date 03/05/91: MAR 91 in f1.dat and
// month summary 0), for a test to fill in.
std::optional<store::MasterImage> new_master() {
  return store::create_master_image({"ANN", "B", "COOK", "01/02/60", "03/05/91"});
}

void name_entry(store::ListEntry e, int number, const char* name) {
  e.set_master_no(static_cast<std::uint16_t>(number));
  e.set_personal_no(static_cast<std::uint16_t>(number));
  e.set_name(name);
}

void press(VtermSession& s, std::initializer_list<Key> ks) {
  for (Key k : ks) s.send_key(k);
}

// ---- 2. Chart setup: a level change backed out of -----------------------

using SlotBytes = std::array<int, 8>;

SlotBytes slot_bytes(const std::vector<std::uint8_t>& fty, int chart, int slot) {
  SlotBytes out{};
  const std::size_t at = store::master_layout::chart_defs.offset +
                         store::chart_def_size * static_cast<std::size_t>(chart - 1) +
                         store::chart_param_size * static_cast<std::size_t>(slot);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = fty[at + i];
  return out;
}

void set_slot(store::MasterImage& pty, int chart, int slot, const SlotBytes& b) {
  const store::ChartParam p =
      store::chart_def(pty, static_cast<std::size_t>(chart)).param(static_cast<std::size_t>(slot));
  for (std::size_t i = 0; i < b.size(); ++i) p.bytes()[i] = static_cast<std::uint8_t>(b[i]);
}

// DATA ANALYSIS / 2. SELECT CHARTS/GRAPHS, chart `n`, at its letters.
void open_chart(VtermSession& s, const char* n) {
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 1, "2. SELECT CHARTS/GRAPHS", 1));
  ASSERT_TRUE(s.wait_for_text_at(1, 30, " SELECT CHARTS/GRAPHS ")) << s.screen_text();
  s.type(n);
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text_at(5, 9, "   " + std::string(n) + " ")) << s.screen_text();
}

// Parameter line of slot 0..3 (A..D): 39 cells from window column 22.
std::string parameter_line(VtermSession& s, int slot) {
  return cells(s, 4 + slot, 23, 39);
}

TEST(ValuesE2eTest, ALevelChangeBackedOutOfLeavesTheSlotAsItWas) {
  DataDir data("values-chart-level");
  ASSERT_FALSE(data.path().empty());
  auto master = new_master();
  ASSERT_TRUE(master);
  name_entry(store::aerobic_list(*master, 0), 1, "BRISK WALK");
  name_entry(store::aerobic_list(*master, 1), 2, "HILL RUNNING");
  name_entry(store::bodybuilding_list(*master, 0), 1, "BENCH PRESS");
  // level, item, subcategory, high decade, low decade, high step, low step
  set_slot(*master, 1, 1, {2, 0, 6, 0, 0, 0, 0, 0});   // B: BRISK WALK, CAL
  set_slot(*master, 1, 2, {2, 1, 6, 1, 1, 5, 3, 0});   // C: HILL RUNNING, CAL, 100 to 250
  set_slot(*master, 1, 3, {1, 30, 0, 0, 0, 0, 0, 0});  // D: Miscellaneous
  ASSERT_TRUE(write_data_files(data.path(), *master));
  std::string screen;
  ASSERT_EQ(check(data.path(), &screen), 0) << screen;

  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_chart(s, "1"));
    EXPECT_EQ(parameter_line(s, 3), padded("D. Miscellaneous", 39));

    // D: AEROBIC EXERCISES taken, then Esc from the item list and Esc
    // from the levels.
    press(s, {keys::kUp, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("PHYSICAL MEASUREMENTS")) << s.screen_text();
    press(s, {keys::kRight, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("SELECT FROM LIST OF AEROBIC EXERCISES")) << s.screen_text();
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text_gone("SELECT FROM LIST OF")) << s.screen_text();
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text("This form is used to assign")) << s.screen_text();
    EXPECT_EQ(parameter_line(s, 3), padded("D. Miscellaneous", 39));

    // C: BODYBUILDING EXERCISES taken, then F10 at the item list.
    press(s, {keys::kDown, keys::kDown, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("PHYSICAL MEASUREMENTS")) << s.screen_text();
    press(s, {keys::kRight, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("SELECT FROM LIST OF BODYBUILDING EXERCISES")) << s.screen_text();
    s.send_key(keys::kF10);
    ASSERT_TRUE(s.wait_for_text("MAIN MENU.")) << s.screen_text();
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 2));
  }
  std::vector<std::uint8_t> fty = read_file_bytes(data.path() / "fty.dat");
  ASSERT_EQ(fty.size(), store::tysize);
  EXPECT_EQ(slot_bytes(fty, 1, 3), (SlotBytes{1, 30, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slot_bytes(fty, 1, 2), (SlotBytes{2, 1, 6, 1, 1, 5, 3, 0}));
  EXPECT_EQ(check(data.path(), &screen), 0) << screen;

  // A completed change: B becomes BENCH PRESS, its item taken; Esc from
  // the subcategories and back out.  The subcategory CAL (6) has no
  // bodybuilding counterpart: the slot gets the first one, SETS.
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_chart(s, "1"));
    press(s, {keys::kDown, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("PHYSICAL MEASUREMENTS")) << s.screen_text();
    press(s, {keys::kRight, keys::kEnter});
    ASSERT_TRUE(s.wait_for_text("SELECT FROM LIST OF BODYBUILDING EXERCISES")) << s.screen_text();
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("No. of Sets")) << s.screen_text();
    press(s, {keys::kEsc, keys::kEsc});
    ASSERT_TRUE(s.wait_for_text("PHYSICAL MEASUREMENTS")) << s.screen_text();
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text("This form is used to assign")) << s.screen_text();
    EXPECT_EQ(parameter_line(s, 1), padded("B. BENCH PRESS", 31) + "SETS    ");
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text_at(1, 30, " SELECT CHARTS/GRAPHS ")) << s.screen_text();
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text("MAIN MENU.")) << s.screen_text();
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 2));
  }
  fty = read_file_bytes(data.path() / "fty.dat");
  ASSERT_EQ(fty.size(), store::tysize);
  EXPECT_EQ(slot_bytes(fty, 1, 1), (SlotBytes{3, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(check(data.path(), &screen), 0) << screen;
}

// ---- 3. A weight x reps pie with an AUTOSCALE slice -----------------------

// The pixels of a PNG by colour (0xRRGGBB); empty when it cannot be read.
std::map<std::uint32_t, int> colour_counts(const fs::path& path) {
  std::map<std::uint32_t, int> counts;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    const int width = cairo_image_surface_get_width(s);
    const int height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* bytes = cairo_image_surface_get_data(s);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + y * stride);
      for (int x = 0; x < width; ++x) ++counts[row[x] & 0xFFFFFF];
    }
  }
  cairo_surface_destroy(s);
  return counts;
}

TEST(ValuesE2eTest, AnAutoscaledSliceOfAWeightTimesRepsPieWeighsLikeAScaledOne) {
  DataDir data("values-pie");
  ASSERT_FALSE(data.path().empty());
  DataDir work("values-pie-frames");
  const fs::path frames = work.path() / "frames";
  auto master = new_master();
  ASSERT_TRUE(master);
  name_entry(store::bodybuilding_list(*master, 0), 1, "SQUATS");
  name_entry(store::bodybuilding_list(*master, 1), 2, "BENCH PRESS");
  // A: SQUATS on AUTOSCALE; B: BENCH PRESS from 100 to 2500.  The same
  // 1000 lbs a day each this month.
  set_slot(*master, 1, 0, {3, 0, 2, 0, 0, 0, 0, 0});
  set_slot(*master, 1, 1, {3, 1, 2, 2, 1, 5, 3, 0});
  store::month_summary(*master, 0).bodybuilding(0).set_wxr_avg(1000);
  store::month_summary(*master, 0).bodybuilding(1).set_wxr_avg(1000);
  ASSERT_TRUE(write_data_files(data.path(), *master));

  VtermSession s = start_norbix(data.path(), {{"NORBIX_FRAMES_DIR", frames.string()}});
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 1, "1. DISPLAY CHARTS/GRAPHS"));
  WAIT_FOR(s, " SELECT DISPLAY MODE ");
  s.send_key(keys::kEnter);  // GRAPHICS
  WAIT_FOR(s, "Depress -ENTER- to continue.");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, " GRAPHIC DISPLAY SELECTION ");
  s.type("2");
  s.send_key(keys::kEnter);  // 2. Pie Charts
  WAIT_FOR(s, " PIE CHARTS ");
  press(s, {keys::kRight, keys::kEnter});  // weight x reps
  WAIT_FOR(s, " COMPARISON of AVERAGES ");
  press(s, {keys::kRight, keys::kEnter});  // the last year
  WAIT_FOR(s, "No. of variables you would like to chart.");
  s.send_key(keys::kEnter);
  const fs::path picture = frames / "norbix-0001.png";
  WAIT_FOR(s, cp437::fit_end(picture.string(), 80));
  s.send_key(keys::kF10);
  WAIT_FOR(s, " GRAPHIC DISPLAY SELECTION ");
  s.send_key(keys::kF10);
  WAIT_FOR(s, "**** MAIN MENU. ****");
  ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 2));

  // The slices' colours in the first colour scheme: A yellow, B light cyan
  // (their legend swatches add a few pixels to each).  SQUATS' 1000 lbs
  // lie at 1000 / 1500 of the range a monthly chart gives it, BENCH
  // PRESS's at 900 / 2400 of its own: 64 % and 36 % of the pie.  Taken as
  // a range of 0 to 4, SQUATS had 99.8 %.
  const std::map<std::uint32_t, int> counts = colour_counts(picture);
  ASSERT_FALSE(counts.empty()) << picture;
  const auto count = [&counts](std::uint32_t colour) {
    const auto it = counts.find(colour);
    return it == counts.end() ? 0 : it->second;
  };
  const double a = count(0xFFFF55);
  const double b = count(0x55FFFF);
  ASSERT_GT(a + b, 0);
  EXPECT_NEAR(b / (a + b), 0.36, 0.04) << "A " << a << " pixels, B " << b;
}

// ---- 4. Bodybuilding: the preload fills the set window, not the day -------

struct Set {
  int reps, weight, rta;
};

void put_sets(store::BodybuildingEntry e, const std::vector<Set>& sets) {
  for (std::size_t k = 0; k < sets.size(); ++k) {
    e.set_reps(k, static_cast<std::uint8_t>(sets[k].reps));
    e.set_weight(k, static_cast<std::uint16_t>(sets[k].weight));
    e.set_rta(k, static_cast<std::uint8_t>(sets[k].rta));
  }
}

std::vector<std::uint8_t> bytes_of(std::span<const std::uint8_t> b) {
  return std::vector<std::uint8_t>(b.begin(), b.end());
}

TEST(ValuesE2eTest, ABodybuildingPreloadLeftWithEscLeavesTheDayAsItWas) {
  DataDir data("values-preload");
  ASSERT_FALSE(data.path().empty());
  auto master = new_master();
  ASSERT_TRUE(master);
  name_entry(store::bodybuilding_list(*master, 0), 1, "BENCH PRESS");
  // The last values: a 4-set workout over an older fifth set.
  put_sets(store::bodybuilding_marks(*master, store::mark_last, 0),
           {{10, 100, 10}, {8, 120, 10}, {6, 130, 10}, {5, 135, 10}, {4, 140, 10}});
  put_sets(store::bodybuilding_marks(*master, store::mark_first, 0), {{10, 100, 10}});
  put_sets(store::bodybuilding_marks(*master, store::mark_highest, 0), {{12, 150, 20}});
  put_sets(store::bodybuilding_marks(*master, store::mark_lowest, 0), {{4, 90, 5}});
  // 03/10/91: four sets, 3890 lbs, 36 reps, 1.5 minutes' rest.
  store::MonthlyImage march;
  const store::BodybuildingEntry day = store::day_record(march, 9).bodybuilding(0);
  put_sets(day, {{12, 90, 15}, {10, 110, 15}, {8, 120, 15}, {6, 125, 15}});
  day.set_wxr(3890);
  day.set_reps_total(36);
  day.set_rta_avg(15);
  day.set_sets(4);
  const store::BodybuildingSummary month = store::month_summary(*master, 0).bodybuilding(0);
  month.set_wxr_total(3890);
  month.set_reps_total(36);
  month.set_sets_total(4);
  month.set_wxr_avg(3890);
  month.set_reps_avg(36);
  month.set_rta_avg(15);
  month.set_sets_avg(4);
  month.set_days(1);
  ASSERT_TRUE(write_data_files(data.path(), *master));
  ASSERT_TRUE(write_image(data.path() / "f1.dat", march));
  const std::vector<std::uint8_t> f1_before = read_file_bytes(data.path() / "f1.dat");
  const std::vector<std::uint8_t> month_before = bytes_of(month.bytes());
  const std::vector<std::uint8_t> marks_before =
      bytes_of(std::span(master->bytes)
                   .subspan(store::master_layout::bodybuilding_marks.offset,
                            store::master_layout::bodybuilding_marks.size));
  std::string screen;
  ASSERT_EQ(check(data.path(), &screen), 0) << screen;

  const std::string bench = "001│" + padded("BENCH PRESS", 24);
  const auto list_row = [](VtermSession& s) { return cells(s, 6, 2, 55); };
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "2. BODYBUILDING", 1));
    WAIT_FOR(s, "Data Entry Date:");
    s.type("031091");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "PRELOAD DATA?");
    s.type("y");
    WAIT_FOR(s, "*** BODYBUILDING EXERCISE ***");
    WAIT_FOR(s, "Preload Data -YES-");
    EXPECT_EQ(list_row(s), bench + "│   4 │  36 │  3,890│  1.5│");

    // The set window shows the last values, the old fifth set among them;
    // Esc at once.
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "SET│REPS│ WGT│ RTA │");
    WAIT_FOR(s, "1 │  10│ 100│  1.0│");
    WAIT_FOR(s, "5 │   4│ 140│  1.0│");
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text_gone("SET│REPS│ WGT│ RTA │")) << s.screen_text();
    EXPECT_EQ(list_row(s), bench + "│   4 │  36 │  3,890│  1.5│");
    s.send_key(keys::kF10);
    ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  }
  EXPECT_EQ(read_file_bytes(data.path() / "f1.dat"), f1_before);
  store::MasterImage saved;
  ASSERT_TRUE(load_image(data.path() / "fty.dat", saved));
  EXPECT_EQ(bytes_of(store::month_summary(saved, 0).bodybuilding(0).bytes()), month_before);
  EXPECT_EQ(bytes_of(std::span(saved.bytes)
                         .subspan(store::master_layout::bodybuilding_marks.offset,
                                  store::master_layout::bodybuilding_marks.size)),
            marks_before);
  EXPECT_EQ(check(data.path(), &screen), 0) << screen;

  // A value taken one by one is the day's: 11 reps in set 1, then Esc.
  // F10 takes the sets the window shows, the preload among them.
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "2. BODYBUILDING", 1));
    WAIT_FOR(s, "Data Entry Date:");
    s.type("031091");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "PRELOAD DATA?");
    s.type("y");
    WAIT_FOR(s, "Preload Data -YES-");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "1 │  10│ 100│  1.0│");
    s.type("11");
    s.send_key(keys::kEnter);
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text_gone("SET│REPS│ WGT│ RTA │")) << s.screen_text();
    EXPECT_EQ(list_row(s), bench + "│   4 │  35 │  3,800│  1.5│");

    // The 11 reps taken are the last value now.
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "1 │  11│ 100│  1.0│");
    s.send_key(keys::kF10);
    ASSERT_TRUE(s.wait_for_text_gone("SET│REPS│ WGT│ RTA │")) << s.screen_text();
    EXPECT_EQ(list_row(s), bench + "│   5 │  34 │  4,075│  1.0│");
    s.send_key(keys::kF10);
    ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  }
  store::MonthlyImage after;
  ASSERT_TRUE(load_image(data.path() / "f1.dat", after));
  const store::ConstBodybuildingEntry e =
      store::day_record(std::as_const(after), 9).bodybuilding(0);
  EXPECT_EQ(e.sets(), 5);
  EXPECT_EQ(e.wxr(), 4075u);
  EXPECT_EQ(e.weight(4), 140);
  ASSERT_TRUE(load_image(data.path() / "fty.dat", saved));
  EXPECT_EQ(store::month_summary(saved, 0).bodybuilding(0).wxr_total(), 4075u);
  EXPECT_EQ(check(data.path(), &screen), 0) << screen;
}

// ---- 5. Physical: Esc leaves no marks of the visit -----------------------

constexpr std::size_t kWeight = 0, kBodyFat = 1;

TEST(ValuesE2eTest, PhysicalEscUndoesTheMarksAndLastValuesOfTheVisit) {
  DataDir data("values-physical-esc");
  ASSERT_FALSE(data.path().empty());
  auto master = new_master();
  ASSERT_TRUE(master);
  store::physical_marks(*master, store::mark_first).set_value(kWeight, 190);
  store::physical_marks(*master, store::mark_highest).set_value(kWeight, 200);
  store::physical_marks(*master, store::mark_lowest).set_value(kWeight, 185);
  store::physical_marks(*master, store::mark_last).set_value(kWeight, 190);
  store::month_summary(*master, 0).set_physical_summary(kWeight, 190);
  store::MonthlyImage march;
  store::day_record(march, 9).set_physical(kWeight, 190);
  ASSERT_TRUE(write_data_files(data.path(), *master));
  ASSERT_TRUE(write_image(data.path() / "f1.dat", march));
  const std::vector<std::uint8_t> f1_before = read_file_bytes(data.path() / "f1.dat");
  const auto marks_of = [](const store::MasterImage& m) {
    return bytes_of(std::span(m.bytes).subspan(store::master_layout::physical_marks.offset,
                                               store::master_layout::physical_marks.size));
  };
  const std::vector<std::uint8_t> marks_before = marks_of(*master);

  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "3. PHYSICAL MEASUREMENTS", 2));
    ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "031091", "*** PHYSICAL DATA ***", true));
    // F1 says what Esc and F10 do with the date's changes.
    s.send_key(keys::kF1);
    WAIT_FOR(s, " KEYS: PHYSICAL DATA ");
    WAIT_FOR(s, "finished: keep the date's changes");
    WAIT_FOR(s, "back: discard the date's changes");
    s.send_key(keys::kEsc);
    ASSERT_TRUE(s.wait_for_text_gone("Press -ESC- to close.")) << s.screen_text();

    // A new lowest weight, accepted, and a first body fat; then Esc.
    s.type("180");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "\"180\" will be the \"LOWEST\" no. ever recorded in your");
    s.send_key(keys::kEnter);  // YES
    ASSERT_TRUE(s.wait_for_text_gone("previously recorded.")) << s.screen_text();
    s.type("20");
    s.send_key(keys::kEnter);
    s.send_key(keys::kEsc);

    // The same date again: the day and its marks as they were.
    ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "031091", "*** PHYSICAL DATA ***", false));
    EXPECT_TRUE(s.wait_for_text_at(4, 8, "Weight(lbs)  190")) << s.screen_text();
    s.send_key(keys::kF8);
    WAIT_FOR(s, "Press any key to continue on!");
    EXPECT_TRUE(s.wait_for_text_at(10, 47, "First ever              190")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(11, 47, "Highest ever            200")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(12, 47, "Lowest ever             185")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(13, 47, "Month-To-Date Average   190")) << s.screen_text();
    s.type(" ");
    ASSERT_TRUE(s.wait_for_text_gone("Press any key to continue on!")) << s.screen_text();
    s.send_key(keys::kDown);
    s.send_key(keys::kF8);
    WAIT_FOR(s, "Press any key to continue on!");
    EXPECT_TRUE(s.wait_for_text_at(10, 47, "First ever                0")) << s.screen_text();
    s.type(" ");
    ASSERT_TRUE(s.wait_for_text_gone("Press any key to continue on!")) << s.screen_text();
    s.send_key(keys::kEsc);
    ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  }
  EXPECT_EQ(read_file_bytes(data.path() / "f1.dat"), f1_before);
  store::MasterImage saved;
  ASSERT_TRUE(load_image(data.path() / "fty.dat", saved));
  EXPECT_EQ(marks_of(saved), marks_before);
  EXPECT_EQ(store::physical_marks(saved, store::mark_lowest).value(kWeight), 185);
  EXPECT_EQ(store::physical_marks(saved, store::mark_last).value(kBodyFat), 0);
  EXPECT_EQ(store::month_summary(saved, 0).physical_summary(kWeight), 190);
  std::string screen;
  EXPECT_EQ(check(data.path(), &screen), 0) << screen;

  // F10 keeps them.
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "3. PHYSICAL MEASUREMENTS", 2));
    ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "031091", "*** PHYSICAL DATA ***", true));
    s.type("180");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "\"180\" will be the \"LOWEST\" no. ever recorded in your");
    s.send_key(keys::kEnter);  // YES
    ASSERT_TRUE(s.wait_for_text_gone("previously recorded.")) << s.screen_text();
    s.send_key(keys::kF10);
    ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  }
  ASSERT_TRUE(load_image(data.path() / "fty.dat", saved));
  EXPECT_EQ(store::physical_marks(saved, store::mark_lowest).value(kWeight), 180);
  EXPECT_EQ(store::physical_marks(saved, store::mark_last).value(kWeight), 180);
  EXPECT_EQ(store::month_summary(saved, 0).physical_summary(kWeight), 180);
  EXPECT_EQ(check(data.path(), &screen), 0) << screen;
}

}  // namespace
}  // namespace norbix::e2e
