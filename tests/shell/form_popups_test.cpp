/*
 * Drives the entry-error, save-on-leaving and abort popups from a scripted key queue and checks
 * what they draw, what they return and what they leave behind. Keys are pushed before the call
 * under test, because the popup takes them from the queue while it runs. The screens it showed
 * while waiting for keys are then read back through seen(), while kit.compose() gives the screen
 * after it closed. The last tests plug the abort popup into a form's leave hook, where form and
 * popup share that one queue.
 */
#include "shell/form_popups.h"

#include <gtest/gtest.h>

#include "kit/form.h"
#include "shell/program_fixture.h"

namespace norbix::testing {
namespace {

// Marks the main window with a row of x that lies under the popups. Window row 10, column 0 is
// screen row 11, column 1, and the boxes drawn here all cover row 11, so reading the x's back
// shows that the screen beneath was restored.
class FormPopupsTest : public ProgramTest {
 protected:
  FormPopupsTest() {
    main = open_main_window();
    kit.print_at(main, 10, 0, std::string(78, 'x'));
  }
  WindowId main = -1;
};

TEST_F(FormPopupsTest, EntryErrorShowsTheReasonAndGoBack) {
  program->entry_message = "Only 1 thru 250 allowed!";
  term.push(keys::kEnter);
  EXPECT_EQ(show_entry_error(*program), 1);
  ASSERT_EQ(seen().size(), 1u);
  // Rows 8 to 14 from column 20, both borders included: seven rows of 29 characters. The reason
  // stands on the fifth, screen row 12.
  EXPECT_EQ(screen_rows(seen()[0], 8, 14, 20, 29), (Lines{
                                                       "╔═══════════════════════════╗",
                                                       "║ Error in the no. entered! ║",
                                                       "║ GO BACK                   ║",
                                                       "║───────────────────────────║",
                                                       "║ Only 1 thru 250 allowed!  ║",
                                                       "║ And, enter another no.    ║",
                                                       "╚═══════════════════════════╝",
                                                   }));
  EXPECT_EQ(seen()[0].attr_at(10, 22), kit.attr_of(16));  // GO BACK highlighted
  EXPECT_EQ(seen()[0].attr_at(9, 22), kit.attr_of(8));
  // The screen under the box is back, and so is the current window.
  EXPECT_EQ(kit.compose().row_text(11, 1, 78), std::string(78, 'x'));
  EXPECT_EQ(kit.current_window(), main);
}

// Sets no message of its own, so the box shows the one the program starts with.
TEST_F(FormPopupsTest, EntryErrorEscReturnsZero) {
  term.push(keys::kEsc);
  EXPECT_EQ(show_entry_error(*program), 0);
  // The initial reason.
  EXPECT_NE(seen()[0].row_text(12, 21, 25).find("To large a no. entered!"), std::string::npos);
}

TEST_F(FormPopupsTest, EntryErrorWithXxxShowsNothingAndReadsNoKey) {
  program->entry_message = std::nullopt;
  // Zero is also the answer to Esc, so the result alone can't tell that no box came up; the empty
  // list of screens does.
  EXPECT_EQ(show_entry_error(*program), 0);  // a key read would throw KeysExhausted
  EXPECT_TRUE(seen().empty());
}

TEST_F(FormPopupsTest, ConfirmLeaveSaveWaitsForEnterOrEsc) {
  const struct {
    std::initializer_list<Key> keys;
    int result;
  } cases[] = {
      {{keys::kEnter}, 1},
      {{keys::kEsc}, 0},
      {{'y', keys::kF10, keys::kDown, keys::kEnter}, 1},
      {{' ', keys::kEsc}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // The outcome lives in the program and survives the call. Without this reset a case could pass
    // on the value the case before it left.
    program->entry_outcome = EntryOutcome::kNotAsked;
    term.push(c.keys);
    EXPECT_EQ(confirm_leave_save(*program), c.result);
    EXPECT_EQ(program->entry_outcome,
              c.result == 1 ? EntryOutcome::kLeaveAndSave : EntryOutcome::kStay);
    // Proves that other keys are read and dropped. In the third case a box that closed on 'y'
    // would leave three keys in the queue.
    EXPECT_EQ(term.keys_left(), 0u);
    EXPECT_EQ(kit.current_window(), main);
    EXPECT_EQ(kit.compose().row_text(11, 1, 78), std::string(78, 'x'));
  }
}

TEST_F(FormPopupsTest, ConfirmLeaveSaveBox) {
  term.push(keys::kEnter);
  confirm_leave_save(*program);
  const ScreenBuffer& s = seen()[0];
  // 5 x 54 inside at screen row 10, column 13, with its border round it.
  EXPECT_EQ(screen_rows(s, 9, 15, 12, 56),
            (Lines{
                "╔══════════════════════════════════════════════════════╗",
                "║                                                      ║",
                "║   Press  ENTER  to Exit and Save the Data Entered!   ║",
                "║                        -OR-                          ║",
                "║        Press  ESC  to return to Entering Data.       ║",
                "║                                                      ║",
                "╚══════════════════════════════════════════════════════╝",
            }));
  EXPECT_EQ(s.attr_at(12, 20), kit.attr_of(8));
  EXPECT_EQ(s.attr_at(9, 12), kit.attr_of(16));
}

TEST_F(FormPopupsTest, ConfirmLeaveSaveShowsNoCursorAndGivesItBack) {
  kit.cursor_at(main, 3, 4);
  kit.cursor_on();
  // Starts as true so that the test also fails if the callback never runs. The callback samples
  // the cursor when a key is asked for, which is while the box is open; after the call it would be
  // too late.
  bool cursor_in_box = true;
  term.on_key_request = [&](HeadlessTerminal& t) { cursor_in_box = t.cursor().visible; };
  term.push(keys::kEnter);
  confirm_leave_save(*program);
  EXPECT_FALSE(cursor_in_box) << "the text cursor shows inside the box";
  EXPECT_TRUE(kit.cursor_visible()) << "the field's cursor is back";
}

// The bar starts on 1. NO, so Enter alone stays. A typed 2 moves the bar but still needs Enter,
// and Esc gives 0 wherever the bar stands.
TEST_F(FormPopupsTest, ConfirmAbortLeavesOnlyForYesAbort) {
  const struct {
    std::initializer_list<Key> keys;
    int result;
  } cases[] = {
      {{keys::kEnter}, 0},               // 1. NO
      {{keys::kDown, keys::kEnter}, 1},  // 2. YES ABORT
      {{'2', keys::kEnter}, 1},          // typed number
      {{keys::kEsc}, 0},                 // Esc stays, like NO
      {{keys::kDown, keys::kEsc}, 0},    // also from YES ABORT
  };
  for (const auto& c : cases) {
    term.push(c.keys);
    EXPECT_EQ(confirm_abort(*program), c.result);
  }
  // Screens pile up over all the cases, so the first one is the box of the first case before its
  // key had any effect.
  const ScreenBuffer& s = seen()[0];
  EXPECT_EQ(screen_rows(s, 8, 15, 15, 36), (Lines{
                                               "╔══════════════════════════════════╗",
                                               "║       Abort Verification.        ║",
                                               "║ 1. NO                            ║",
                                               "║ 2. YES ABORT                     ║",
                                               "║──────────────────────────────────║",
                                               "║ ARE YOU SURE YOU WANT TO ABORT?? ║",
                                               "║ Go back where we were!           ║",
                                               "╚══════════════════════════════════╝",
                                           }));
}

// A form that asks for Abort Verification on Esc, as the exercise lists do.
class LeavingFormTest : public FormPopupsTest {
 protected:
  // Runs a one-field form to its end on the given keys. The script must also hold the answers to
  // the popup and finish with something that ends the form. Esc goes through request_leave to
  // leave_confirm, where a 1 from confirm_abort lets the form go and a 0 keeps it running.
  FormEnd run_form(std::initializer_list<Key> script) {
    term.push(script);
    Form form(kit, main);
    FieldDef def;
    def.row = 2;
    def.value_col = 10;
    def.mask = "999";
    def.binding = bind_uint16(value);
    def.kind = FieldKind::kUInt16;
    form.field_define(std::move(def));
    form.esc = request_leave;
    form.leave_confirm = [this](Form&) { return confirm_abort(*program); };
    return form.run();
  }
  // Bound to the field, so it shows after the run whether typed digits were stored. It starts at
  // 7, which neither script types.
  std::uint16_t value = 7;
};

TEST_F(LeavingFormTest, EscThenYesAbortLeavesWithTheOldValue) {
  // F2 clears the field, 5 is typed and Esc opens the popup; Down and Enter then choose 2. YES
  // ABORT. The 5 never reaches the bound value, which stays 7.
  EXPECT_EQ(run_form({keys::kF2, '5', keys::kEsc, keys::kDown, keys::kEnter}), FormEnd::kEscaped);
  EXPECT_EQ(value, 7);
}

TEST_F(LeavingFormTest, EscOnAbortVerificationStaysInTheForm) {
  // The first Esc opens the popup and the second one answers it with 0, so the form goes on. The 5
  // typed before the popup is still in the field, and F10 stores it.
  EXPECT_EQ(run_form({keys::kF2, '5', keys::kEsc, keys::kEsc, keys::kF10}), FormEnd::kFinished);
  EXPECT_EQ(value, 5);
}

}  // namespace
}  // namespace norbix::testing
