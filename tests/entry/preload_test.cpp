/*
 * Checks the question whether exercises are preloaded with earlier data, and the switch texts on
 * the main window that show the preload and notice settings. Each question test queues its keys,
 * calls ask_preload and then studies the screens gathered at the key requests, reading the
 * highlight from cell colours. The answer is read back from the preload flag in the master image,
 * which also decides which line is lit at the start.
 */
#include "entry/preload.h"

#include <gtest/gtest.h>

#include "shell/program_fixture.h"

namespace norbix::testing {
namespace {

class PreloadTest : public ProgramTest {
 protected:
  PreloadTest() {
    main = open_main_window();
    kit.print_at(main, 8, 0, std::string(78, 'x'));
  }
  // The returned object is a view: setting a field through it changes program->pty, which is how a
  // test plants the flag that ask_preload reads.
  store::MasterFields master() { return store::master_fields(program->pty); }

  // Which answer a screen shows highlighted: the five cells of " NO  " at
  // screen row 19 or of " YES " at row 20, from screen column 31.
  std::string highlighted(const ScreenBuffer& s) const {
    // All five cells must have the highlight colour, so a bar that is too short does not count as
    // lit.
    auto lit = [&](int row) {
      for (int c = 31; c < 36; ++c) {
        if (s.attr_at(row, c) != kit.attr_of(10)) return false;
      }
      return true;
    };
    const bool no = lit(19), yes = lit(20);
    // Both lines lit, or neither, gives "?", which equals no expected answer and so fails the
    // comparison.
    return no && !yes ? "NO" : yes && !no ? "YES" : "?";
  }
  // Covers each screen seen since the test began, so a caller that asks more than once must cut
  // off the older part.
  std::vector<std::string> highlights() const {
    std::vector<std::string> out;
    for (const ScreenBuffer& s : seen()) out.push_back(highlighted(s));
    return out;
  }

