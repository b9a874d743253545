/*
 * Drives the record notice with scripted keys and checks the box it draws, the answer it returns
 * and the marks that result. Keys are pushed onto `term` before the call under test, because the
 * box reads them while it is open, and the screens captured meanwhile are read back through
 * `seen()`. Some tests call `ask_record_notice` directly; others go through `check_aerobic_field`,
 * where the marks held in the master image decide whether a box comes at all. The last ones cover
 * the mark update by itself and the keys that switch notices or choose an override.
 */
#include "entry/record_notice.h"

#include <gtest/gtest.h>

#include <vector>

#include "entry/aerobic_check.h"
#include "entry/aerobic_form.h"
#include "records/aerobic_columns.h"
#include "records/aerobic_recording.h"
#include "shell/program_fixture.h"
#include "store/images.h"

namespace norbix::testing {
namespace {

class RecordNoticeTest : public ProgramTest {
 protected:
  RecordNoticeTest() {
    main = open_main_window();
    // The x's lie where the notice will cover them: window row 12 is screen row 13, one of the
    // box's own rows. A box that did not restore what it hid would show up when whole screens are
    // compared.
    kit.print_at(main, 12, 0, std::string(78, 'x'));
  }

  // With `tenths` set to 1 the numbers count tenths, so 35 against 30 is shown as 3.5 against 3.0.
  static NoticeRequest walking_distance(std::uint16_t value, std::uint16_t previous) {
    NoticeRequest r;
    r.value = value;
    r.previous = previous;
    r.tenths = 1;
    r.days_in_month = 31;
    r.word = "HIGHEST";
    r.item = "Walking";
    r.phrase = "distance in ";
    return r;
  }

  // A value of CAL (the total calories) of exercise 2 on day 15 of month
  // 0, taken by the aerobic field check itself (check_aerobic_field: the
  // records layer's check, the notice, then the records layer's commit or
  // decline).  `marks` go into the master image first and are read back
  // from it.
  bool check_in_aerobic_order(records::RecordMarks& marks, std::uint16_t value) {
    constexpr int kRow = 2;
    // The same row as `kRow`, in the unsigned type used to index the marks; the form and the
    // read-back take the int.
    constexpr std::size_t kRowIndex = 2;
    aerobic::set_value(store::aerobic_marks(program->pty, store::mark_first, kRowIndex),
                       aerobic::kCal, marks.first);
    aerobic::set_value(store::aerobic_marks(program->pty, store::mark_highest, kRowIndex),
                       aerobic::kCal, marks.highest);
    aerobic::set_value(store::aerobic_marks(program->pty, store::mark_lowest, kRowIndex),
                       aerobic::kCal, marks.lowest);
    program->actfile = 0;
    AerobicForm state(*program);
    state.main_window = main;
    state.row = kRow;
    // Day indexes count from 0, so 14 is day 15.
    state.day_index = 14;
    state.values[static_cast<std::size_t>(aerobic::kCal)] = value;
    const bool taken = check_aerobic_field(state, aerobic::kCal) == 1;
    // Reading the image again shows what was really stored. Because `marks` is overwritten with
    // it, a second call with the same variable carries on from the first one's result.
    const records::AerobicMarks after = records::aerobic_marks_of(program->pty, kRow);
    const auto cal = static_cast<std::size_t>(aerobic::kCal);
    marks = {after.first[cal], after.highest[cal], after.lowest[cal]};
    return taken;
  }

  // The first lines of the notice boxes seen since screen `from` (screen
  // row 9, from column 14), one for each box however many keys it took.
  std::vector<std::string> notices_since(std::size_t from) const {
    std::vector<std::string> out;
    bool open = false;
    for (std::size_t i = from; i < seen().size(); ++i) {
      // The corner at row 8, column 8 tells whether a box is up. A box is counted on the change
      // from closed to open, so Down and Enter, which give two screens of one box, add one entry.
      // Two boxes with no screen between them would count as one.
      const bool box = seen()[i].row_text(8, 8, 1) == "╔";
      if (box && !open) out.push_back(seen()[i].row_text(9, 14, 58));
      open = box;
    }
    return out;
  }

