// The key loops of a shown chart: paging through the chart definitions with
// Up and Down, cycling the colour scheme and the pattern setting with F5
// and F6, and leaving with F10 or Esc; seen on the page at each key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chart_draw_fixture.h"
#include "charts/chart_draw.h"
#include "charts/chart_view.h"
#include "graphics/chart_pixels.h"

namespace norbix::testing {
namespace {

using chart_pixels::colours_in;
using chart_pixels::find_text;
using charts::show_column_chart;
using charts::show_pie_chart;

constexpr Key kUp = keys::kUp;
constexpr Key kDown = keys::kDown;
constexpr Key kF5 = keys::kF5;
constexpr Key kF6 = keys::kF6;
constexpr Key kF10 = keys::kF10;
constexpr Key kEsc = keys::kEsc;

const std::string kNoParameters = "            There are no parameters assigned to this Chart No.!";

// What the user saw while a key was awaited.
struct Seen {
  int chart;  // 1..50, from the title on the page; 0 when none is shown
  bool notice;
  int scheme;
  int pattern;
  int prepared;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{chart " << s.chart << ", notice " << s.notice << ", scheme " << s.scheme
            << ", pattern " << s.pattern << ", prepared " << s.prepared << "}";
}

class ChartKeys : public ChartDrawTest {
 protected:
  ChartKeys() {
    use_mode(16);
    display.on_key_request = [this](FakeDrawDisplay&) { seen.push_back(look()); };
  }

  // Stands in for the chart data: chart 2 has no parameters, every other
  // chart two series.
  void prepare() {
    ++prepared;
    const int n = state.chart_index + 1;
    column_chart(kLineStyle, {0.3, 0.6}, 12);
    state.title = "Monthly Averages for Chart No. " + std::to_string(n);
    if (n == 2) state.series_count = 0;
  }

  void run(int chart, std::initializer_list<Key> ks) {
    state.chart_index = chart - 1;
    prepare();
    prepared = 0;
    display.push(ks);
    show_column_chart(program, state, [this] { prepare(); });
    EXPECT_TRUE(display.keys.empty()) << "the chart was left before the script ended";
  }

  // The chart number in the title on the page: the digits drawn after
  // "Chart No. " in the titles' colour (series A's in the scheme).
  int title_chart() const {
    const PixelPage& page = *display.page();
    const int colour = charts::chart_look(program).colours[charts::kSeriesAColour];
    for (const chart_pixels::Pos p : find_text(page, "Chart No. ", colour)) {
      int n = 0;
      for (int x = p.x + 80;; x += 8) {
        int digit = -1;
        for (int d = 0; d <= 9 && digit < 0; ++d) {
          if (chart_pixels::text_at(page, x, p.y, std::string(1, static_cast<char>('0' + d)),
                                    colour)) {
            digit = d;
          }
        }
        if (digit < 0) break;
        n = n * 10 + digit;
      }
      if (n > 0) return n;
    }
    return 0;
  }

  Seen look() const {
    return Seen{title_chart(), text_row(8) == kNoParameters, program.colour_scheme,
                program.pattern_mode, prepared};
  }

