// The BODYBUILDING EXERCISE screen in the real program: a personal list
// filled from the master list, sets entered on two dates, the totals row
// and the statistics window on the screen, the values in the data files
// and on the screen again after a restart.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/create.h"
#include "store/images.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

class DataDir {
 public:
  DataDir() {
    char name[] = "/tmp/norbix-bodybuilding-e2e-XXXXXX";
    if (::mkdtemp(name) != nullptr) path_ = name;
  }
  ~DataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// The data files as CREATE DATA FILES leaves them for a start date of
// 03/05/91: the active months are DEC 90 .. MAR 91 (MAR 91 in f1.dat),
// every list empty.
bool create_data_files(const std::filesystem::path& dir) {
  const auto image = store::create_master_image({"ANN", "B", "COOK", "01/02/60", "03/05/91"});
  if (!image) return false;
  write_file(dir / "fty.dat", image->bytes.data(), image->bytes.size());
  const store::MonthlyImage month;
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    write_file(dir / name, month.bytes.data(), month.bytes.size());
  }
  return true;
}

template <class Image>
bool load(const std::filesystem::path& path, Image& image) {
  const std::vector<std::uint8_t> bytes = read_file(path);
  if (bytes.size() != image.bytes.size()) return false;
  std::copy(bytes.begin(), bytes.end(), image.bytes.begin());
  return true;
}

SessionOptions norbix_on(const std::filesystem::path& data) {
  SessionOptions o;
  o.program = build_dir() + "/norbix";
  o.env = {{"NORBIX_DATA_DIR", data.string()}};
  return o;
}

// From the welcome screen to the main menu, on the program's own place and
// with the date of the newest month typed in (the system date is not used).
void start_to_main_menu(VtermSession& s) {
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text("Press any key to continue.")) << s.screen_text();
  s.type(" ");
  ASSERT_TRUE(s.wait_for_text("A Few Basic Thoughts")) << s.screen_text();
  s.type(" ");
  ASSERT_TRUE(s.wait_for_text("Data Drive Selection")) << s.screen_text();
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("TODAY'S DATE:")) << s.screen_text();
  s.type("030591");
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("MAIN MENU.")) << s.screen_text();
}

// SETUP / EXERCISE LISTS, 2. select from the master list, Bodybuilding:
// master exercises 1, 2 and 3 become personal exercises 1, 2 and 3.
void fill_bodybuilding_list(VtermSession& s) {
  s.send_key(keys::kRight);
  s.send_key(keys::kRight);
  ASSERT_TRUE(s.wait_for_text("EXERCISE LISTS")) << s.screen_text();
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("1. Maintain Existing Exercise Lists.")) << s.screen_text();
  s.type("2");
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("NOTE: When selecting prenamed exercises")) << s.screen_text();
  s.type("2");
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("MASTER LIST OF BODYBUILDING EXERCISES.")) << s.screen_text();
  for (const char* n : {"1", "2", "3"}) {
    s.type(n);
    s.send_key(keys::kEnter);
  }
  s.send_key(keys::kF10);
  ASSERT_TRUE(s.wait_for_text("1. Maintain Existing Exercise Lists.")) << s.screen_text();
  s.type("3");  // -EXIT-
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("MAIN MENU.")) << s.screen_text();
}

// UPDATE RECORDS / 2. BODYBUILDING from bar `bar` of the main menu, the
// entry date typed (or taken as it stands when `date` is empty), PRELOAD
// DATA? answered NO.
void open_bodybuilding(VtermSession& s, int bar, const char* date) {
  for (int i = 0; i < bar; ++i) s.send_key(keys::kLeft);
  ASSERT_TRUE(s.wait_for_text("2. BODYBUILDING")) << s.screen_text();
  s.send_key(keys::kDown);
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("Data Entry Date:")) << s.screen_text();
  s.type(date);
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("PRELOAD DATA?")) << s.screen_text();
  s.type("n");
  ASSERT_TRUE(s.wait_for_text("*** BODYBUILDING EXERCISE ***")) << s.screen_text();
}

// Leaves the date, then data entry (saving), back at the main menu.
void leave_bodybuilding(VtermSession& s) {
  s.send_key(keys::kF10);
  ASSERT_TRUE(s.wait_for_text("Data Entry Date:")) << s.screen_text();
  s.send_key(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text("to Exit and Save the Data Entered!")) << s.screen_text();
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("MAIN MENU.")) << s.screen_text();
}

// From the main menu on its first bar: EXIT/MISC / 1. EXIT with Ctrl-F10.
void leave_program(VtermSession& s) {
  for (int i = 0; i < 3; ++i) s.send_key(keys::kRight);
  ASSERT_TRUE(s.wait_for_text("1. EXIT")) << s.screen_text();
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("Are yoy sure you want to exit?")) << s.screen_text();
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

std::string master_name(const std::vector<std::uint8_t>& fbmlist, std::size_t i) {
  store::BodybuildingMasterList list;
  std::copy_n(fbmlist.begin(), std::min(fbmlist.size(), list.bytes.size()), list.bytes.begin());
  return store::master_list_entry(list, i).name();
}

std::string padded(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// List row `line` as the screen shows it: window columns 1..55 of window
// row 5 + line, the window's inside starting at screen row 1, column 1.
std::string list_row(VtermSession& s, int line) {
  std::string out;
  for (int c = 2; c <= 56; ++c) out += s.cell(6 + line, c).text;
  return out;
}

TEST(BodybuildingE2eTest, SetsOnTwoDatesAreShownSavedAndThereAfterARestart) {
  DataDir data;
  ASSERT_FALSE(data.path().empty());
  ASSERT_TRUE(create_data_files(data.path()));
  const std::vector<std::uint8_t> fbmlist = read_file(build_dir() + "/fbmlist.dat");
  ASSERT_EQ(fbmlist.size(), store::fbmlist_size) << "fbmlist.dat beside the program";
  const std::string first_row =
      "001│" + padded(master_name(fbmlist, 0), 24) + "│   2 │  18 │  1,960│  0.7│";
  const std::string second_row =
      "002│" + padded(master_name(fbmlist, 1), 24) + "│   1 │   5 │ 10,000│  2.0│";

  {
    VtermSession s(norbix_on(data.path()));
    ASSERT_NO_FATAL_FAILURE(start_to_main_menu(s));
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
    ASSERT_NO_FATAL_FAILURE(leave_program(s));
  }

  store::MonthlyImage month;
  ASSERT_TRUE(load(data.path() / "f1.dat", month));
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
  ASSERT_TRUE(load(data.path() / "fty.dat", master));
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
    VtermSession s(norbix_on(data.path()));
    ASSERT_NO_FATAL_FAILURE(start_to_main_menu(s));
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
    ASSERT_NO_FATAL_FAILURE(leave_program(s));
  }
}

}  // namespace
}  // namespace norbix::e2e
