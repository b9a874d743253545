// The colour setup: the scheme a typed number starts from, the eleven
// colour numbers as the form shows them, and what becomes scheme 0.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chart_draw_fixture.h"
#include "charts/chart_view.h"

namespace norbix::testing {
namespace {

using Scheme = std::array<int, 11>;

constexpr Key kEnter = keys::kEnter;
constexpr Key kEsc = keys::kEsc;
constexpr Key kF10 = keys::kF10;

class ColourSetup : public ChartDrawTest {
 protected:
  ColourSetup() {
    term.keep_history = true;
    // The analysis main window, current, as the graphic display selection
    // leaves it.
    window = kit.window_open(20, 78, 1, 1);
    kit.window_move(window, 2, 2);
    kit.window_set_border(window, 13, kSingleBox);
    kit.window_show(window, 1);
    kit.print_at(window, 3, 26, " GRAPHIC DISPLAY SELECTION ");
  }

  void keys(std::initializer_list<Key> ks) { term.push(ks); }
  void type(const char* text) { term.type(text); }

  void run() {
    charts::edit_colour_scheme(program);
    EXPECT_EQ(term.keys_left(), 0u) << "the setup ended before the script did";
  }

  // Inside row `row` of the window from column 20, as seen at key request
  // `at`, trailing blanks dropped.
  std::string line(std::size_t at, int row) const {
    if (at >= term.history().size()) return "<not seen>";
    std::string t = term.history()[at].row_text(kit.window_screen_row(window) + row,
                                                kit.window_screen_col(window) + 20, 40);
    return t.erase(t.find_last_not_of(' ') + 1);
  }
  Lines lines(std::size_t at, int first, int last) const {
    Lines out;
    for (int r = first; r <= last; ++r) out.push_back(line(at, r));
    return out;
  }

  const std::array<Scheme, 5> original = program.colour_schemes;
  WindowId window = -1;
};

TEST_F(ColourSetup, TheNumberTypedPicksTheSchemeToStartFrom) {
  struct Case {
    const char* typed;
    int scheme;
  };
  for (const Case c :
       {Case{"1", 0}, Case{"2", 1}, Case{"3", 2}, Case{"5", 4}, Case{"9", 4}, Case{"99", 4}}) {
    SCOPED_TRACE(c.typed);
    program.colour_schemes = original;
    type(c.typed);
    keys({kEnter, kF10});
    run();
    EXPECT_EQ(program.colour_schemes[0], original[static_cast<std::size_t>(c.scheme)]);
    for (std::size_t s = 1; s < 5; ++s) EXPECT_EQ(program.colour_schemes[s], original[s]);
  }
}

TEST_F(ColourSetup, ThreeLoadsSchemeTwosColoursIntoTheForm) {
  type("3");
  keys({kEnter, kF10});
  run();
  EXPECT_EQ(lines(0, 3, 3), (Lines{"Play with Color Combo?    1"}));
  // While it is typed the digit stands where the cursor was.
  EXPECT_EQ(lines(1, 3, 3), (Lines{"Play with Color Combo?   3"}));
  const Lines form = {
      "Chart  win backgrd       13", "Data   win backgrd        0", "Legend win backgrd        0",
      "        Plot  A          15", "        Plot  B           3", "        Plot  C          14",
      "        Plot  D           2", "Chart  win border        12", "Data   win border         0",
      "Legend win border        10", "  Ver & Hor  Axis         2",
  };
  EXPECT_EQ(lines(2, 5, 15), form);
  EXPECT_EQ(lines(2, 3, 3), (Lines{""})) << "the window was cleared for the form";
  EXPECT_EQ(program.colour_schemes[0], (Scheme{13, 0, 0, 15, 3, 14, 2, 12, 0, 10, 2}));
  // The window is left clear for the menu to be drawn again.
  EXPECT_EQ(
      kit.compose().row_text(kit.window_screen_row(window) + 5, kit.window_screen_col(window), 78),
      std::string(78, ' '));
}

TEST_F(ColourSetup, EditedNumbersBecomeSchemeZero) {
  type("2");
  keys({kEnter});
  type("7");
  keys({kEnter});
  type("15");
  keys({kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter});
  type("99");
  keys({kF10});
  run();
  EXPECT_EQ(program.colour_schemes[0], (Scheme{7, 15, 0, 4, 14, 2, 1, 12, 0, 15, 99}));
  EXPECT_EQ(program.colour_schemes[1], original[1]) << "the scheme started from stays";
}

TEST_F(ColourSetup, EscEndsAFormLikeAnyOtherKey) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    Scheme expected;
  };
  const Case cases[] = {
      // Esc on the number gives it back its start, 1: scheme 0 itself.
      {"Esc on the number", {'4', kEsc, kF10}, original[0]},
      // Esc on the colours drops what was typed and keeps the loaded scheme.
      {"Esc on the colours", {'4', kEnter, '9', kEnter, '8', kEsc}, original[3]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program.colour_schemes = original;
    for (const Key k : c.keys) term.push(k);
    run();
    EXPECT_EQ(program.colour_schemes[0], c.expected);
  }
}

TEST_F(ColourSetup, ZeroPicksSchemeZeroItselfAndOneTwiceChangesNothing) {
  const Scheme edited = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  program.colour_schemes[0] = edited;
  type("0");
  keys({kEnter, kF10});
  run();
  EXPECT_EQ(program.colour_schemes[0], edited);

  program.colour_schemes = original;
  for (int i = 0; i < 2; ++i) {
    type("1");
    keys({kEnter, kF10});
    run();
  }
  EXPECT_EQ(program.colour_schemes, original);
}

TEST_F(ColourSetup, F10FinishesTheFormsWhateverTheKitHadBefore) {
  kit.form_settings().finish_keys[0] = keys::kF9;
  kit.form_settings().finish_keys[1] = keys::kF9;
  type("3");
  keys({kEnter, kF10});
  run();
  EXPECT_EQ(program.colour_schemes[0], original[2]);
}

}  // namespace
}  // namespace norbix::testing

namespace norbix::testing {
namespace {

TEST_F(ColourSetup, F1InBothFormsListsTheirKeys) {
  keys({keys::kF1, kEsc});  // "Play with Color Combo?"
  type("2");
  keys({kEnter, keys::kF1, kEsc, kF10});  // the eleven numbers
  run();
  EXPECT_EQ(program.colour_schemes[0], original[1]);
  int shown = 0;
  for (const ScreenBuffer& s : term.history()) {
    shown += s.row_text(3).find(" KEYS: COLOR COMBO ") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace norbix::testing