  std::vector<Seen> seen;
  int prepared = 0;
};

TEST_F(ChartKeys, UpAndDownPageRoundTheFiftyCharts) {
  struct Case {
    int start;
    std::vector<Key> keys;
    int shown;  // the chart on the page at the end, and the chart index kept
  };
  const Case cases[] = {
      {50, {kUp}, 1},
      {1, {kDown}, 50},
      {49, {kUp, kUp}, 1},
      {10, {kUp, kUp, kDown}, 11},
      {3, {kDown, kDown, kDown, kDown}, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    seen.clear();
    state.chart_index = c.start - 1;
    prepare();
    prepared = 0;
    display.keys.assign(c.keys.begin(), c.keys.end());
    display.keys.push_back(kF10);
    show_column_chart(program, state, [this] { prepare(); });
    ASSERT_EQ(seen.size(), c.keys.size() + 1);
    EXPECT_EQ(seen.back().chart, c.shown);
    EXPECT_EQ(seen.back().prepared, static_cast<int>(c.keys.size()));
    EXPECT_EQ(state.chart_index, c.shown - 1);
  }
}

TEST_F(ChartKeys, F5AndF6CycleTheSwitchesAndRedrawFromScratch) {
  program.pattern_mode = 2;
  run(7, {kF5, kF5, kF5, kF5, kF5, kF6, kF6, 'x', keys::kLeft, keys::kEnter, kF10});
  const std::vector<Seen> expected = {
      {7, false, 0, 2, 0},
      {7, false, 1, 2, 1},
      {7, false, 2, 2, 2},
      {7, false, 3, 2, 3},
      {7, false, 4, 2, 4},
      {7, false, 0, 2, 5},
      {7, false, 0, 3, 6},
      {7, false, 0, 0, 7},
      // Other keys change nothing and draw nothing.
      {7, false, 0, 0, 7},
      {7, false, 0, 0, 7},
      {7, false, 0, 0, 7},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(display.clears, 7);
}

TEST_F(ChartKeys, F10AndEscLeave) {
  for (const Key k : {kF10, kEsc}) {
    SCOPED_TRACE(k);
    seen.clear();
    run(1, {kF5, k});
    EXPECT_EQ(seen.size(), 2u);
  }
}

TEST_F(ChartKeys, AnUndefinedChartShowsItsNoticeAndStillTakesItsKeys) {
  run(1, {kUp, kF5, kF6, kUp, kDown, kDown, kF10});
  const std::vector<Seen> expected = {
      {1, false, 0, 0, 0}, {0, true, 0, 0, 1}, {0, true, 1, 0, 2},  {0, true, 1, 1, 3},
      {3, false, 1, 1, 4}, {0, true, 1, 1, 5}, {1, false, 1, 1, 6},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(ChartKeys, F5ChangesOnlyThePlotCharactersOnATwoColourMode) {
  // One point of four series far apart: marks with no lines between them.
  // Scheme 0 marks B with "■", scheme 1 marks C with "*"; in colour scheme 0
  // draws B in 11, scheme 1 in 14.
  struct Mark {
    const char* ch;
    int colour;
  };
  struct Case {
    int mode;
    std::vector<Mark> before, after;  // marks found; the others of both lists are not
    std::set<int> colours_before, colours_after;
  };
  const Case cases[] = {
      {15, {{"\xFE", 15}}, {{"*", 15}}, {0, 15}, {0, 15}},
      {16, {{"\xFE", 11}}, {{"\xFE", 14}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    use_mode(c.mode);
    program.colour_scheme = 0;
    std::vector<std::vector<bool>> found;
    std::vector<std::set<int>> colours;
    display.on_key_request = [&](FakeDrawDisplay& d) {
      std::vector<bool> f;
      for (const auto* list : {&c.before, &c.after}) {
        for (const Mark& m : *list) f.push_back(!find_text(*d.page(), m.ch, m.colour).empty());
      }
      found.push_back(f);
      colours.push_back(colours_in(*d.page()));
    };
    column_chart(kLineStyle, {0.2, 0.4, 0.6, 0.8}, 1);
    display.push({kF5, kF10});
    show_column_chart(program, state, [this] {
      column_chart(kLineStyle, {0.2, 0.4, 0.6, 0.8}, 1);
    });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (std::vector<bool>{true, false}));
    EXPECT_EQ(found[1], (std::vector<bool>{false, true}));
    if (!c.colours_before.empty()) {
      EXPECT_EQ(colours[0], c.colours_before);
      EXPECT_EQ(colours[1], c.colours_after);
    }
  }
}

TEST_F(ChartKeys, TheTextDisplayModeDrawsTheCharacterChart) {
  use_mode(3);
  std::vector<std::string> titles;
  display.on_key_request = [&](FakeDrawDisplay& d) {
    std::string t = d.text_page().row_text(1, 0, 45);
    titles.push_back(t.erase(t.find_last_not_of(' ') + 1));
  };
  run(50, {kUp, kF10});
  EXPECT_EQ(titles, (std::vector<std::string>{" Monthly Averages for Chart No. 50",
                                              " Monthly Averages for Chart No. 1"}));
  EXPECT_EQ(text_row(21).substr(0, 22), "                 Lo└");
}

class PieKeys : public ChartKeys {
 protected:
  PieKeys() {
    display.on_key_request = [this](FakeDrawDisplay& d) {
      modes_set.push_back(d.mode_sets);
      first_slice.push_back(first_slice_colour());
    };
  }

  // The colour of the first slice as its legend swatch shows it, left of
  // its label.
  int first_slice_colour() const {
    const std::vector<chart_pixels::Pos> label = find_text(*display.page(), "Slice 1", 15);
    if (label.size() != 1) return -1;
    return display.page()->at(label[0].x - 12, label[0].y + 3);
  }

  std::vector<int> modes_set;
  std::vector<int> first_slice;
};

TEST_F(PieKeys, F5AndF6SetTheModeAgainAndRedrawTheSamePie) {
  pie_chart({3.0, 1.0});
  const int before = display.mode_sets;
  display.push({kF5, kF6, 'x', kUp, kF5, kEsc});
  show_pie_chart(program, state);
  for (int& m : modes_set) m -= before;
  EXPECT_EQ(modes_set, (std::vector<int>{0, 1, 2, 2, 2, 3}));
  EXPECT_EQ(first_slice, (std::vector<int>{14, 4, 4, 4, 4, 15}));
  EXPECT_EQ(program.colour_scheme, 2);
  EXPECT_EQ(program.pattern_mode, 1);
  EXPECT_EQ(state.pie_values[0], 3.0);
}

TEST_F(PieKeys, APieRedrawsOnAClearedPageWhenTheModeCannotBeSetAgain) {
  pie_chart({3.0, 1.0});
  display.push({kF5, kF10});
  display.settable.clear();
  show_pie_chart(program, state);
  EXPECT_EQ(first_slice, (std::vector<int>{14, 4}));
}

TEST_F(PieKeys, APieOfOneSliceKeepsItsNoticeThroughF5) {
  pie_chart({3.0});
  std::vector<std::string> notice;
  display.on_key_request = [&](FakeDrawDisplay&) { notice.push_back(text_row(10)); };
  display.push({kF5, kF10});
  show_pie_chart(program, state);
  const std::string line =
      "            Pie Chart.  Pie Charts require at least two (2) parameters.";
  EXPECT_EQ(notice, (std::vector<std::string>{line, line}));
}

}  // namespace
}  // namespace norbix::testing
