// The analysis screens run headlessly: scripted keys through the totals and
// the menus to the charts, with the chart drawing replaced by a recorder.
#include "charts/data_analysis.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "charts/analysis_fixture.h"
#include "screen/keys.h"

namespace norbix::testing {
namespace {

using namespace norbix::keys;

// What the chart drawing was given.
struct Shown {
  std::string kind;  // "column" or "pie"
  // Taken from the display at the moment of the call, not from the picture state.
  int display_mode = 0;
  int plot_style = 0;
  int period_kind = 0;
  // Counts from 0, while the user types and the title shows numbers from 1: chart 7 has index 6.
  int chart_index = 0;
  int series_count = 0;
  // Days or months plotted, first and last included.
  int period_count = 0;
  int pie_quantity = 0;
  int pie_period = 0;
  std::string title;
  std::string legend_a;
};

// The selection with its trailing blanks cut, as inside() returns it. Tests compare against it
// again after a chart or the colour setup to prove that nothing of the previous screen is left
// over.
const Lines kGraphicSelection = {
    "",
    "",
    "",
    "                           GRAPHIC DISPLAY SELECTION",
    "",
    "                1. Column/Line Plots            2. Pie Charts",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "               Use ←→ to highlight your choice, then press -ENTER-.",
    "                              Press -ESC- to go back.",
};

// A test scripts its keys, calls run(), and then looks at the screens kept for each key request,
// at the charts collected in shown and at the mode changes in display.log. The viewer's three
// callbacks stand in for the drawing and the colour setup, so no key is read while a chart is up.
class DataAnalysisTest : public AnalysisTest {
 protected:
  DataAnalysisTest() {
    viewer.show_column_chart = [this](Program&, charts::PictureState& s,
                                      const std::function<void()>& reprepare) {
      // Recorded before the hook runs, so the entry keeps the state as it was handed over even
      // when on_column changes it.
      record("column", s);
      if (on_column) on_column(s, reprepare);
    };
    viewer.show_pie_chart = [this](Program&, charts::PictureState& s) { record("pie", s); };
    viewer.edit_colour_scheme = [this](Program& p) {
      ++colour_setups;
      // Leaves the window empty, so the selection reappears only if the caller draws it again.
      p.kit.window_clear();
    };
  }

  void keys(std::initializer_list<Key> ks) {
    for (Key k : ks) term.push(k);
  }
  void type(const char* text) { term.type(text); }

  // The monthly files are written before each visit, and the whole script must be used up. When
  // the program ends by a ProgramEnd, the exception passes through here and the check on leftover
  // keys is skipped.
  int run() {
    write_monthly_files();
    const int result = data_analysis(*program, viewer);
    EXPECT_EQ(term.keys_left(), 0u) << "the screens ended before the script did";
    return result;
  }

