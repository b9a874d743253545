// The exercise lists screen in the real program: a list filled from the
// master list and edited by hand is in fty.dat and on the screen again
// after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "store/images.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

// From the exercise lists menu out of the program: -EXIT-, then EXIT/MISC
// (the bar after SETUP) / 1. EXIT, confirmed with Ctrl-F10.
void leave_program(VtermSession& s) {
  ASSERT_NO_FATAL_FAILURE(leave_exercise_lists(s));
  ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 1));
}

std::string master_name(const std::vector<std::uint8_t>& famlist, std::size_t i) {
  store::AerobicMasterList list;
  std::copy_n(famlist.begin(), std::min(famlist.size(), list.bytes.size()), list.bytes.begin());
  return store::master_list_entry(list, i).name();
}

TEST(ListsE2eTest, AMasterSelectionEditedByHandSurvivesARestart) {
  DataDir data("lists-e2e");
  ASSERT_FALSE(data.path().empty());
  ASSERT_TRUE(create_data_files(data.path(), {"ANN", "B", "COOK", "01/02/60", "03/05/91"}));
  const std::vector<std::uint8_t> famlist = read_file_bytes(build_dir() + "/famlist.dat");
  ASSERT_EQ(famlist.size(), store::famlist_size) << "famlist.dat beside the program";

  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
    ASSERT_NO_FATAL_FAILURE(open_exercise_lists(s));

    // Select from the master list: five exercises, numbered out of order.
    ASSERT_NO_FATAL_FAILURE(
        select_from_master(s, MasterList::kAerobic, {"2", "", "4", "", "1", "", "", "5", "", "3"}));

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

  const std::vector<std::uint8_t> fty = read_file_bytes(data.path() / "fty.dat");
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
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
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
