// The kit on the real terminal backend, driven through a pseudo-terminal:
// glyphs and colours as a terminal shows them, every key the program uses
// under several terminal types, the too-small notice and the way out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vterm_session.h"

namespace norbix::e2e {
namespace {

SessionOptions demo(const std::string& term = "xterm-256color") {
  SessionOptions o;
  o.program = build_dir() + "/kit_demo";
  o.term = term;
  return o;
}

// Waits for the demo's first screen; fails the test with the screen shown.
void wait_ready(VtermSession& s) {
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for_text_at(10, "KEY ---- (0)")) << s.screen_text();
}

std::string key_line(Key k, int count) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "KEY %04X (%d)", static_cast<unsigned>(k), count);
  return buf;
}

// Text of cells (row, col) .. (row, col + n - 1), one cell after another.
std::string cells_text(VtermSession& s, int row, int col, int n) {
  std::string out;
  for (int c = col; c < col + n; ++c) out += s.cell(row, c).text;
  return out;
}

TEST(KitE2eTest, BoxesAndArrowsShowAsUnicodeInTheirColours) {
  VtermSession s(demo());
  wait_ready(s);
  EXPECT_EQ(s.row_text(1).substr(0, 2), "  ");
  EXPECT_EQ(cells_text(s, 1, 2, 4), "╔═══");
  EXPECT_EQ(cells_text(s, 2, 2, 12), "║ DOUBLE BOX");
  EXPECT_EQ(cells_text(s, 3, 2, 8), "║ ↑↓→←▲▼");
  EXPECT_EQ(s.cell(1, 31).text, "╗");
  EXPECT_EQ(s.cell(6, 2).text, "╚");
  EXPECT_EQ(s.cell(6, 31).text, "╝");
  EXPECT_EQ(cells_text(s, 1, 39, 3), "┌──");
  EXPECT_EQ(cells_text(s, 2, 39, 12), "│ SINGLE BOX");
  EXPECT_EQ(s.cell(1, 68).text, "┐");
  EXPECT_EQ(s.cell(6, 39).text, "└");
  EXPECT_EQ(s.cell(6, 68).text, "┘");

  struct Expect {
    const char* what;
    int row, col;
    int fg, bg;
  };
  // PC colours in ANSI order: blue 4, green 2, cyan 6, red 1, grey 7,
  // yellow (bright brown) 3 + 8.
  const Expect colours[] = {
      {"colour 1 (0x71) border", 1, 2, 4, 7}, {"colour 1 (0x71) text", 2, 4, 4, 7},
      {"arrow in colour 1", 3, 4, 4, 7},      {"0x1E: bright foreground", 4, 4, 11, 4},
      {"colour 9 (0x17)", 4, 13, 7, 4},       {"colour 2 (0x31) border", 1, 39, 4, 6},
      {"colour 13 (0x74) text", 2, 41, 1, 7}, {"colour 7 (0x70) status", 10, 3, 0, 7},
      {"desktop (0x07)", 20, 70, 7, 0},       {"desktop, bottom right corner", 24, 79, 7, 0},
  };
  for (const Expect& e : colours) {
    SCOPED_TRACE(e.what);
    const CellView c = s.cell(e.row, e.col);
    EXPECT_EQ(c.fg, e.fg);
    EXPECT_EQ(c.bg, e.bg);
    EXPECT_FALSE(c.bold);
    EXPECT_FALSE(c.reverse);
  }
  EXPECT_EQ(s.row_text(11).substr(0, 9), "   COLOUR");
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor_row(), 10);
  EXPECT_EQ(s.cursor_col(), 23);
}