  WindowId main = -1;
};

TEST_F(PreloadTest, TheBox) {
  term.push(keys::kEnter);
  ask_preload(*program);
  ASSERT_EQ(seen().size(), 1u);
  const ScreenBuffer& s = seen()[0];
  EXPECT_EQ(screen_rows(s, 4, 22, 14, 52),
            (Lines{
                "┌──────────────────────────────────────────────────┐",
                "│                                                  │",
                "│   Norbix can PRELOAD each exercise, with data    │",
                "│   entered the last time you entered data in the  │",
                "│   selected exercise.  This feature can save you  │",
                "│   work when the data you want to enter this time │",
                "│   is similar to the data you entered last time.  │",
                "│   CAUTION:  This feature also makes it just as   │",
                "│   easy to delete and enter incorrect data.       │",
                "│   If you use PRELOAD and then find you need to   │",
                "│   change or alter any data, just type over or    │",
                "│   delete(F2) the incorrect data and enter new    │",
                "│   data.                                          │",
                "│                                                  │",
                "│                 PRELOAD DATA?                    │",
                "│                 NO                               │",
                "│                 YES                              │",
                "│                                                  │",
                "└──────────────────────────────────────────────────┘",
            }));
  EXPECT_EQ(s.attr_at(4, 14), kit.attr_of(10));  // border
  EXPECT_EQ(s.attr_at(6, 18), kit.attr_of(2));   // text
  // "CAUTION:" fills columns 18 to 25; the blank at 26 is back in the text colour.
  EXPECT_EQ(s.attr_at(11, 18), kit.attr_of(5));  // "CAUTION:"
  EXPECT_EQ(s.attr_at(11, 25), kit.attr_of(5));
  EXPECT_EQ(s.attr_at(11, 26), kit.attr_of(2));
  // Afterwards the screen and the current window are as they were.
  EXPECT_EQ(kit.current_window(), main);
  EXPECT_EQ(kit.compose().row_text(9, 1, 78), std::string(78, 'x'));
}

TEST_F(PreloadTest, KeysChooseTheAnswer) {
  // The letters y and n answer at once, in either case and without Enter, so just one screen is
  // seen. The arrows only move the bar, and a second Down on YES stays there instead of wrapping
  // to NO.
  const struct {
    std::int16_t start;
    std::initializer_list<Key> keys;
    std::int16_t answer;
    std::vector<std::string> shown;  // the highlight at each key asked for
  } cases[] = {
      {0, {keys::kEnter}, 0, {"NO"}},
      {1, {keys::kEnter}, 1, {"YES"}},
      {0, {keys::kDown, keys::kEnter}, 1, {"NO", "YES"}},
      {0, {keys::kDown, keys::kDown, keys::kUp, keys::kEnter}, 0, {"NO", "YES", "YES", "NO"}},
      {0, {'y'}, 1, {"NO"}},
      {0, {'Y'}, 1, {"NO"}},
      {1, {'n'}, 0, {"YES"}},
      {1, {'N'}, 0, {"YES"}},
      // Esc is not an answer; nor is any other key.
      {0,
       {keys::kEsc, keys::kDown, keys::kEsc, 'x', keys::kEnter},
       1,
       {"NO", "NO", "YES", "YES", "YES"}},
      // A damaged flag shows NO and Enter keeps NO.
      {5, {keys::kEnter}, 0, {"NO"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.shown));
    master().set_preload_flag(c.start);
    term.push(c.keys);
    // The list of screens grows over the whole loop; this mark separates the current case's
    // screens from those of earlier cases.
    const std::size_t before = seen().size();
    ask_preload(*program);
    EXPECT_EQ(master().preload_flag(), c.answer);
    // A key left over would mean the question closed too early, for instance on Esc.
    EXPECT_EQ(term.keys_left(), 0u);
    const std::vector<std::string> all = highlights();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              c.shown);
  }
}

TEST_F(PreloadTest, WithoutItsWindowTheProgramEnds) {
  // Uses up the kit's windows, so that the question cannot open its own.
  while (kit.window_open(1, 1, 1, 0) >= 0) {
  }
  term.push({' ', ' '});  // the console error box and its special code
  EXPECT_THROW(ask_preload(*program), ProgramEnd);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_NE(program->deferred_stderr.find("Memory-Error!"), std::string::npos);
  EXPECT_NE(program->deferred_stderr.find("Error message 2"), std::string::npos);
}

TEST_F(PreloadTest, EntrySwitches) {
  // The two flags have opposite senses: preload 1 means YES, while notices_off 1 means OFF. In
  // each row they are set so that reading the wrong one gives the wrong text.
  const struct {
    int selector;
    std::int16_t preload;
    std::int16_t notices_off;
    const char* text;
  } cases[] = {
      {kPreloadSwitch, 0, 1, "Preload Data -NO- "},
      {kPreloadSwitch, 1, 0, "Preload Data -YES-"},
      {kNoticeSwitch, 1, 0, "HI/LO Notice -ON- "},
      {kNoticeSwitch, 0, 1, "HI/LO Notice -OFF-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    master().set_preload_flag(c.preload);
    program->hilo_notice_off = c.notices_off;
    // The dashes show which cells get written. Window column 60 is screen column 61, so the dash
    // at 60 must survive in colour 1. Both forms of a text are 18 cells long, the shorter padded
    // with a blank, so -NO- fully covers an older -YES-.
    kit.print_at(main, 0, 0, std::string(78, '-'));
    show_entry_switches(*program, main, 0, 60, c.selector);
    const ScreenBuffer& s = kit.compose();
    EXPECT_EQ(s.row_text(1, 60, 19), std::string("-") + c.text);
    EXPECT_EQ(s.attr_at(1, 61), kit.attr_of(9));
    EXPECT_EQ(s.attr_at(1, 78), kit.attr_of(9));
    EXPECT_EQ(s.attr_at(1, 60), kit.attr_of(1));
  }
}

}  // namespace
}  // namespace norbix::testing