  // The main window's inside (20 x 78 from screen row 1, column 1) as seen
  // at key request `at` (-1: the last), without trailing blanks.
  Lines inside(int at = -1) const {
    const ScreenBuffer& s = screen(at);
    Lines out;
    for (int r = 0; r < 20; ++r) {
      std::string t = s.row_text(r + 1, 1, 78);
      // A blank row gives npos, and npos + 1 wraps to 0, so the row becomes empty.
      t.erase(t.find_last_not_of(' ') + 1);
      out.push_back(t);
    }
    return out;
  }
  const ScreenBuffer& screen(int at) const {
    return at < 0 ? seen().back() : seen()[static_cast<std::size_t>(at)];
  }
  // Looks within single rows of the main window's inside; text on the border, on the key line or
  // split over two rows is not found.
  bool shows(int at, const std::string& text) const {
    for (const std::string& line : inside(at)) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // One mark per cell of a main-window row: 'H' colour 9, 'T' colour 5,
  // '.' colour 1.
  std::string marks(int at, int row, int col, int len) const {
    // Row and column are those of the window's inside, so one is added to each to get the screen
    // cell. In the menus 'T' marks a title, 'H' the highlighted choice and '.' plain text.
    return colour_marks(screen(at), kit, row + 1, col + 1, len, {{9, 'H'}, {5, 'T'}, {1, '.'}});
  }
  // Counts key requests, not occurrences, over the whole history of the test, earlier visits
  // included.
  int screens_showing(const std::string& text) const {
    int n = 0;
    for (std::size_t i = 0; i < seen().size(); ++i) n += shows(static_cast<int>(i), text) ? 1 : 0;
    return n;
  }

  void record(const char* kind, const charts::PictureState& s) {
    Shown x;
    x.kind = kind;
    // The mode has to be read now: once the callback returns, the menus' mode 3 is set again.
    x.display_mode = display.mode();
    x.plot_style = s.plot_style;
    x.period_kind = s.period_kind;
    x.chart_index = s.chart_index;
    x.series_count = s.series_count;
    x.period_count = s.period_count;
    x.pie_quantity = s.pie_quantity;
    x.pie_period = s.pie_period;
    x.title = s.title;
    x.legend_a = s.legends[0];
    shown.push_back(x);
  }

  ChartViewer viewer;
  // Empty unless a test sets it; it plays the user's actions inside a column chart.
  std::function<void(charts::PictureState&, const std::function<void()>&)> on_column;
  // Grows over several run() calls in one test, so tests that loop over cases and count charts
  // clear it first.
  std::vector<Shown> shown;
  int colour_setups = 0;
};

// ---- The screens ----

TEST_F(DataAnalysisTest, OpensOnTheTotalsThenTheGraphicDisplaySelection) {
  const WindowId menu = open_main_window();
  // Enter leaves the totals, F10 the selection: two keys, hence two screens seen.
  keys({kEnter, kF10});
  EXPECT_EQ(run(), 0);

  ASSERT_EQ(seen().size(), 2u);
  EXPECT_EQ(inside(0)[2], "                             CUMULATIVE TOTALS");
  EXPECT_EQ(inside(1), kGraphicSelection);
  // The title's colour takes in one blank on either side: 25 letters and spaces + 2 = 27 cells.
  EXPECT_EQ(marks(1, 3, 26, 27), std::string(27, 'T'));
  // The first choice covers 22 cells from column 15, also with a blank at each end. Ten plain
  // cells follow up to column 47, where the second choice begins.
  EXPECT_EQ(marks(1, 5, 15, 32), std::string(22, 'H') + std::string(10, '.'));
  EXPECT_EQ(marks(1, 5, 47, 22), std::string(22, '.'));
  // The key line below the main window, and the main window's border.
  EXPECT_EQ(screen(1).row_text(23),
            "  ENTER To Continue     ESC = Go Back      F10 = Finished                       ");
  EXPECT_EQ(
      screen(1).row_text(0, 0, 80), "┌" + [] {
        // The line character takes more than one char, so std::string(78, c) cannot build the
        // border and it is put together in a loop.
        std::string s;
        for (int i = 0; i < 78; ++i) s += "─";
        return s;
      }() + "┐");
  EXPECT_EQ(screen(1).row_text(21, 0, 1), "└");
  EXPECT_EQ(screen(1).attr_at(21, 0), kit.attr_of(13));

  // The master counts as changed even after a visit that only looked at two screens.
  EXPECT_EQ(program->master_dirty, 1);
  EXPECT_FALSE(term.cursor().visible);
  // Both windows are gone and the menu's window is current again.
  EXPECT_EQ(kit.current_window(), menu);
  // Row 23 held the key line during the visit; the sides of the menu's window show there again
  // once it is gone.
  EXPECT_EQ(kit.compose().row_text(23), "║" + std::string(78, ' ') + "║");
}

TEST_F(DataAnalysisTest, ColumnChartPathLeadsThroughStylePeriodAndNumber) {
  assign(7, 0, kPhysical, 0);
  // Enter passes the totals, Enter takes column plots, Right and Enter take Stacked, '3' and Enter
  // take 30 Days. That is six key requests, 0 to 5, so the number form is first seen at request 6.
  keys({kEnter, kEnter, kRight, kEnter, '3', kEnter});
  type("7");
  keys({kEnter, kF10});
  EXPECT_EQ(run(), 0);

  // The chart number form under the two menus.
  const int number_form = 6;
  EXPECT_EQ(inside(number_form),
            (Lines{
                "",
                "",
                "",
                "                              COLUMN/LINE PLOTS",
                "",
                "          1. Side-by-Side     2. Stacked          3. Line Style",
                "",
                "",
                "     1. Monthly Avg    2. Monthly Tot    3. 30 Days        4. 60 Days",
                "",
                "",
                "                          No. of Chart to be Plotted.",
                "                                      1",
                "                              No.s 1-50 allowed",
                "",
                "",
                "",
                "",
                "               Use ←→ to highlight your choice, then press -ENTER-.",
                "                              Press -ESC- to go back.",
            }));
  // Styles are 18 cells wide and start at columns 9, 29 and 49. Twenty plain cells from column 9
  // therefore put the highlight on the second, Stacked.
  EXPECT_EQ(marks(number_form, 5, 9, 60),
            std::string(20, '.') + std::string(18, 'H') + std::string(22, '.'));
  // Periods are 16 cells wide, 18 apart, from column 4: 4 + 36 = 40 is the start of the third, 30
  // Days.
  EXPECT_EQ(marks(number_form, 8, 4, 72),
            std::string(36, '.') + std::string(16, 'H') + std::string(20, '.'));

  ASSERT_EQ(shown.size(), 1u);
  const Shown& c = shown[0];
  EXPECT_EQ(c.kind, "column");
  EXPECT_EQ(c.display_mode, 16);
  EXPECT_EQ(c.plot_style, kStacked);
  EXPECT_EQ(c.period_kind, records::k30Days);
  EXPECT_EQ(c.chart_index, 6);
  EXPECT_EQ(c.series_count, 1);
  // Started on the 10th, today the 25th: 16 days.
  EXPECT_EQ(c.period_count, 16);
  EXPECT_EQ(c.title, "30 Day Plot for Chart No. 7");
  EXPECT_EQ(c.legend_a.substr(0, 13), "A Body Weight");
  // Into the chart mode and back, then the graphic display selection on a
  // cleared window.
  EXPECT_EQ(display.log, (std::vector<std::string>{"mode 16", "clear", "mode 3"}));
  EXPECT_EQ(inside(-1), kGraphicSelection);
}

// Mode 13 (320 x 200, 16 colours, typed in the display mode box) draws
// the picture charts fitted to its 40 columns, as modes 4 and 5 do, not
// the 80-column character chart.
TEST_F(DataAnalysisTest, Mode13DrawsPictureCharts) {
  program->chart_mode = 13;
  assign(7, 0, kPhysical, 0);
  keys({kEnter, kEnter, kRight, kEnter, '3', kEnter});
  type("7");
  keys({kEnter, kF10});
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].display_mode, 13);
  // In text mode the legend begins with a plot character; here it begins with the series letter,
  // which tells the two kinds of chart apart.
  EXPECT_EQ(shown[0].legend_a.substr(0, 13), "A Body Weight") << "the graphics legend";
  EXPECT_EQ(display.log, (std::vector<std::string>{"mode 13", "clear", "mode 3"}));
  EXPECT_EQ(inside(-1), kGraphicSelection);
}

TEST_F(DataAnalysisTest, PiePathLeadsThroughQuantityPeriodAndSlices) {
  name_aerobic(0, "RUNNING");
  name_aerobic(1, "CYCLING");
  assign(3, 0, kAerobic, 0, kCal);
  assign(9, 2, kAerobic, 1, kCal);
  // Enter passes the totals, '2' and Enter take pie charts, two more Enters take calories and the
  // last 30 days. The slices form is then key request 5, and the next Enter accepts the 15 already
  // standing in it.
  keys({kEnter, '2', kEnter, kEnter, kEnter, kEnter, kF10});
  EXPECT_EQ(run(), 0);

  const int slices_form = 5;
  EXPECT_EQ(inside(slices_form),
            (Lines{
                "",
                "",
                "",
                "                                   PIE CHARTS",
                "",
                "      1. Distribution of Calories         2. Distribution of Weight x Reps",
                "",
                "",
                "",
                "                             COMPARISON of AVERAGES",
                "",
                "         1. Last 30 Days                  2. Last Year",
                "                    No. of variables you would like to chart.",
                "                                     15",
                "                              Max of 15 allowed",
                "",
                "",
                "",
                "               Use ←→ to highlight your choice, then press -ENTER-.",
                "                              Press -ESC- to go back.",
            }));
  EXPECT_EQ(marks(slices_form, 3, 34, 12), std::string(12, 'T'));
  // The highlight is 34 cells from column 5; the two plain cells after it prove that it stops
  // there.
  EXPECT_EQ(marks(slices_form, 5, 5, 36), std::string(34, 'H') + "..");
  EXPECT_EQ(marks(slices_form, 11, 8, 35), std::string(19, 'H') + std::string(16, '.'));

  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, "pie");
  // Fifteen asked, two calories parameters defined: two slices.
  EXPECT_EQ(shown[0].series_count, 2);
  EXPECT_EQ(shown[0].period_count, 16);
  EXPECT_EQ(shown[0].title, "Average Last 30 Days, Calories");
  EXPECT_EQ(shown[0].display_mode, 16);
  // The last 30 days need daily values, so the daily file is opened, and just once.
  EXPECT_EQ(logged_count("open f1.dat"), 1);
  EXPECT_EQ(inside(-1), kGraphicSelection);
}