  WindowId main = -1;
};

TEST_F(RecordNoticeTest, TenthsNoticeForTheDistanceOfWalking) {
  term.push(keys::kEnter);
  EXPECT_EQ(ask_record_notice(*program, walking_distance(35, 30)), 1);
  // One key gives one captured screen, showing the box as it stood when that key was read.
  ASSERT_EQ(seen().size(), 1u);
  const ScreenBuffer& s = seen()[0];
  // Inside 9 x 64 at screen row 9, column 9; the pop-up at row 14, column 24.
  EXPECT_EQ(screen_rows(s, 8, 13, 8, 66),
            (Lines{
                "╔════════════════════════════════════════════════════════════════╗",
                "║     \" 3.5\" will be the \"HIGHEST\" no. ever recorded in your     ║",
                "║     file for \"distance in  Walking\".                           ║",
                "║     \" 3.0\" was the \"HIGHEST\" no. previously recorded.          ║",
                "║     Do you want \" 3.5\" recorded as the new \"HIGHEST\" no.?      ║",
                "║                                                                ║",
            }));
  EXPECT_EQ(screen_rows(s, 14, 19, 24, 29), (Lines{
                                                "╔═══════════════════════════╗",
                                                "║ YES                       ║",
                                                "║ NO                        ║",
                                                "║───────────────────────────║",
                                                "║ The no. entered is valid. ║",
                                                "╚═══════════════════════════╝",
                                            }));
  // The highlight is told by colour: the YES line has the attribute of the notice's text, while
  // the NO line shares that of the borders.
  EXPECT_EQ(s.attr_at(9, 14), kit.attr_of(8));
  EXPECT_EQ(s.attr_at(8, 8), kit.attr_of(16));   // the double border
  EXPECT_EQ(s.attr_at(15, 26), kit.attr_of(8));  // YES highlighted
  EXPECT_EQ(s.attr_at(16, 26), kit.attr_of(16));
  EXPECT_EQ(s.attr_at(14, 24), kit.attr_of(16));
}

// Whole numbers are shown without padding, and numbers in tenths are padded to four columns: 5
// becomes " 0.5" while 1234 becomes "123.4". The value 65000 needs all 16 bits unsigned; read as a
// signed number it would come out as -536.
TEST_F(RecordNoticeTest, NumberForms) {
  const struct {
    std::uint16_t value, previous;
    int tenths;
    const char* word;
    Lines rows;  // rows 0, 2 and 3 of the box
  } cases[] = {
      {7,
       12,
       0,
       "LOWEST",
       {"\"7\" will be the \"LOWEST\" no. ever recorded in your",
        "\"12\" was the \"LOWEST\" no. previously recorded.",
        "Do you want \"7\" recorded as the new \"LOWEST\" no.?"}},
      {65000,
       9999,
       0,
       "HIGHEST",
       {"\"65000\" will be the \"HIGHEST\" no. ever recorded in your",
        "\"9999\" was the \"HIGHEST\" no. previously recorded.",
        "Do you want \"65000\" recorded as the new \"HIGHEST\" no.?"}},
      {1234,
       5,
       1,
       "HIGHEST",
       {"\"123.4\" will be the \"HIGHEST\" no. ever recorded in your",
        "\" 0.5\" was the \"HIGHEST\" no. previously recorded.",
        "Do you want \"123.4\" recorded as the new \"HIGHEST\" no.?"}},
  };
  for (const auto& c : cases) {
    NoticeRequest r = walking_distance(c.value, c.previous);
    r.tenths = c.tenths;
    r.word = c.word;
    term.push(keys::kEnter);
    ask_record_notice(*program, r);
    // Captured screens pile up over the loop, so the latest one belongs to this case.
    const ScreenBuffer& s = seen().back();
    // Each row is compared for the length of its expected text, which leaves out the padding up to
    // the border. Bytes equal columns here because these texts are plain ASCII.
    const auto len = [](const std::string& t) { return static_cast<int>(t.size()); };
    EXPECT_EQ((Lines{s.row_text(9, 14, len(c.rows[0])), s.row_text(11, 14, len(c.rows[1])),
                     s.row_text(12, 14, len(c.rows[2]))}),
              c.rows)
        << c.value;
  }
}

TEST_F(RecordNoticeTest, AnswersAndTheScreenAfterwards) {
  // A copy taken before the first box, so that every later screen is compared with the same
  // starting point.
  const ScreenBuffer before = kit.compose();
  const struct {
    std::initializer_list<Key> keys;
    int answer;
  } cases[] = {
      {{keys::kEnter}, 1},
      {{keys::kDown, keys::kEnter}, 0},
      {{'n', keys::kEnter}, 0},
      {{keys::kEsc}, 0},
  };
  for (const auto& c : cases) {
    term.push(c.keys);
    EXPECT_EQ(ask_record_notice(*program, walking_distance(35, 30)), c.answer);
    // No key may be left over: 'n' followed by Enter uses both, which shows that 'n' moves to NO
    // without closing the box.
    EXPECT_EQ(term.keys_left(), 0u);
    EXPECT_EQ(kit.current_window(), main);
    EXPECT_EQ(kit.compose(), before);
  }
  // The help line follows the highlight.
  EXPECT_EQ(seen()[2].row_text(18, 26, 25), "Go back for correction.  ");
}

TEST_F(RecordNoticeTest, RefusedWindowEndsTheProgramWithTheConsoleBox) {
  // Takes up windows until the kit refuses another with a negative id, so that the notice cannot
  // get one of its own.
  while (kit.window_open(1, 1, 1, 0) >= 0) {
  }
  // Both keys must be used up before the exception gets out.
  term.push({'a', 'b'});
  EXPECT_THROW(ask_record_notice(*program, walking_distance(35, 30)), ProgramEnd);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_NE(program->deferred_stderr.find("\n Memory-Error! \n Error message 1\n"),
            std::string::npos);
  EXPECT_NE(program->deferred_stderr.find("\n Special Code "), std::string::npos);
}

// Every case sets its own marks, override and notice switch. With marks 10, 20, 30 the value 25 is
// above the highest and below the lowest; one box comes, for LOWEST, and the highest stays 20.
TEST_F(RecordNoticeTest, RecordCheckInTheAerobicOrder) {
  const struct {
    const char* name;
    records::RecordMarks before;
    std::int16_t override_key;  // record_override when the value is accepted
    std::int16_t notices_off;
    std::uint16_t value;
    std::initializer_list<Key> answer;  // keys for the notice, if one comes
    bool accepted;
    records::RecordMarks after;
    const char* notice;  // the box's first line, "" = no box
  } cases[] = {
      {"first value ever", {0, 0, 0}, 0, 0, 50, {}, true, {50, 50, 50}, ""},
      {"new highest",
       {10, 30, 10},
       0,
       0,
       35,
       {keys::kEnter},
       true,
       {10, 35, 10},
       "\"35\" will be the \"HIGHEST\" no. ever recorded in your"},
      {"new lowest",
       {10, 30, 10},
       0,
       0,
       5,
       {keys::kEnter},
       true,
       {10, 30, 5},
       "\"5\" will be the \"LOWEST\" no. ever recorded in your"},
      {"both at once: LOWEST wins",
       {10, 20, 30},
       0,
       0,
       25,
       {keys::kEnter},
       true,
       {10, 20, 25},
       "\"25\" will be the \"LOWEST\" no. ever recorded in your"},
      {"equal to the records", {10, 30, 10}, 0, 0, 30, {}, true, {10, 30, 10}, ""},
      {"notices off", {10, 30, 10}, 0, 1, 35, {}, true, {10, 35, 10}, ""},
      {"answer NO",
       {10, 30, 10},
       0,
       0,
       35,
       {keys::kDown, keys::kEnter},
       false,
       {10, 30, 10},
       "\"35\" will be the \"HIGHEST\" no. ever recorded in your"},
      {"NO keeps an override already applied",
       {10, 30, 10},
       1,
       0,
       35,
       {keys::kEsc},
       false,
       {35, 30, 10},
       "\"35\" will be the \"HIGHEST\" no. ever recorded in your"},
      {"Alt+H: a lower highest without a notice",
       {10, 30, 10},
       3,
       0,
       20,
       {},
       true,
       {10, 20, 10},
       ""},
      {"Alt+H, and the lowest above: LOWEST follows",
       {10, 30, 25},
       3,
       0,
       20,
       {keys::kEnter},
       true,
       {10, 20, 20},
       "\"20\" will be the \"LOWEST\" no. ever recorded in your"},
      {"Alt+F sets the first-ever value", {10, 30, 10}, 1, 0, 12, {}, true, {12, 30, 10}, ""},
      {"value 0 changes nothing", {10, 30, 10}, 0, 0, 0, {}, true, {10, 30, 10}, ""},
      {"Alt+L and 0 clears the lowest", {10, 30, 10}, 2, 0, 0, {}, true, {10, 30, 0}, ""},
      {"a lowest of 0 takes the new highest",
       {10, 30, 0},
       0,
       0,
       40,
       {keys::kEnter},
       true,
       {10, 40, 40},
       "\"40\" will be the \"HIGHEST\" no. ever recorded in your"},
      {"no first-ever value: no notice", {0, 30, 10}, 0, 0, 35, {}, true, {35, 35, 10}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Remembers where this case's screens begin, so that boxes of former cases are not counted
    // again.
    const std::size_t from = seen().size();
    program->record_override = static_cast<records::RecordOverride>(c.override_key);
    program->hilo_notice_off = c.notices_off;
    // Set beforehand so that the two outcomes differ: an accepted value leaves the message alone,
    // a refused one empties it.
    program->entry_message = "To large a no. entered!";
    term.push(c.answer);
    records::RecordMarks marks = c.before;
    EXPECT_EQ(check_in_aerobic_order(marks, c.value), c.accepted);
    EXPECT_EQ(term.keys_left(), 0u);
    EXPECT_EQ((std::vector<int>{marks.first, marks.highest, marks.lowest}),
              (std::vector<int>{c.after.first, c.after.highest, c.after.lowest}));
    // The override is used up by the check even when the notice is answered NO; the first-ever
    // mark it wrote, 35 in that case, stays.
    EXPECT_EQ(program->record_override, records::RecordOverride::kNone);
    EXPECT_EQ(program->entry_message,
              c.accepted ? std::optional<std::string>("To large a no. entered!") : std::nullopt);
    const std::vector<std::string> notices = notices_since(from);
    if (*c.notice == '\0') {
      EXPECT_TRUE(notices.empty());
    } else {
      // Stops here when no box came, since the next line reads the first element.
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0].substr(0, std::string(c.notice).size()), c.notice);
    }
  }
}

// The first call clears the lowest, giving 10, 30, 0. In the second, 45 beats 30 and also fills
// the empty lowest, and the single Enter shows that one notice covers both changes.
TEST_F(RecordNoticeTest, AfterAltLAndZeroTheNextHighestIsAlsoTheLowest) {
  records::RecordMarks marks{10, 30, 10};
  program->record_override = records::RecordOverride::kLowest;
  EXPECT_TRUE(check_in_aerobic_order(marks, 0));
  term.push(keys::kEnter);
  EXPECT_TRUE(check_in_aerobic_order(marks, 45));
  EXPECT_EQ((std::vector<int>{marks.first, marks.highest, marks.lowest}),
            (std::vector<int>{10, 45, 45}));
}

TEST_F(RecordNoticeTest, ZeroLowestStaysWhenTheFormSaysSo) {
  // The bodybuilding check keeps a lowest of 0 on a new highest.
  records::RecordMarks marks{10, 30, 0};
  // With false as the last argument 40 raises the highest alone; from the same marks the aerobic
  // check ends with 40 in both.
  records::update_record(records::RecordKind::kHighest, marks, 40, false);
  EXPECT_EQ((std::vector<int>{marks.first, marks.highest, marks.lowest}),
            (std::vector<int>{10, 40, 0}));
}

// The cases run in order on one program state. F4 flips the switch on each press, each Alt key
// replaces the override before it, and the two keys not handled leave the last override, 3, in
// place.
TEST_F(RecordNoticeTest, RecordKeys) {
  const struct {
    Key key;
    bool handled;
    std::int16_t override_after;
    std::int16_t notices_off_after;
    // Both texts are 18 columns wide; the blank after -ON- wipes the last dash of -OFF-.
    const char* switch_text;  // at row 0, column 60 of the main window
  } cases[] = {
      {keys::kF4, true, 0, 1, "HI/LO Notice -OFF-"},
      {keys::kF4, true, 0, 0, "HI/LO Notice -ON- "},
      {keys::kAltF, true, 1, 0, "HI/LO Notice -ON- "},
      {keys::kAltL, true, 2, 0, "HI/LO Notice -ON- "},
      {keys::kAltH, true, 3, 0, "HI/LO Notice -ON- "},
      {keys::kF8, false, 3, 0, "HI/LO Notice -ON- "},
      {'h', false, 3, 0, "HI/LO Notice -ON- "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(handle_record_key(*program, c.key, main), c.handled) << c.key;
    EXPECT_EQ(program->record_override, static_cast<records::RecordOverride>(c.override_after))
        << c.key;
    EXPECT_EQ(program->hilo_notice_off, c.notices_off_after) << c.key;
    const ScreenBuffer& s = kit.compose();
    // Window row 0, column 60 is screen row 1, column 61.
    EXPECT_EQ(s.row_text(1, 61, 18), c.switch_text) << c.key;
    EXPECT_EQ(s.attr_at(1, 61), kit.attr_of(9)) << c.key;
  }
}

}  // namespace
}  // namespace norbix::testing
