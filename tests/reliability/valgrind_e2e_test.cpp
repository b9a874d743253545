// A whole session of the real norbix under valgrind: start-up, data entry
// on two dates with a record notice and the statistics window, saving on
// leaving, and EXIT.  Valgrind must report no memory error and
// no leak (definitely or indirectly lost).
//
// Valgrind cannot run a program built with the sanitizers, so this test
// runs the norbix named by NORBIX_PLAIN_NORBIX, a build without them
// (scripts/test.sh makes one); without it the test says it skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "norbix_session.h"
#include "program_rig.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

using norbix::testing::TempDir;

// Valgrind makes everything many times slower.
constexpr int kWaitMs = 120000;

#define WAIT_LONG(session, text)                                                           \
  ASSERT_TRUE((session).wait_for_text(text, kWaitMs)) << "waiting for: " << (text) << "\n" \
                                                      << (session).screen_text()

TEST(ValgrindE2eTest, ASessionLeaksNothingAndTouchesNoBadMemory) {
  const char* plain = std::getenv("NORBIX_PLAIN_NORBIX");
  if (plain == nullptr || *plain == '\0' || access(plain, X_OK) != 0) {
    GTEST_SKIP() << "skipped: NORBIX_PLAIN_NORBIX names no norbix built without sanitizers";
  }
  if (access("/usr/bin/valgrind", X_OK) != 0) GTEST_SKIP() << "skipped: valgrind is not installed";

  TempDir dir;
  ASSERT_TRUE(write_data_files(dir.path(), testing::rig_master())) << dir.path();
  const std::string report = (dir.path() / "valgrind.txt").string();

  SessionOptions o;
  o.program = "/usr/bin/valgrind";
  o.args = {"--quiet",
            "--leak-check=full",
            "--show-leak-kinds=definite,indirect",
            "--errors-for-leak-kinds=definite,indirect",
            "--error-exitcode=99",
            "--log-file=" + report,
            plain};
  o.env = {{"NORBIX_DATA_DIR", dir.path().string()}, {"NORBIX_GRAPHICS", "none"}};
  VtermSession s(o);
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "030591", kWaitMs));

  // Data entry: two days, the second a new highest value to confirm, and
  // the statistics window.
  s.send_key(keys::kEnter);
  WAIT_LONG(s, "Data Entry Date:");
  s.type("030491");
  s.send_key(keys::kEnter);
  WAIT_LONG(s, "PRELOAD DATA?");
  s.type("n");
  WAIT_LONG(s, "*** AEROBIC EXERCISE ***");
  s.type("30");
  s.send_key(keys::kEnter);
  WAIT_LONG(s, "DS =  Units of distance.");
  s.send_key(keys::kF10);
  WAIT_LONG(s, "Data Entry Date:");
  s.type("030591");
  s.send_key(keys::kEnter);
  WAIT_LONG(s, "*** AEROBIC EXERCISE ***");
  s.type("40");
  s.send_key(keys::kEnter);
  WAIT_LONG(s, "recorded as the new \"HIGHEST\" no.?");
  s.send_key(keys::kEnter);
  WAIT_LONG(s, "DS =  Units of distance.");
  s.send_key(keys::kF8);
  WAIT_LONG(s, "Month-To-Date");
  s.send_key(keys::kEsc);
  // An Esc is told from the start of an escape sequence by the time
  // until the next key: wait for it to be taken before sending more.
  ASSERT_TRUE(s.wait_for_text_gone("Month-To-Date", kWaitMs)) << s.screen_text();
  s.send_key(keys::kF10);
  WAIT_LONG(s, "Data Entry Date:");
  s.send_key(keys::kEsc);
  WAIT_LONG(s, "Press  ENTER  to Exit and Save the Data Entered!");
  s.send_key(keys::kEnter);
  WAIT_LONG(s, "**** MAIN MENU. ****");

  s.send_key(keys::kLeft);
  WAIT_LONG(s, "1. EXIT");
  s.send_key(keys::kEnter);
  WAIT_LONG(s, "Are yoy sure you want to exit?");
  s.send_key(keys::kCtrlF10);
  const std::optional<int> status = s.wait_exit(kWaitMs);
  std::ifstream in(report);
  const std::string log(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(status, 0) << "valgrind reported:\n" << log;
  EXPECT_TRUE(log.find("definitely lost") == std::string::npos) << log;
}

}  // namespace
}  // namespace norbix::e2e