TEST_F(DataAnalysisTest, DailyValuesAreReadOncePerVisit) {
  // Two 30-day charts and a last-30-days pie read the files once; a
  // monthly chart and a last-year pie never do.
  keys({kEnter, kEnter, kEnter, '3', kEnter, kEnter});  // 30 days, chart 1
  // No '3' this time: within a visit the period menu still stands on 30 Days.
  keys({kEnter, kEnter, kEnter, kEnter});               // the same again
  keys({kEnter, '2', kEnter, kEnter, kEnter, kEnter});  // pie, last 30 days
  keys({kF10});
  run();
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(logged_count("open f1.dat"), 1);

  // The next visit reads them again.
  keys({kEnter, kEnter, kEnter, '4', kEnter, kEnter, kF10});
  run();
  // The log runs over the whole test, so 2 means one opening for each of the two visits so far.
  EXPECT_EQ(logged_count("open f1.dat"), 2);

  keys({kEnter, kEnter, kEnter, kEnter, kEnter});            // monthly averages
  keys({kEnter, '2', kEnter, kEnter, '2', kEnter, kEnter});  // pie, last year
  keys({kF10});
  run();
  // Three charts from the first visit, one from the second and two from the third.
  EXPECT_EQ(shown.size(), 6u);
  // Still 2: nothing shown in the third visit opened the daily file.
  EXPECT_EQ(logged_count("open f1.dat"), 2);
}

