// The exercise lists screen in the real program: a list filled from the
// master list and edited by hand is in fty.dat and on the screen again
// after a restart.
#include <gtest/gtest.h>
#include <stdlib.h>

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
    char name[] = "/tmp/norbix-lists-e2e-XXXXXX";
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
// 03/05/91: the active months are DEC 90 .. MAR 91, every list empty.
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

// SETUP / EXERCISE LISTS from the main menu's first bar.
void open_exercise_lists(VtermSession& s) {
  s.send_key(keys::kRight);
  s.send_key(keys::kRight);
  ASSERT_TRUE(s.wait_for_text("EXERCISE LISTS")) << s.screen_text();
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("1. Maintain Existing Exercise Lists.")) << s.screen_text();
}

// From the exercise lists menu out of the program: -EXIT-, then EXIT/MISC
// (the bar after SETUP) / 1. EXIT, confirmed with Ctrl-F10.
void leave_program(VtermSession& s) {
  s.type("3");
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("MAIN MENU.")) << s.screen_text();
  s.send_key(keys::kRight);
  ASSERT_TRUE(s.wait_for_text("1. EXIT")) << s.screen_text();
  s.send_key(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text("Are yoy sure you want to exit?")) << s.screen_text();
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

std::string master_name(const std::vector<std::uint8_t>& famlist, std::size_t i) {
  store::AerobicMasterList list;
  std::copy_n(famlist.begin(), std::min(famlist.size(), list.bytes.size()), list.bytes.begin());
  return store::master_list_entry(list, i).name();
}

// Cells (row, col) .. (row, col + n - 1) as UTF-8.
std::string cells(VtermSession& s, int row, int col, int n) {
  std::string out;
  for (int c = col; c < col + n; ++c) out += s.cell(row, c).text;
  return out;
}

std::string padded(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

TEST(ListsE2eTest, AMasterSelectionEditedByHandSurvivesARestart) {
  DataDir data;
  ASSERT_FALSE(data.path().empty());
  ASSERT_TRUE(create_data_files(data.path()));
  const std::vector<std::uint8_t> famlist = read_file(build_dir() + "/famlist.dat");
  ASSERT_EQ(famlist.size(), store::famlist_size) << "famlist.dat beside the program";

  {
    VtermSession s(norbix_on(data.path()));
    ASSERT_NO_FATAL_FAILURE(start_to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_exercise_lists(s));

    // Select from the master list: five exercises, numbered out of order.
    s.type("2");
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("NOTE: When selecting prenamed exercises")) << s.screen_text();
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("MASTER LIST OF AEROBIC EXERCISES.")) << s.screen_text();
    const char* numbers[10] = {"2", "", "4", "", "1", "", "", "5", "", "3"};
    for (const char* n : numbers) {
      s.type(n);
      s.send_key(keys::kEnter);
    }
    s.send_key(keys::kF10);
    ASSERT_TRUE(s.wait_for_text("1. Maintain Existing Exercise Lists.")) << s.screen_text();

    // Maintenance: rename personal exercise 2.
    s.type("1");
    s.send_key(keys::kEnter);
    s.send_key(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("PERSONAL LIST OF AEROBIC EXERCISES.")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text_at(5, 51, master_name(famlist, 0))) << s.screen_text();
    for (int i = 0; i < 3; ++i) s.send_key(keys::kTab);  // entry 1's name
    s.send_key(keys::kF2);
    s.type("morning run");
    s.send_key(keys::kF10);
    ASSERT_TRUE(s.wait_for_text("1. Maintain Existing Exercise Lists.")) << s.screen_text();
    ASSERT_NO_FATAL_FAILURE(leave_program(s));
  }

  const std::vector<std::uint8_t> fty = read_file(data.path() / "fty.dat");
  ASSERT_EQ(fty.size(), store::tysize);
  store::MasterImage saved;
  std::copy(fty.begin(), fty.end(), saved.bytes.begin());
  struct Expected {
    int personal_no;
    int master_no;
    std::string name;
  };
  const std::vector<Expected> expected = {
      {1, 5, master_name(famlist, 4)},  {2, 1, "MORNING RUN"},
      {3, 10, master_name(famlist, 9)}, {4, 3, master_name(famlist, 2)},
      {5, 8, master_name(famlist, 7)},
  };
  for (std::size_t r = 0; r < store::aerobic_count; ++r) {
    const store::ConstListEntry e = store::aerobic_list(saved, r);
    if (r < expected.size()) {
      EXPECT_EQ(e.personal_no(), expected[r].personal_no) << "position " << r;
      EXPECT_EQ(e.master_no(), expected[r].master_no) << "position " << r;
      EXPECT_EQ(e.name(), expected[r].name) << "position " << r;
    } else {
      for (std::uint8_t b : e.bytes()) ASSERT_EQ(b, 0) << "position " << r;
    }
  }

  {
    VtermSession s(norbix_on(data.path()));
    ASSERT_NO_FATAL_FAILURE(start_to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_exercise_lists(s));
    s.send_key(keys::kEnter);  // 1. Maintain
    s.send_key(keys::kEnter);  // Aerobic
    ASSERT_TRUE(s.wait_for_text("PERSONAL LIST OF AEROBIC EXERCISES.")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text_at(5, 51, "MORNING RUN")) << s.screen_text();
    for (std::size_t r = 0; r < expected.size(); ++r) {
      const int row = 5 + static_cast<int>(r / 2);
      const int col = r % 2 == 0 ? 7 : 45;
      EXPECT_EQ(cells(s, row, col, 2), " " + std::to_string(expected[r].personal_no))
          << s.screen_text();
      EXPECT_EQ(cells(s, row, col + 6, 24), padded(expected[r].name, 24)) << s.screen_text();
    }
    EXPECT_EQ(cells(s, 7, 45, 2), " 0");  // the sixth entry is empty
    s.send_key(keys::kF10);
    ASSERT_TRUE(s.wait_for_text("1. Maintain Existing Exercise Lists.")) << s.screen_text();
    ASSERT_NO_FATAL_FAILURE(leave_program(s));
  }
}

}  // namespace
}  // namespace norbix::e2e
