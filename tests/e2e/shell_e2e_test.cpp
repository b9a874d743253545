// The real norbix on a pseudo-terminal, as a new user meets it: an empty
// data directory, the opening screens, CREATE DATA FILES, and a second run
// on the new files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vterm_session.h"

namespace norbix::e2e {
namespace {

class DataDir {
 public:
  DataDir() {
    char name[] = "/tmp/norbix-e2e-XXXXXX";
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

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

SessionOptions norbix_in(const DataDir& dir) {
  SessionOptions o;
  o.program = build_dir() + "/norbix";
  o.env = {{"NORBIX_DATA_DIR", dir.path().string()}};
  return o;
}

// Waits for `text`; on a timeout the test fails showing the screen.
#define WAIT_FOR(session, text)                                                   \
  ASSERT_TRUE((session).wait_for_text(text)) << "waiting for: " << (text) << "\n" \
                                             << (session).screen_text()

// Welcome, A Few Basic Thoughts, the drive pop-up with the current drive.
void open_to_the_drive_choice(VtermSession& s) {
  ASSERT_TRUE(s.started());
  WAIT_FOR(s, "Welcome to");
  s.type(" ");
  WAIT_FOR(s, "**** A Few Basic Thoughts ****");
  s.type(" ");
  WAIT_FOR(s, "Data Drive Selection");
  s.send_key(keys::kEnter);
}

TEST(ShellE2eTest, ANewUserCreatesTheDataFilesAndStartsAgain) {
  DataDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::vector<std::uint8_t> created;
  {
    VtermSession s(norbix_in(dir));
    ASSERT_NO_FATAL_FAILURE(open_to_the_drive_choice(s));
    WAIT_FOR(s, "Unable to open or find a file for reading.");
    s.send_key(keys::kDown);
    s.send_key(keys::kEnter);  // 2. OPEN NEW FILE
    WAIT_FOR(s, "TODAY'S DATE:");
    // The empty master image has no month yet, so any date is later.
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "PLEASE VERIFY THE DATE!");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "**** MAIN MENU. ****");
    s.send_key(keys::kLeft);
    s.send_key(keys::kUp);  // EXIT/MISC, 3. CREATE DATA FILES
    WAIT_FOR(s, "3. CREATE DATA FILES");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "This installation procedure is used to create data files");
    s.send_key(keys::kCtrlF10);
    WAIT_FOR(s, "Date-of-Birth:");
    for (const char* typed : {"jane", "q", "doe", "070460"}) {
      s.type(typed);
      s.send_key(keys::kEnter);
    }
    s.type("030591");  // the start date, over today's
    WAIT_FOR(s, "Start Date: 03/05/91");
    EXPECT_TRUE(s.wait_for_text("First:  JANE")) << s.screen_text();
    s.send_key(keys::kF10);
    WAIT_FOR(s, "To take the final step in creating new data files.");
    s.send_key(keys::kCtrlF10);
    EXPECT_EQ(s.wait_exit(), 111) << s.screen_text();
  }
  created = file_bytes(dir.path() / "fty.dat");
  ASSERT_EQ(created.size(), 50550u);
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    EXPECT_EQ(file_bytes(dir.path() / name), std::vector<std::uint8_t>(60264, 0)) << name;
  }
  // The name as the title lines show it, at its place in the master file.
  EXPECT_EQ(std::string(created.begin() + 43, created.begin() + 53), "JANE Q DOE");

  {
    VtermSession s(norbix_in(dir));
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
    s.send_key(keys::kLeft);
    WAIT_FOR(s, "1. EXIT");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "Are yoy sure you want to exit?");
    s.send_key(keys::kCtrlF10);
    EXPECT_EQ(s.wait_exit(), 0) << s.screen_text();
  }
  EXPECT_EQ(file_bytes(dir.path() / "fty.dat"), created);
}

TEST(ShellE2eTest, CommandLine) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* shown;
  } cases[] = {
      {{"--version"}, 0, "norbix "},
      {{"--help"}, 0, "NORBIX_DATA_DIR"},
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
    s.pump(100);
    EXPECT_NE(s.output().find(c.shown), std::string::npos) << s.output();
  }
}

}  // namespace
}  // namespace norbix::e2e