TEST_F(DataAnalysisTest, ChartNumberFollowsTheChartShownLast) {
  // In the chart the user pages from chart 50 up to chart 1.
  std::string title_after_paging;
  on_column = [&title_after_paging](charts::PictureState& s,
                                    const std::function<void()>& reprepare) {
    // Index 0 is chart 1. Changing the index alone leaves the old title in place; reprepare()
    // rebuilds the state for the new chart.
    s.chart_index = 0;
    reprepare();
    title_after_paging = s.title;
  };
  keys({kEnter, kEnter, kEnter, kEnter});
  type("50");
  // The first Enter accepts 50 and shows the chart. Three more lead from the selection through
  // style and period back to the number form, Esc drops to the styles and F10 leaves. The form is
  // therefore the last screen but one.
  keys({kEnter, kEnter, kEnter, kEnter, kEsc, kF10});
  run();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Monthly Averages for Chart No. 50");
  EXPECT_EQ(title_after_paging, "Monthly Averages for Chart No. 1");
  // Back at the chart number, the form shows chart 1.
  EXPECT_EQ(inside(static_cast<int>(seen().size()) - 2)[12],
            "                                      1");
}

TEST_F(DataAnalysisTest, TextDisplayModeGoesStraightToThePeriodOfAStackedChart) {
  program->chart_mode = 3;
  assign(2, 0, kPhysical, 0);
  // After the totals the period menu comes at once, so '4' already picks 60 Days; no selection or
  // style is asked for.
  keys({kEnter, '4', kEnter});
  type("2");
  keys({kEnter, kEsc, kF10});
  EXPECT_EQ(run(), 0);

  const Lines period_menu = {
      "",
      "",
      "",
      "                           GRAPHIC DISPLAY SELECTION",
      "",
      "",
      "",
      "",
      "     1. Monthly Avg    2. Monthly Tot    3. 30 Days        4. 60 Days",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "               Use ←→ to highlight your choice, then press -ENTER-.",
      "                              Press -ESC- to go back.",
  };
  EXPECT_EQ(inside(1), period_menu);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].plot_style, kStacked);
  EXPECT_EQ(shown[0].period_kind, records::k60Days);
  EXPECT_EQ(shown[0].series_count, 1);
  // The legend leads with the plot character of series A.
  EXPECT_EQ(shown[0].legend_a.substr(0, 14),
            "\xFA"
            "A Body Weight");
  // Text mode goes through the same steps as the graphics modes: mode 3 is set for the chart and
  // set once more for the menus.
  EXPECT_EQ(display.log, (std::vector<std::string>{"mode 3", "clear", "mode 3"}));
  // After the chart, and after Esc there, the period menu under its title.
  const int n = static_cast<int>(seen().size());
  EXPECT_EQ(inside(n - 2), period_menu);
  // Esc on the period menu shows that menu again, since no style menu lies above it here.
  EXPECT_EQ(inside(n - 1), period_menu);
  EXPECT_EQ(screens_showing("Column/Line Plots"), 0);
  EXPECT_EQ(screens_showing("PIE CHARTS"), 0);
}

