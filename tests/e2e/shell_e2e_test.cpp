// The real norbix on a pseudo-terminal, as a new user meets it: an empty
// data directory, the opening screens, CREATE DATA FILES, and a second run
// on the new files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

TEST(ShellE2eTest, ANewUserCreatesTheDataFilesAndStartsAgain) {
  DataDir dir("shell-e2e");
  ASSERT_FALSE(dir.path().empty());
  std::vector<std::uint8_t> created;
  {
    VtermSession s = start_norbix(dir.path());
    // Today's date as the system gives it; the start date typed over it.
    ASSERT_NO_FATAL_FAILURE(create_data_files_on_screen(s, {.today = "",
                                                            .first = "jane",
                                                            .middle = "q",
                                                            .last = "doe",
                                                            .birth = "070460",
                                                            .start = "030591",
                                                            .start_shown = "03/05/91",
                                                            .first_shown = "JANE"}));
  }
  created = read_file_bytes(dir.path() / "fty.dat");
  ASSERT_EQ(created.size(), 50550u);
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    EXPECT_EQ(read_file_bytes(dir.path() / name), std::vector<std::uint8_t>(60264, 0)) << name;
  }
  // The name as the title lines show it, at its place in the master file.
  EXPECT_EQ(std::string(created.begin() + 43, created.begin() + 53), "JANE Q DOE");

  {
    VtermSession s = start_norbix(dir.path());
    ASSERT_NO_FATAL_FAILURE(open_to_the_drive_choice(s));
    WAIT_FOR(s, "TODAY'S DATE:");
    // The active months are already on this screen; a date in the newest
    // month is taken without a question.
    WAIT_FOR(s, " DEC 90  JAN 91  FEB 91  MAR 91 ");
    s.type("031091");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "**** MAIN MENU. ****");
    EXPECT_TRUE(s.wait_for_text_at(22, " Your four (4) Active Monthly Files. ")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text_at(23, " DEC 90  JAN 91  FEB 91  MAR 91 ")) << s.screen_text();
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, -1));
  }
  EXPECT_EQ(read_file_bytes(dir.path() / "fty.dat"), created);
}

TEST(ShellE2eTest, CommandLine) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* shown;
  } cases[] = {
      {{"--version"}, 0, "norbix "},
      {{"--help"}, 0, "NORBIX_DATA_DIR"},
      {{"-h"}, 0, "~/.local/share/norbix"},
      {{"--frobnicate"}, 2, "unknown option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    SessionOptions o;
    o.program = build_dir() + "/norbix";
    o.args = c.args;
    VtermSession s(o);
    ASSERT_TRUE(s.started());
    EXPECT_EQ(s.wait_exit(), c.status);
    EXPECT_NE(s.output().find(c.shown), std::string::npos) << s.output();
  }
}

}  // namespace
}  // namespace norbix::e2e
