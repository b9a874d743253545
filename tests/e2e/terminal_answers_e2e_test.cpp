// The terminal's answers to the graphics queries never reach the screens
// as keys, whenever they come and whatever they say, and a terminal that
// answers nothing does not hold the program up: norbix on pseudo-terminals
// that answer as a silent terminal, a slow link (the answers 1.5 s late, or
// only when the test lets them go) and mlterm (XTSMGRAPHICS answered with
// item 1, status 3) would.  How long start-up takes on each is measured in
// bench/startup_bench.cpp, not here.
#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "norbix_session.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

constexpr const char* kToday = "063024";

// Demo data from the built norbix-tool.
bool make_demo(const std::filesystem::path& dir) {
  SessionOptions o;
  o.program = build_dir() + "/norbix-tool";
  o.args = {"demo", dir.string(), "--seed", "5", "--months", "6", "--end", "06/30/24"};
  VtermSession s(o);
  return s.wait_exit(120000) == 0;
}

SessionOptions norbix_on(const std::filesystem::path& data) {
  SessionOptions o;
  o.program = build_dir() + "/norbix";
  o.env = {{"NORBIX_DATA_DIR", data.string()}};
  return o;
}

// What a sixel terminal answers to each query, as xterm -ti vt340 does.
void answer_as_xterm(SessionOptions& o) {
  o.device_attributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
  o.answers = {{"\x1b[?2;1;0S", "\x1b[?2;0;640;350S"}, {"\x1b[?2;4;0S", "\x1b[?2;0;1000;1000S"}};
}

// Waits until every held answer has gone to the program and it has taken
// them.
void let_answers_arrive(VtermSession& s) {
  for (int waited = 0; s.answers_held() && waited < kDefaultWaitMs; waited += 50) s.pump(50);
  ASSERT_FALSE(s.answers_held());
  ASSERT_TRUE(s.settle());
}

// The opening screens one after another, each seen and left with a key,
// the drive choice kept as offered, today's date, the main menu, and out.
// `at_welcome` and `at_drives` run while those screens wait for a key.
template <class AtWelcome, class AtDrives>
void through_the_opening(VtermSession& s, AtWelcome at_welcome, AtDrives at_drives) {
  ASSERT_TRUE(s.started());
  WAIT_FOR(s, "Press any key to continue.");
  at_welcome();
  // Still the welcome screen: no answer was taken as a key.
  WAIT_FOR(s, "Press any key to continue.");
  s.type(" ");
  WAIT_FOR(s, "**** A Few Basic Thoughts ****");
  s.type(" ");
  WAIT_FOR(s, "Data Drive Selection");
  const std::string drives = s.screen_text();
  at_drives();
  EXPECT_EQ(s.screen_text(), drives) << "the answers moved the drive choice";
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "TODAY'S DATE:");
  s.type(kToday);
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "**** MAIN MENU. ****");
  ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, -1));
  EXPECT_EQ(s.wait_exit(), 0);
}

class TerminalAnswersE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(data_.path().empty());
    ASSERT_TRUE(make_demo(data_.path()));
  }
  testing::TempDir data_{"e2e-answers"};
};

TEST_F(TerminalAnswersE2eTest, ASilentTerminalShowsTheFirstScreens) {
  SessionOptions o = norbix_on(data_.path());
  o.silent = true;
  VtermSession s(o);
  ASSERT_NO_FATAL_FAILURE(through_the_opening(
      s, [] {}, [] {}));
}

TEST_F(TerminalAnswersE2eTest, AnswersOneAndAHalfSecondsLateAreNoKeys) {
  SessionOptions o = norbix_on(data_.path());
  answer_as_xterm(o);
  o.answer_delay_ms = 1500;
  VtermSession s(o);
  ASSERT_NO_FATAL_FAILURE(through_the_opening(
      s, [&] { ASSERT_NO_FATAL_FAILURE(let_answers_arrive(s)); }, [] {}));
  // Everything was asked: the sizes too.
  EXPECT_NE(s.output().find("\x1b[?2;4;0S"), std::string::npos);
}

TEST_F(TerminalAnswersE2eTest, AnswersThatComeAtTheDriveChoiceAreNoKeys) {
  SessionOptions o = norbix_on(data_.path());
  answer_as_xterm(o);
  o.answers.emplace_back("\x1b[14t", "\x1b[4;350;640t");
  o.hold_answers = true;
  VtermSession s(o);
  ASSERT_NO_FATAL_FAILURE(through_the_opening(
      s, [] {},
      [&] {
        s.release_answers();
        ASSERT_NO_FATAL_FAILURE(let_answers_arrive(s));
      }));
}

TEST_F(TerminalAnswersE2eTest, MltermsAnswersAreNoKeys) {
  SessionOptions o = norbix_on(data_.path());
  o.device_attributes = "\x1b[?63;1;2;3;4;7;29c";
  o.answers = {{"\x1b[?2;1;0S", "\x1b[?1;3;0S"}, {"\x1b[?2;4;0S", "\x1b[?1;3;0S"}};
  VtermSession s(o);
  ASSERT_NO_FATAL_FAILURE(through_the_opening(
      s, [] {}, [] {}));
}

}  // namespace
}  // namespace norbix::e2e