TEST_F(DataAnalysisTest, NumbersOutsideTheirRangesAreRefused) {
  struct Case {
    const char* label;
    std::vector<Key> to_form;
    // The nearest numbers outside the range on either side: 0 and 51 for charts 1-50, 0 and 16 for
    // slices 1-15.
    const char* low;
    const char* high;
    const char* message;
  };
  const Case cases[] = {
      {"chart number", {kEnter, kEnter, kEnter, kEnter}, "0", "51", "Only 1 thru 50 allowed!"},
      {"pie slices", {kEnter, '2', kEnter, kEnter, kEnter}, "0", "16", "Only 1 thru 15 allowed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    shown.clear();
    for (Key k : c.to_form) term.push(k);
    // Each refusal shows the number-error box; GO BACK returns to the field.
    type(c.low);
    keys({kEnter, kEnter, kF2});
    type(c.high);
    // After the second refusal Esc gives up the form and F10 leaves from the menu it falls back
    // to, so no chart may come of either number.
    keys({kEnter, kEnter, kEsc, kF10});
    // The history still holds the screens of the case before; counting starts behind them.
    const std::size_t before = seen().size();
    run();
    int boxes = 0;
    for (std::size_t i = before; i < seen().size(); ++i) {
      boxes += shows(static_cast<int>(i), c.message) ? 1 : 0;
    }
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(shown.empty());
  }
}

// F10 is pressed on whatever screen Esc leads to, so the last screen seen is the one to examine.
// Esc does not always go to the screen just before: from the chart number it skips the periods and
// lands on the styles, and from the slices it skips the comparison and lands on the pie menu.
TEST_F(DataAnalysisTest, EscStepsBackOneMenu) {
  struct Case {
    const char* label;
    std::vector<Key> keys;
    const char* now_shown;
    // Text of the screen that was left; finding it would mean the window was not cleared properly.
    const char* gone;
  };
  const Case cases[] = {
      {"selection -> totals", {kEnter, kEsc}, "CUMULATIVE TOTALS", "GRAPHIC DISPLAY"},
      {"pie menu -> selection", {kEnter, '2', kEnter, kEsc}, "GRAPHIC DISPLAY", "PIE CHARTS"},
      {"comparison -> selection",
       {kEnter, '2', kEnter, kEnter, kEsc},
       "GRAPHIC DISPLAY",
       "COMPARISON"},
      {"slices -> pie menu",
       {kEnter, '2', kEnter, kEnter, kEnter, kEsc},
       "PIE CHARTS",
       "COMPARISON"},
      {"styles -> selection", {kEnter, kEnter, kEsc}, "GRAPHIC DISPLAY", "COLUMN/LINE"},
      {"periods -> styles", {kEnter, kEnter, kEnter, kEsc}, "COLUMN/LINE", "Monthly Avg"},
      {"chart number -> styles",
       {kEnter, kEnter, kEnter, kEnter, kEsc},
       "COLUMN/LINE",
       "No. of Chart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (Key k : c.keys) term.push(k);
    term.push(kF10);
    run();
    EXPECT_TRUE(shows(-1, c.now_shown));
    EXPECT_FALSE(shows(-1, c.gone));
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(DataAnalysisTest, F10LeavesFromEveryMenuAndForm) {
  // Keys that lead to each screen in turn; the empty list presses F10 on the totals themselves.
  const std::vector<std::vector<Key>> prefixes = {
      {},
      {kEnter},
      {kEnter, '2', kEnter},
      {kEnter, '2', kEnter, kEnter},
      {kEnter, '2', kEnter, kEnter, kEnter},
      {kEnter, kEnter},
      {kEnter, kEnter, kEnter},
      {kEnter, kEnter, kEnter, kEnter},
  };
  for (const auto& prefix : prefixes) {
    SCOPED_TRACE(prefix.size());
    for (Key k : prefix) term.push(k);
    term.push(kF10);
    EXPECT_EQ(run(), 0);
    // This test opens no menu window underneath, so a blank row 23 means the key line is gone.
    EXPECT_EQ(kit.compose().row_text(23), std::string(80, ' '));
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(DataAnalysisTest, MenusKeepTheirChoicesForTheVisitOnly) {
  keys({kEnter, kEnter, '3', kEnter, '4', kEnter, kEnter});  // line style, 60 days
  // The two Enters accept column plots and the remembered style without picking anything, so the
  // highlights checked below come from the earlier choices.
  keys({kEnter, kEnter, kF10});                              // at the period menu
  run();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].plot_style, kLineStyle);
  // The third style starts at column 49 and the fourth period at column 58.
  EXPECT_EQ(marks(-1, 5, 49, 18), std::string(18, 'H'));
  EXPECT_EQ(marks(-1, 8, 58, 16), std::string(16, 'H'));

  // A new visit starts from the first choices.
  keys({kEnter, kEnter, kEnter, kF10});
  run();
  EXPECT_EQ(marks(-1, 5, 9, 18), std::string(18, 'H'));
  EXPECT_EQ(marks(-1, 8, 4, 16), std::string(16, 'H'));

  // Back at the totals, the display choice starts at Column/Line again.
  keys({kEnter, '2', kEsc, kEnter, kF10});
  run();
  EXPECT_EQ(marks(-1, 5, 15, 22), std::string(22, 'H'));
}

TEST_F(DataAnalysisTest, AltF1OnTheGraphicDisplaySelectionRunsTheColourSetup) {
  keys({kEnter, kAltF1, kF10});
  run();
  EXPECT_EQ(colour_setups, 1);
  EXPECT_EQ(inside(-1), kGraphicSelection);

  // No other menu takes it.
  keys({kEnter, kEnter, kAltF1, '2', kEnter, kAltF1, kF10});
  run();
  EXPECT_EQ(colour_setups, 1);
}

// ---- Failures around the charts ----

TEST_F(DataAnalysisTest, ModeSwitchFailuresEndTheAnalysisOrTheProgram) {
  // The same failure has opposite results for the two charts. A column chart whose mode is refused
  // returns from the analysis, a pie ends the program with status 1; when mode 3 is refused
  // afterwards it is the other way round.
  struct Case {
    const char* label;
    bool pie;
    int refused;
    int status;  // -1: the analysis returns
    // 0 when the chart mode is refused, since nothing is drawn then; 1 when the chart was shown
    // and only the way back fails.
    std::size_t charts;
  };
  const Case cases[] = {
      {"column, chart mode", false, 16, -1, 0},
      {"column, menu mode again", false, 3, 1, 1},
      {"pie, chart mode", true, 16, 1, 0},
      {"pie, menu mode again", true, 3, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    shown.clear();
    // Has to come before the mode is set: the case before may have refused mode 3 itself.
    display.refused.clear();
    display.set_video_mode(3);  // the menus' mode, whatever the case before left
    display.refused = {c.refused};
    if (c.pie) {
      keys({kEnter, '2', kEnter, kEnter, '2', kEnter, kEnter});
    } else {
      keys({kEnter, kEnter, kEnter, kEnter, kEnter});
    }
    // A chart mode that cannot be set is said so, in a box that waits for
    // a key.
    if (c.refused == 16) keys({kEnter});
    // Stays -1 when run() returns normally; a ProgramEnd replaces it with its own status.
    int status = -1;
    try {
      run();
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(shown.size(), c.charts);
    if (c.refused == 16) {
      bool said = false;
      for (const ScreenBuffer& screen : term.history()) {
        // Whole screen rows are searched because the box is not tied to the main window's inside.
        for (int r = 0; r < ScreenBuffer::kRows; ++r) {
          said = said ||
                 screen.row_text(r, 0, 80).find("Display mode 16 cannot be set") != std::string::npos;
        }
      }
      EXPECT_TRUE(said) << "the reason is shown";
    }
    // Only a normal return closes the analysis windows; after a ProgramEnd they are still open.
    if (c.status < 0) {
      EXPECT_EQ(kit.compose().row_text(23), std::string(80, ' '));
    }
    // What the ended program left open goes before the next case.
    for (WindowId w = 0; w < 255; ++w) {
      if (kit.window_valid(w)) kit.window_close(w);
    }
    program->exit_code = 0;
  }
}

TEST_F(DataAnalysisTest, WithoutADisplayAColumnChartReturnsToTheMainMenu) {
  program->display = nullptr;
  // These keys lead up to the first column chart. There is no F10 because the visit ends there by
  // itself, with result 0.
  keys({kEnter, kEnter, kEnter, kEnter, kEnter});
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(shown.empty());
}

TEST_F(DataAnalysisTest, WindowsTheKitRefusesEndTheProgram) {
  struct Case {
    // The main window and the key line take the first two. With 0 or 1 left one of those fails;
    // with 2 the menus work and the box shown while files are read is the one refused.
    int windows_left;  // windows the kit can still open
    std::vector<Key> keys;
    const char* code;
  };
  const Case cases[] = {
      {0, {}, "Error message 70"},
      {1, {}, "Error message 71"},
      // The READING FILES! box of a 30-day chart.
      {2, {kEnter, kEnter, kEnter, '3', kEnter, kEnter}, "Error message 250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A terminal, kit and program for each case, so that filling up the windows does not touch the
    // fixture's own. The data, display and files are shared with it.
    HeadlessTerminal t;
    Kit k(t, false);
    Program p(k);
    p.pty = program->pty;
    p.display = &display;
    p.chart_mode = 16;
    p.files = &files;
    p.program_dir = data.path();
    // Opens tiny windows until the kit refuses with a negative id; the loop below then frees just
    // as many as the case allows.
    while (k.window_open(1, 1, 1, 0) >= 0) {
    }
    for (int i = 0; i < c.windows_left; ++i) k.window_close(i);
    for (Key key : c.keys) t.push(key);
    t.push({kEnter, kEnter});  // the error box and its special code
    write_monthly_files();
    int status = -1;
    try {
      // Called directly and not through run(), which works on the fixture's program and kit.
      data_analysis(p, viewer);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    // The status starts at -1, so 0 proves that the program was ended by a ProgramEnd and that the
    // analysis did not simply return. The error itself is found in the deferred text, not in the
    // status.
    EXPECT_EQ(status, 0);
    EXPECT_NE(p.deferred_stderr.find(c.code), std::string::npos) << p.deferred_stderr;
    EXPECT_NE(p.deferred_stderr.find("Special Code"), std::string::npos);
    EXPECT_EQ(t.keys_left(), 0u);
  }
}

}  // namespace
}  // namespace norbix::testing