// Terminals with fewer colours, or none, or NO_COLOR: what the same cells
// look like.
TEST(KitE2eTest, FewerColoursAndMonochrome) {
  struct Look {
    int row, col;
    int fg, bg;
    bool bold, reverse;
  };
  struct Case {
    const char* name;
    std::string term;
    std::vector<std::pair<std::string, std::string>> env;
    const char* mode;
    std::vector<Look> looks;
  };
  const std::vector<Case> cases = {
      {"8 colours: bright foreground is bold",
       "xterm",
       {},
       "COLOUR",
       {{1, 2, 4, 7, false, false}, {4, 4, 3, 4, true, false}, {2, 41, 1, 7, false, false}}},
      // The kit's monochrome table: colour 1 is 0x07, 13 is 0x0F, 9 is 0x70,
      // 7 is 0x0F.
      {"NO_COLOR",
       "xterm-256color",
       {{"NO_COLOR", "1"}},
       "MONO",
       {{1, 2, -1, -1, false, false},
        {2, 41, -1, -1, true, false},
        {4, 13, -1, -1, false, true},
        {10, 3, -1, -1, true, false}}},
      {"no colours in the description",
       "vt100",
       {},
       "MONO",
       {{1, 2, -1, -1, false, false}, {2, 41, -1, -1, true, false}, {4, 13, -1, -1, false, true}}},
      {"C locale: the glyphs still go out as UTF-8",
       "xterm-256color",
       {{"LC_ALL", "C"}},
       "COLOUR",
       {{1, 2, 4, 7, false, false}}},
      {"UTF-8 locale",
       "xterm-256color",
       {{"LC_ALL", "C.UTF-8"}},
       "COLOUR",
       {{1, 2, 4, 7, false, false}}},
      {"NO_COLOR set but empty counts as unset",
       "xterm-256color",
       {{"NO_COLOR", ""}},
       "COLOUR",
       {{1, 2, 4, 7, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionOptions o = demo(c.term);
    o.env = c.env;
    VtermSession s(o);
    wait_ready(s);
    EXPECT_TRUE(s.wait_for_text_at(11, c.mode)) << s.screen_text();
    EXPECT_EQ(cells_text(s, 1, 2, 4), "╔═══");
    EXPECT_EQ(cells_text(s, 3, 4, 6), "↑↓→←▲▼");
    for (const Look& l : c.looks) {
      SCOPED_TRACE(testing::Message() << "cell " << l.row << "," << l.col);
      const CellView v = s.cell(l.row, l.col);
      EXPECT_EQ(v.fg, l.fg);
      EXPECT_EQ(v.bg, l.bg);
      EXPECT_EQ(v.bold, l.bold);
      EXPECT_EQ(v.reverse, l.reverse);
    }
  }
}

struct KeyCase {
  const char* name;
  std::string bytes;
  Key expected;
};

// Everything the program reacts to, as xterm sends it, plus the other forms
// terminals use and the Alt alternatives.  Ctrl-F10 ends the demo, so its
// forms have a test of their own.
std::vector<KeyCase> key_cases() {
  std::vector<KeyCase> cases = {
      {"a", "a", 'a'},
      {"Z", "Z", 'Z'},
      {"digit", "7", '7'},
      {"blank", " ", ' '},
      {"é (CP437 0x82)", "é", 0x82},
      {"½ (CP437 0xAB)", "½", 0xAB},
      {"€ is not CP437: dropped", "€b", 'b'},
      {"Ctrl-A is nothing",
       "\x01"
       "c",
       'c'},
      {"Enter", "\r", keys::kEnter},
      {"Enter as LF", "\n", keys::kEnter},
      {"keypad Enter", "\x1bOM", keys::kEnter},
      {"Esc alone", "\x1b", keys::kEsc},
      {"Backspace (DEL)", "\x7f", keys::kBackspace},
      {"Backspace (BS)", "\x08", keys::kBackspace},
      {"Tab", "\t", keys::kTab},
      {"Shift-Tab", "\x1b[Z", keys::kShiftTab},
  };
  for (int n = 1; n <= 10; ++n) {
    cases.push_back({"F-key", xterm_bytes(keys::fn(n)), keys::fn(n)});
  }
  const std::vector<KeyCase> more = {
      {"Alt-F1", "\x1b[1;3P", keys::kAltF1},
      {"Alt+f",
       "\x1b"
       "f",
       keys::kAltF},
      {"Alt+F",
       "\x1b"
       "F",
       keys::kAltF},
      {"Alt+l", "\x1bl", keys::kAltL},
      {"Alt+L", "\x1bL", keys::kAltL},
      {"Alt+h", "\x1bh", keys::kAltH},
      {"Alt+H", "\x1bH", keys::kAltH},
      {"Up", "\x1b[A", keys::kUp},
      {"Down", "\x1b[B", keys::kDown},
      {"Right", "\x1b[C", keys::kRight},
      {"Left", "\x1b[D", keys::kLeft},
      {"Up (application mode)", "\x1bOA", keys::kUp},
      {"Down (application mode)", "\x1bOB", keys::kDown},
      {"Right (application mode)", "\x1bOC", keys::kRight},
      {"Left (application mode)", "\x1bOD", keys::kLeft},
      {"Ctrl+Left", "\x1b[1;5D", keys::kCtrlLeft},
      {"Ctrl+Right", "\x1b[1;5C", keys::kCtrlRight},
      {"Ctrl+PgUp", "\x1b[5;5~", keys::kCtrlPgUp},
      {"PgUp", "\x1b[5~", keys::kPgUp},
      {"PgDn", "\x1b[6~", keys::kPgDn},
      {"Ins", "\x1b[2~", keys::kIns},
      {"Del", "\x1b[3~", keys::kDel},
      {"Home", "\x1b[H", keys::kHome},
      {"End", "\x1b[F", keys::kEnd},
      {"Home (application mode)", "\x1bOH", keys::kHome},
      {"End (application mode)", "\x1bOF", keys::kEnd},
      {"Home (VT220)", "\x1b[1~", keys::kHome},
      {"End (VT220)", "\x1b[4~", keys::kEnd},
      {"F1 (Linux console)", "\x1b[[A", keys::kF1},
      {"F5 (Linux console)", "\x1b[[E", keys::kF5},
      // The alternatives for keys that some terminals keep for themselves.
      {"Alt+1",
       "\x1b"
       "1",
       keys::kF1},
      {"Alt+5",
       "\x1b"
       "5",
       keys::kF5},
      {"Alt+9",
       "\x1b"
       "9",
       keys::kF9},
      {"Alt+0",
       "\x1b"
       "0",
       keys::kF10},
      {"Alt+m", "\x1bm", keys::kAltF1},
      {"Alt+M", "\x1bM", keys::kAltF1},
      {"Alt+,", "\x1b,", keys::kCtrlLeft},
      {"Alt+<", "\x1b<", keys::kCtrlLeft},
      {"Alt+.", "\x1b.", keys::kCtrlRight},
      {"Alt+>", "\x1b>", keys::kCtrlRight},
      {"Alt+PgUp", "\x1b[5;3~", keys::kCtrlPgUp},
      {"ESC then PgUp", "\x1b\x1b[5~", keys::kCtrlPgUp},
      {"Esc Esc is one Esc", "\x1b\x1b", keys::kEsc},
      {"other Alt+letter drops the Alt", "\x1bq", 'q'},
      {"ESC then Up drops the Alt", "\x1b\x1b[A", keys::kUp},
      // Keys the program does not use are dropped whole, never typed as the
      // characters of their sequence.
      {"Ctrl+Up is nothing",
       "\x1b[1;5A"
       "b",
       'b'},
      {"Shift-F3 is nothing",
       "\x1b[1;2R"
       "b",
       'b'},
      {"Ctrl+Del is nothing",
       "\x1b[3;5~"
       "b",
       'b'},
      {"Shift-F5 is nothing",
       "\x1b[15;2~"
       "b",
       'b'},
      {"F12 is nothing",
       "\x1b[24~"
       "b",
       'b'},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

class KitKeysE2eTest : public testing::TestWithParam<const char*> {};

TEST_P(KitKeysE2eTest, EveryKeyArrivesAsItsCode) {
  VtermSession s(demo(GetParam()));
  wait_ready(s);
  int count = 0;
  for (const KeyCase& k : key_cases()) {
    SCOPED_TRACE(k.name);
    s.send(k.bytes);
    // One key each: the count shows that nothing else arrived with it.
    ++count;
    ASSERT_TRUE(s.wait_for_text_at(10, key_line(k.expected, count))) << s.screen_text();
  }
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_P(KitKeysE2eTest, CtrlF10InEveryFormEnds) {
  const KeyCase forms[] = {
      {"Ctrl-F10", "\x1b[21;5~", keys::kCtrlF10},
      {"Alt+x", "\x1bx", keys::kCtrlF10},
      {"Alt+X", "\x1bX", keys::kCtrlF10},
  };
  for (const KeyCase& k : forms) {
    SCOPED_TRACE(k.name);
    VtermSession s(demo(GetParam()));
    wait_ready(s);
    s.send(k.bytes);
    EXPECT_EQ(s.wait_exit(), 0) << s.screen_text();
  }
}

// xterm-256color and xterm have every extended key in their descriptions;
// screen-256color has none of them (bound at start-up); the Linux console
// description knows other sequences for the F-keys and Home/End.
INSTANTIATE_TEST_SUITE_P(Terminals, KitKeysE2eTest,
                         testing::Values("xterm-256color", "xterm", "screen-256color",
                                         "tmux-256color", "linux"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

// ESCDELAY sets how long an Esc waits for what may follow, as in every
// curses program: with 3 seconds, an f typed once the program is waiting
// after the Esc makes Alt+F; with the default 50 ms the same keys are Esc
// and f.
TEST(KitE2eTest, EscdelayIsHonoured) {
  SessionOptions slow = demo();
  slow.env = {{"ESCDELAY", "3000"}};
  VtermSession s(slow);
  wait_ready(s);
  s.send("\x1b");
  s.send("f");  // sent once the program sleeps after the Esc
  ASSERT_TRUE(s.wait_for_text_at(10, key_line(keys::kAltF, 1))) << s.screen_text();
  s.send_key(keys::kCtrlF10);
  EXPECT_EQ(s.wait_exit(), 0);

  VtermSession d(demo());
  wait_ready(d);
  d.send("\x1b");
  ASSERT_TRUE(d.wait_for_text_at(10, key_line(keys::kEsc, 1))) << d.screen_text();
  d.send("f");
  ASSERT_TRUE(d.wait_for_text_at(10, key_line('f', 2))) << d.screen_text();
  d.send_key(keys::kCtrlF10);
  EXPECT_EQ(d.wait_exit(), 0);
}

TEST(KitE2eTest, SmallTerminalShowsNoticeUntilResized) {
  struct Case {
    int rows, cols;
    std::vector<std::string> notice;  // rows of the notice, centred
    int first_row;
  };
  const Case cases[] = {
      {24, 80, {"           Norbix needs a terminal of at least 80 columns by 25 rows."}, 11},
      {25, 79, {"          Norbix needs a terminal of at least 80 columns by 25 rows."}, 12},
      {10, 40, {" Norbix needs a terminal of at least 80 ", "          columns by 25 rows."}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols);
    SessionOptions o = demo();
    o.rows = c.rows;
    o.cols = c.cols;
    VtermSession s(o);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for_text("columns by 25 rows.")) << s.screen_text();
    for (std::size_t i = 0; i < c.notice.size(); ++i) {
      EXPECT_EQ(s.row_text(c.first_row + static_cast<int>(i)).substr(0, c.notice[i].size()),
                c.notice[i]);
    }
    EXPECT_FALSE(s.cursor_visible());
    // Keys typed at the notice do nothing.
    s.send("ab");
    ASSERT_TRUE(s.settle()) << s.screen_text();
    EXPECT_EQ(s.screen_text().find("DOUBLE"), std::string::npos);
    s.resize(25, 80);
    ASSERT_TRUE(s.wait_for_text_at(10, "KEY ---- (0)")) << s.screen_text();
    EXPECT_EQ(cells_text(s, 2, 2, 12), "║ DOUBLE BOX");
    EXPECT_EQ(s.screen_text().find("Norbix needs"), std::string::npos);
    s.send("z");
    EXPECT_TRUE(s.wait_for_text_at(10, key_line('z', 1))) << s.screen_text();
  }
}

TEST(KitE2eTest, ResizingBelowTheSizeAndBackRedraws) {
  VtermSession s(demo());
  wait_ready(s);
  s.send("a");
  ASSERT_TRUE(s.wait_for_text_at(10, key_line('a', 1))) << s.screen_text();
  s.resize(20, 70);
  ASSERT_TRUE(s.wait_for_text("Norbix needs a terminal")) << s.screen_text();
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text_at(10, key_line('a', 1))) << s.screen_text();
  EXPECT_EQ(cells_text(s, 3, 4, 6), "↑↓→←▲▼");
  s.send("b");
  EXPECT_TRUE(s.wait_for_text_at(10, key_line('b', 2))) << s.screen_text();
}

TEST(KitE2eTest, LargerTerminalShowsTheScreenAtTopLeft) {
  SessionOptions o = demo();
  o.rows = 30;
  o.cols = 100;
  VtermSession s(o);
  wait_ready(s);
  EXPECT_EQ(cells_text(s, 1, 2, 4), "╔═══");
  EXPECT_EQ(s.cell(24, 79).bg, 0);  // the last cell of the 80 x 25 desktop
  // Outside the 80 x 25 screen: blank in the terminal's own colours.
  for (const auto& [row, col] : {std::pair{10, 80}, std::pair{25, 0}, std::pair{29, 99}}) {
    SCOPED_TRACE(testing::Message() << row << "," << col);
    const CellView c = s.cell(row, col);
    EXPECT_EQ(c.text, " ");
    EXPECT_EQ(c.bg, -1);
  }
  // Growing further keeps the screen where it is.
  s.resize(40, 120);
  s.send("k");
  ASSERT_TRUE(s.wait_for_text_at(10, key_line('k', 1))) << s.screen_text();
  EXPECT_EQ(cells_text(s, 2, 2, 12), "║ DOUBLE BOX");
}

TEST(KitE2eTest, CtrlF10EndsAndGivesTheTerminalBack) {
  struct Case {
    const char* term;
    bool meta_escape;  // xterm's metaSendsEscape is switched on and restored
  };
  for (const Case& c : {Case{"xterm-256color", true}, Case{"screen-256color", false}}) {
    SCOPED_TRACE(c.term);
    VtermSession s(demo(c.term));
    wait_ready(s);
    s.send_key(keys::kCtrlF10);
    EXPECT_EQ(s.wait_exit(), 0);
    const std::string& out = s.output();
    const auto on = out.find("\x1b[?1036s\x1b[?1036h");
    const auto off = out.rfind("\x1b[?1036r");
    if (c.meta_escape) {
      EXPECT_EQ(on, 0u);  // before anything else is drawn
      EXPECT_NE(off, std::string::npos);
      EXPECT_GT(off, out.rfind("KEY ---- (0)"));
    } else {
      EXPECT_EQ(on, std::string::npos);
      EXPECT_EQ(off, std::string::npos);
    }
    // The main screen is back (the demo never drew on it), cursor shown.
    EXPECT_EQ(s.screen_text().find("DOUBLE BOX"), std::string::npos) << s.screen_text();
    EXPECT_TRUE(s.cursor_visible());
  }
}

// Pop-up, bar menu and form on the real terminal, driven by xterm keys.
TEST(KitE2eTest, MenusAndFormOnTheRealTerminal) {
  struct Case {
    const char* name;
    std::vector<std::string> popup_keys, bar_keys, form_keys;
    const char* popup_result;
    const char* bar_result;
    const char* form_result;
  };
  const std::string down = xterm_bytes(keys::kDown), right = xterm_bytes(keys::kRight);
  const std::string tab = xterm_bytes(keys::kTab), esc = xterm_bytes(keys::kEsc);
  const Case cases[] = {
      {"Enter everywhere",
       {down, down, "\r"},
       {right, down, "\r"},
       {"bob", tab, "42", tab, "022924", xterm_bytes(keys::kF10)},
       "POPUP 3",
       "BAR 202",
       "FORM 1 BOB 42 02/29/24"},
      {"Esc everywhere, the form's values put back",
       {"b", esc},
       {esc},
       {"zed", tab, "9", esc},
       "POPUP 0",
       "BAR 0",
       "FORM 0 OLD 5 01/15/24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionOptions o = demo();
    o.args = {"menus"};
    VtermSession s(o);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for_text("PICK ONE")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text("FRUIT"));
    EXPECT_TRUE(s.wait_for_text("APPLE"));
    EXPECT_TRUE(s.wait_for_text("a red one"));
    // Each key is taken before the next is sent, as a user types them.
    for (const std::string& k : c.popup_keys) {
      s.send(k);
      ASSERT_TRUE(s.settle()) << s.screen_text();
    }
    ASSERT_TRUE(s.wait_for_text_at(13, c.popup_result)) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("FILE")) << s.screen_text();
    EXPECT_TRUE(s.wait_for_text("OPEN")) << s.screen_text();
    for (const std::string& k : c.bar_keys) {
      s.send(k);
      ASSERT_TRUE(s.settle()) << s.screen_text();
    }
    ASSERT_TRUE(s.wait_for_text_at(14, c.bar_result)) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("NAME:")) << s.screen_text();
    for (const std::string& k : c.form_keys) {
      s.send(k);
      ASSERT_TRUE(s.settle()) << s.screen_text();
    }
    ASSERT_TRUE(s.wait_for_text_at(15, c.form_result)) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text_at(10, "KEY ---- (0)")) << s.screen_text();
    s.send_key(keys::kCtrlF10);
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

// A program whose terminal went away (and that ignores SIGHUP) must end
// instead of reading nothing for ever.
TEST(KitE2eTest, LostTerminalEndsTheProgram) {
  SessionOptions o = demo();
  o.ignore_hangup = true;
  VtermSession s(o);
  wait_ready(s);
  s.hang_up();
  EXPECT_EQ(s.wait_exit(), 1);
}

TEST(KitE2eTest, UnknownTerminalTypeFailsCleanly) {
  VtermSession s(demo("no-such-terminal"));
  ASSERT_TRUE(s.started());
  EXPECT_TRUE(s.wait_for_text("kit_demo: the terminal type \"no-such-terminal\" is unknown"))
      << s.screen_text();
  EXPECT_EQ(s.wait_exit(), 2);
}

}  // namespace
}  // namespace norbix::e2e
