#include "kit/form.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/dates.h"
#include "terminal/terminal_headless.h"

namespace norbix {
namespace {

// Colour attributes of the default form colours 1, 9, 7 and 15.
constexpr std::uint8_t kPromptAttr = 0x71;
constexpr std::uint8_t kFieldAttr = 0x17;
constexpr std::uint8_t kCurrentAttr = 0x70;
constexpr std::uint8_t kTextAttr = 0x07;

FieldDef field(int row, int prompt_col, std::string prompt, int value_col, std::string mask,
               FieldBinding binding, FieldKind kind, int options = kFieldShowBuffer) {
  FieldDef d;
  d.row = row;
  d.prompt_col = prompt_col;
  d.prompt = std::move(prompt);
  d.value_col = value_col;
  d.mask = std::move(mask);
  d.binding = std::move(binding);
  d.kind = kind;
  d.options = options;
  // The date fields check the calendar as the program's do.
  if (kind == FieldKind::kDate) d.refusal = store::date_refusal;
  return d;
}

// A number field without prompt at (row, col).
FieldDef number(int row, int col, std::string mask, std::uint16_t& value,
                int options = kFieldShowBuffer) {
  return field(row, 0, "", col, std::move(mask), bind_uint16(value), FieldKind::kUInt16, options);
}

// A form in a 6 x 40 window at the screen's top left corner, so window and
// screen positions are the same.  Every key request records the screen and
// the cursor the user sees while the form waits.
class FormTest : public ::testing::Test {
 protected:
  FormTest() : kit(term, false) {
    win = kit.window_open(6, 40, 1, 1);
    kit.window_show(win, 1);
    kit.cursor_on();
    term.keep_history = true;
    term.on_key_request = [this](HeadlessTerminal& t) { cursors.push_back(t.cursor()); };
  }

  // The screen as the user sees it now.
  std::string row(int r, int len = 16) {
    kit.flush();
    return term.screen().row_text(r, 0, len);
  }
  std::uint8_t attr(int r, int c) {
    kit.flush();
    return term.screen().attr_at(r, c);
  }
  // The screen while the form waited for its n-th key (0-based).
  std::string seen(std::size_t n, int r, int len = 16) const {
    return term.history().at(n).row_text(r, 0, len);
  }

  HeadlessTerminal term;
  Kit kit;
  WindowId win;
  std::vector<CursorState> cursors;
};

TEST_F(FormTest, DrawsPromptsFieldsAndTextsInTheFormColours) {
  struct Case {
    std::array<int, 4> colours;
    std::uint8_t prompt, field, current, text;
  };
  const Case cases[] = {
      {{1, 9, 7, 15}, kPromptAttr, kFieldAttr, kCurrentAttr, kTextAttr},
      {{13, 13, 13, 5}, 0x74, 0x74, 0x74, 0x40},  // the entry screens' row forms
  };
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Kit k(t, false);
    const WindowId w = k.window_open(6, 40, 1, 1);
    k.window_show(w, 1);
    for (int i = 0; i < 4; ++i)
      k.form_settings().colours[i] = c.colours[static_cast<std::size_t>(i)];
    std::uint16_t reps = 12;
    double dist = 3.5;
    std::string name = "bob";
    Form f(k, w);
    f.field_define(field(0, 0, "Reps:", 6, "999", bind_uint16(reps), FieldKind::kUInt16));
    f.field_define(field(1, 0, "Dist:", 6, "99.9", bind_double(dist), FieldKind::kDouble));
    f.field_define(field(2, 0, "Name:", 6, "!!!!!!", bind_string(name), FieldKind::kText));
    f.text_define(3, 2, "*** TEST ***");
    f.text_define(4, 0, "own", 8);
    t.keep_history = true;
    t.push(keys::kF10);
    EXPECT_EQ(f.run(), FormEnd::kFinished);

    const ScreenBuffer& s = t.history().at(0);
    EXPECT_EQ(s.row_text(0, 0, 16), "Reps:  12       ");
    EXPECT_EQ(s.row_text(1, 0, 16), "Dist:  3.5      ");
    EXPECT_EQ(s.row_text(2, 0, 16), "Name: bob       ");  // shown as bound, not upper-cased
    EXPECT_EQ(s.row_text(3, 0, 16), "  *** TEST ***  ");
    EXPECT_EQ(s.row_text(4, 0, 16), "own             ");
    EXPECT_EQ(s.attr_at(0, 0), c.prompt);
    EXPECT_EQ(s.attr_at(0, 6), c.current);
    EXPECT_EQ(s.attr_at(0, 8), c.current);
    EXPECT_EQ(s.attr_at(1, 6), c.field);
    EXPECT_EQ(s.attr_at(2, 11), c.field);
    EXPECT_EQ(s.attr_at(2, 12), 0x71);  // the window's own colour after the field
    EXPECT_EQ(s.attr_at(3, 2), c.text);
    EXPECT_EQ(s.attr_at(4, 0), 0x60);
    // Once the form has ended, no field is marked current.
    k.flush();
    EXPECT_EQ(t.screen().attr_at(0, 6), c.field);
  }
}

TEST_F(FormTest, TypedValuesReachTheBindingsInEachKind) {
  std::int16_t small = 99;
  std::uint16_t big = 1;
  double dist = 1.0;
  std::string name = "OLDNAM";
  std::string date = "01/01/90";
  Form f(kit, win);
  f.field_define(field(0, 0, "", 0, "999", bind_int16(small), FieldKind::kInt16, 0));
  f.field_define(field(0, 0, "", 4, "99999", bind_uint16(big), FieldKind::kUInt16, 0));
  f.field_define(field(0, 0, "", 10, "99.9", bind_double(dist), FieldKind::kDouble, 0));
  f.field_define(field(1, 0, "", 0, "!!!!!!", bind_string(name), FieldKind::kText, 0));
  f.field_define(field(1, 0, "", 8, "99/99/99", bind_string(date), FieldKind::kDate, 0));
  term.type("7");
  term.push(keys::kEnter);
  term.type("99999");
  term.push(keys::kEnter);
  term.type("12.3");
  term.push(keys::kEnter);
  term.type("bob");
  term.push(keys::kEnter);
  term.type("022992");
  term.push(keys::kF10);
  EXPECT_EQ(f.run(), FormEnd::kFinished);

  EXPECT_EQ(small, 7);
  EXPECT_EQ(big, 65535);  // saturated to the kind's range
  EXPECT_EQ(dist, 12.3);  // exactly the typed decimal
  EXPECT_EQ(name, "BOB");
  EXPECT_EQ(date, "02/29/92");
  // The fields opened blank (no 0x400) and show what was kept.
  EXPECT_EQ(seen(0, 0), "            .   ");
  EXPECT_EQ(seen(0, 1), "          /  /  ");
  EXPECT_EQ(row(0), "  7 65535 12.3  ");
  EXPECT_EQ(row(1), "BOB     02/29/92");
  // The cursor stands at the edit position: after "1" of "12.3" it is on
  // the second digit, after "12" it has skipped the '.'.
  const std::size_t after_1 = 1 + 1 + 5 + 1 + 1;  // keys asked for before "2" of "12.3"
  EXPECT_EQ(cursors.at(after_1).col, 11);
  EXPECT_EQ(cursors.at(after_1 + 1).col, 13);
  EXPECT_EQ(cursors.at(after_1 + 1).row, 0);
  EXPECT_TRUE(cursors.at(after_1).visible);
}

TEST_F(FormTest, WithoutShowBufferAFieldOpensBlankAndLeavingItStoresZero) {
  std::uint16_t shown = 12, blank = 34;
  Form f(kit, win);
  f.field_define(number(0, 0, "999", shown));
  f.field_define(number(0, 4, "999", blank, 0));
  term.push({keys::kEnter, keys::kEnter, keys::kF10});
  f.run();
  EXPECT_EQ(seen(0, 0, 8), " 12     ");
  EXPECT_EQ(shown, 12);
  EXPECT_EQ(blank, 0);
  EXPECT_EQ(row(0, 8), " 12   0 ");
}

TEST_F(FormTest, AutoClearReplacesTheValueWithTheFirstCharacterTyped) {
  std::uint16_t a = 12, b = 34;
  Form f(kit, win);
  f.field_define(number(0, 0, "999", a, kFieldShowBuffer | kFieldAutoClear));
  f.field_define(number(0, 4, "999", b, kFieldShowBuffer | kFieldAutoClear));
  term.type("5");
  term.push({keys::kEnter, keys::kRight});
  term.type("6");
  term.push(keys::kUp);
  term.type("8");
  term.push(keys::kF10);
  f.run();
  EXPECT_EQ(seen(1, 0, 8), "5    34 ");  // cleared, then the 5 typed
  EXPECT_EQ(seen(4, 0, 8), "  5  64 ");  // after a cursor move nothing is cleared
  EXPECT_EQ(a, 8);                       // re-entering the field arms it again
  EXPECT_EQ(b, 64);
  EXPECT_EQ(row(0, 8), "  8  64 ");
}

TEST_F(FormTest, NavigationWrapsAndTheHooksRunAtTheirMoments) {
  std::uint16_t v[3] = {1, 2, 3};
  Form f(kit, win);
  for (int i = 0; i < 3; ++i) f.field_define(number(i, 0, "999", v[i]));
  std::vector<std::string> log;
  auto note = [&log](const char* what, Form& form) {
    log.push_back(std::string(what) + " " + std::to_string(form.current_field()));
  };
  f.key_source = [&](Form& form) {
    note("key", form);
    return form.kit().key_get();
  };
  f.field_entry = [&](Form& form) {
    note("entry", form);
    return 1;
  };
  f.field_check = [&](Form& form) {
    note("check", form);
    return 1;
  };
  f.help = [&](Form& form) {
    note("help", form);
    return 1;
  };
  term.push(
      {keys::kEnter, keys::kTab, keys::kDown, keys::kUp, keys::kShiftTab, keys::kF1, keys::kF10});
  EXPECT_EQ(f.run(), FormEnd::kFinished);
  const std::vector<std::string> expected = {
      "entry 0", "key 0",   "check 0", "entry 1", "key 1",   "check 1", "entry 2",
      "key 2",   "check 2", "entry 0", "key 0",   "check 0", "entry 2", "key 2",
      "check 2", "entry 1", "key 1",   "help 1",  "key 1",   "check 1",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(FormTest, ARefusedValueGetsItsOldValueBackAndTheErrorDisplayRuns) {
  std::uint16_t a = 12, b = 0;
  Form f(kit, win);
  f.field_define(number(0, 0, "999", a, kFieldShowBuffer | kFieldAutoClear));
  f.field_define(number(0, 4, "999", b));
  std::vector<int> checked;  // what the check found in the binding
  f.field_check = [&](Form& form) {
    if (form.current_field() != 0) return 1;
    checked.push_back(a);
    if (a <= 100) return 1;
    // Even a check that moves the form on before refusing keeps the field.
    form.set_current_field(1);
    return 0;
  };
  std::vector<std::string> errors;  // the field as the error display saw it
  f.error_display = [&](Form& form) {
    errors.push_back(form.field_text(0));
    return 1;
  };
  term.type("150");
  term.push(keys::kEnter);
  term.type("50");
  term.push(keys::kEnter);
  term.push(keys::kF10);
  f.run();
  EXPECT_EQ(checked, (std::vector<int>{150, 50}));
  EXPECT_EQ(errors, (std::vector<std::string>{" 12"}));
  // While the form waited after the refusal: the old value, field 0 still
  // current, the cursor at its start, and typing replaces the value again.
  EXPECT_EQ(seen(4, 0, 8), " 12   0 ");
  EXPECT_EQ(term.history().at(4).attr_at(0, 0), kCurrentAttr);
  EXPECT_EQ(cursors.at(4).col, 0);
  EXPECT_EQ(seen(6, 0, 8), "50    0 ");
  EXPECT_EQ(a, 50);
}

TEST_F(FormTest, AFinishKeyChecksTheCurrentFieldAndKeepsAllValues) {
  std::uint16_t a = 1, b = 2;
  Form f(kit, win);
  f.field_define(number(0, 0, "999", a, kFieldShowBuffer | kFieldAutoClear));
  f.field_define(number(0, 4, "999", b, kFieldShowBuffer | kFieldAutoClear));
  int errors = 0;
  f.field_check = [&](Form& form) { return form.current_field() == 1 && b > 100 ? 0 : 1; };
  f.error_display = [&](Form&) { return ++errors; };
  term.type("7");
  term.push(keys::kEnter);
  term.type("200");
  term.push(keys::kF10);  // refused: the form goes on
  term.type("9");
  term.push(keys::kF10);
  EXPECT_EQ(f.run(), FormEnd::kFinished);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 9);
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(FormTest, FinishKeysAndEraseKeyAreTheKitsSettings) {
  kit.form_settings().finish_keys[1] = keys::kEnter;  // a one-field date form ends on Enter
  kit.form_settings().erase_key = keys::kF3;
  std::uint16_t a = 45;
  Form f(kit, win);
  f.field_define(number(0, 0, "999", a));
  term.push({keys::kF2, keys::kF3});  // F2 is no longer the erase key
  term.type("6");
  term.push(keys::kEnter);
  EXPECT_EQ(f.run(), FormEnd::kFinished);
  EXPECT_EQ(seen(1, 0, 4), " 45 ");
  EXPECT_EQ(seen(2, 0, 4), "    ");
  EXPECT_EQ(a, 6);
}

TEST_F(FormTest, EditingKeysActInTheCurrentField) {
  std::string name = "ABCD";
  Form f(kit, win);
  f.field_define(field(0, 0, "", 0, "!!!!!", bind_string(name), FieldKind::kText));
  term.push({keys::kDel, keys::kIns});
  term.type("x");
  term.push({keys::kEnd, keys::kBackspace, keys::kHome, keys::kRight, keys::kIns});
  term.type("y");
  term.push(keys::kF10);
  f.run();
  EXPECT_EQ(seen(1, 0, 5), "BCD  ");
  EXPECT_EQ(seen(3, 0, 5), "XBCD ");
  EXPECT_EQ(seen(5, 0, 5), "XBC  ");
  EXPECT_EQ(name, "XYC");  // overtype again after the second Ins
}

TEST_F(FormTest, EscRestoresEveryBindingToItsValueAtTheStart) {
  for (const Key esc : {keys::kEsc, keys::kCtrlPgUp}) {
    HeadlessTerminal t;
    Kit k(t, false);
    const WindowId w = k.window_open(6, 40, 1, 1);
    k.window_show(w, 1);
    std::uint16_t a = 1, b = 2;
    double d = 3.5;
    std::string s = "KEEP";
    Form f(k, w);
    f.field_define(number(0, 0, "999", a, kFieldShowBuffer | kFieldAutoClear));
    f.field_define(number(0, 4, "999", b, kFieldShowBuffer | kFieldAutoClear));
    f.field_define(field(0, 0, "", 8, "99.9", bind_double(d), FieldKind::kDouble,
                         kFieldShowBuffer | kFieldAutoClear));
    f.field_define(field(1, 0, "", 0, "!!!!", bind_string(s), FieldKind::kText));
    t.type("7");
    t.push(keys::kEnter);
    t.type("8");
    t.push(keys::kEnter);
    t.type("9.9");
    t.push(keys::kEnter);
    t.type("lost");
    t.push(esc);
    EXPECT_EQ(f.run(), FormEnd::kEscaped);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(d, 3.5);
    EXPECT_EQ(s, "KEEP");
    k.flush();
    EXPECT_EQ(t.screen().row_text(0, 0, 12), "  1   2  3.5");
    EXPECT_EQ(t.screen().row_text(1, 0, 12), "KEEP        ");
  }
}

TEST_F(FormTest, TheEscHookAndTheLeaveConfirmationDecideWhetherEscLeaves) {
  constexpr int kNone = -1;  // hook not installed
  struct Case {
    int esc_result;
    bool request;
    int confirm_result;
    FormEnd end;
  };
  const Case cases[] = {
      {kNone, false, kNone, FormEnd::kEscaped}, {1, false, kNone, FormEnd::kEscaped},
      {0, false, kNone, FormEnd::kFinished},    {0, true, kNone, FormEnd::kEscaped},
      {2, false, kNone, FormEnd::kFinished},    {1, false, 0, FormEnd::kFinished},
      {1, false, 1, FormEnd::kEscaped},         {kNone, false, 0, FormEnd::kFinished},
      {1, false, -3, FormEnd::kFinished},  // a pop-up the kit refused: stay
  };
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Kit k(t, false);
    const WindowId w = k.window_open(6, 40, 1, 1);
    k.window_show(w, 1);
    std::uint16_t a = 5;
    Form f(k, w);
    f.field_define(number(0, 0, "999", a, kFieldShowBuffer | kFieldAutoClear));
    std::vector<int> seen_by_hooks;  // the binding while Esc is handled
    if (c.esc_result != kNone) {
      f.esc = [&](Form& form) {
        seen_by_hooks.push_back(a);
        if (c.request) form.request_leave();
        return c.esc_result;
      };
    }
    if (c.confirm_result != kNone) {
      f.leave_confirm = [&](Form&) {
        seen_by_hooks.push_back(a);
        return c.confirm_result;
      };
    }
    t.type("42");
    t.push({keys::kEsc, keys::kF10});
    const std::string what = std::to_string(c.esc_result) + (c.request ? " request " : " ") +
                             std::to_string(c.confirm_result);
    EXPECT_EQ(f.run(), c.end) << what;
    // The typed text was stored unchecked for the hooks to see.
    for (int v : seen_by_hooks) EXPECT_EQ(v, 42) << what;
    // Staying keeps the typed text, and F10 then keeps it; leaving restores.
    EXPECT_EQ(a, c.end == FormEnd::kFinished ? 42 : 5) << what;
  }
}

TEST_F(FormTest, ADateFieldWithoutCheckTakesOnlyRealDates) {
  struct Case {
    const char* typed;
    bool with_check;
    const char* kept;  // nullptr: refused
  };
  const Case cases[] = {
      {"022992", false, "02/29/92"}, {"022991", false, nullptr},    {"130190", false, nullptr},
      {"043190", false, nullptr},    {"123199", false, "12/31/99"}, {"0101", false, nullptr},
      {"130190", true, "13/01/90"},  // an installed check decides alone
  };
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Kit k(t, false);
    const WindowId w = k.window_open(6, 40, 1, 1);
    k.window_show(w, 1);
    t.keep_history = true;
    std::string date = "01/01/90";
    Form f(k, w);
    f.field_define(field(0, 0, "Date:", 6, "99/99/99", bind_string(date), FieldKind::kDate,
                         kFieldShowBuffer | kFieldAutoClear));
    int errors = 0;
    f.error_display = [&](Form&) { return ++errors; };
    if (c.with_check) f.field_check = [](Form&) { return 1; };
    t.type(c.typed);
    t.push({keys::kF10, keys::kEsc});
    const FormEnd end = f.run();
    if (c.kept != nullptr) {
      EXPECT_EQ(end, FormEnd::kFinished) << c.typed;
      EXPECT_EQ(errors, 0) << c.typed;
      EXPECT_EQ(date, c.kept) << c.typed;
    } else {
      EXPECT_EQ(end, FormEnd::kEscaped) << c.typed;
      EXPECT_EQ(errors, 1) << c.typed;
      EXPECT_EQ(date, "01/01/90") << c.typed;
      // While the form waited for the Esc, the old date was back on screen,
      // the bell had rung and the foot row said why.
      const std::size_t esc_request = std::string(c.typed).size() + 1;
      EXPECT_EQ(t.history().at(esc_request).row_text(0, 0, 14), "Date: 01/01/90") << c.typed;
      EXPECT_EQ(t.bells(), 1) << c.typed;
      EXPECT_NE(t.history().at(esc_request).row_text(5, 0, 40), std::string(40, ' ')) << c.typed;
    }
  }
}

TEST_F(FormTest, ANoticeStaysOnItsRowUntilTheNextKey) {
  std::string date = "01/01/90";
  kit.print_at(win, 5, 0, "F1 = Help   F10 = Finished");
  kit.print_at(win, 3, 0, "row three");
  Form f(kit, win);
  f.field_define(field(0, 0, "Date:", 6, "99/99/99", bind_string(date), FieldKind::kDate,
                       kFieldShowBuffer | kFieldAutoClear));
  term.type("023091");
  term.push({keys::kF10, keys::kRight, keys::kEsc});
  EXPECT_EQ(f.run(), FormEnd::kEscaped);
  // Refused at F10: the reason over the legend row while the next key was
  // awaited, the row as it was again for the key after.
  // (The test window is 40 columns wide.)
  EXPECT_EQ(seen(7, 5, 40), "  02/30/91 is no date: FEB 91 has 28 day");
  EXPECT_EQ(seen(8, 5, 26), "F1 = Help   F10 = Finished");
  EXPECT_EQ(term.bells(), 1);

  // Another row when the form names one.
  Form g(kit, win);
  g.field_define(field(0, 0, "Date:", 6, "99/99/99", bind_string(date), FieldKind::kDate,
                       kFieldShowBuffer | kFieldAutoClear));
  g.notice_row = 3;
  term.type("130191");
  term.push({keys::kF10, keys::kEsc});
  g.run();
  EXPECT_EQ(term.history().back().row_text(3, 0, 40),
            std::string("  13/01/91 is no date: months run from 01 to 12.").substr(0, 40));
  EXPECT_EQ(row(3, 9), "row three");
  EXPECT_EQ(row(5, 26), "F1 = Help   F10 = Finished");
}

TEST_F(FormTest, EnterEndsAOneFieldFormOnlyWhenItsCheckAccepts) {
  std::uint16_t chart = 7;
  Form f(kit, win);
  f.field_define(number(0, 0, "99", chart));
  f.field_check = [&](Form&) { return chart >= 1 && chart <= 50 ? 1 : 0; };
  int errors = 0;
  f.error_display = [&](Form&) { return ++errors; };
  // 51 is refused and Enter stays in the form; 12 ends it.
  term.type("51\r12\r");
  EXPECT_EQ(f.run(), FormEnd::kFinished);
  EXPECT_EQ(chart, 12);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(term.keys_left(), 0u);

  // With two fields Enter only moves on.
  std::uint16_t a = 1, b = 2;
  Form g(kit, win);
  g.field_define(number(0, 0, "99", a));
  g.field_define(number(1, 0, "99", b));
  term.push({keys::kEnter, keys::kEnter, keys::kF10});
  EXPECT_EQ(g.run(), FormEnd::kFinished);
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(FormTest, ACheckThatSetsTheCurrentFieldMakesTheMoveFromThere) {
  // Six fields on a row; Ctrl+arrows jump like the physical form: the key
  // source notes a target and hands over Enter, the check sets the field
  // before the target and the engine steps on to the target.
  std::uint16_t v[6] = {};
  Form f(kit, win);
  for (int i = 0; i < 6; ++i) f.field_define(number(0, 4 * i, "999", v[i]));
  bool pending = false;
  int target = 0;
  f.key_source = [&](Form& form) {
    pending = false;
    const Key k = form.kit().key_get();
    if (k == keys::kCtrlRight || k == keys::kCtrlLeft) {
      target = form.current_field() + (k == keys::kCtrlRight ? 3 : -3);
      pending = true;
      return keys::kEnter;
    }
    return k;
  };
  f.field_check = [&](Form& form) {
    if (pending) form.set_current_field(target - 1);
    pending = false;
    return 1;
  };
  std::vector<int> entered;
  f.field_entry = [&](Form& form) {
    entered.push_back(form.current_field());
    return 1;
  };
  // 0 -> 3; then from 3 back to 0 through "field -1", which wraps to 5 (as
  // Ctrl+Left from Blood Press Sys reaches Weight); then a plain Enter.
  term.push({keys::kCtrlRight, keys::kCtrlLeft, keys::kEnter, keys::kF10});
  f.run();
  EXPECT_EQ(entered, (std::vector<int>{0, 3, 0, 1}));
}

TEST_F(FormTest, AFieldEntryHookThatChangesTheFieldRunsAgainThere) {
  std::uint16_t v[3] = {1, 2, 3};
  Form f(kit, win);
  for (int i = 0; i < 3; ++i) {
    f.field_define(number(0, 4 * i, "999", v[i], kFieldShowBuffer | kFieldAutoClear));
  }
  int resume = 2;  // like a row entered by a move: editing resumes in field 2
  std::vector<int> entered;
  f.field_entry = [&](Form& form) {
    entered.push_back(form.current_field());
    if (resume >= 0) form.set_current_field(resume);
    return 1;
  };
  f.field_check = [&](Form&) {
    resume = -1;  // the move is used up once a key was read
    return 1;
  };
  term.type("9");
  term.push({keys::kEnter, keys::kF10});
  f.run();
  EXPECT_EQ(entered, (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(v[2], 9);
  EXPECT_EQ(seen(0, 0, 12), "  1   2   3 ");
  EXPECT_EQ(term.history().at(0).attr_at(0, 0), kFieldAttr);
  EXPECT_EQ(term.history().at(0).attr_at(0, 8), kCurrentAttr);
}

TEST_F(FormTest, AReloadedFieldShowsItsNewValue) {
  std::uint16_t v[2] = {1, 2};
  Form f(kit, win);
  for (int i = 0; i < 2; ++i) f.field_define(number(0, 4 * i, "999", v[i]));
  f.field_entry = [&](Form& form) {
    if (form.current_field() == 1) {
      v[1] = 77;  // a preload, say
      form.reload_field(1);
    }
    return 1;
  };
  term.push({keys::kEnter, keys::kF10});
  f.run();
  EXPECT_EQ(seen(1, 0, 8), "  1  77 ");
  EXPECT_EQ(v[1], 77);
}

TEST_F(FormTest, ATallWindowScrollsToKeepTheCurrentFieldVisible) {
  // The exercise lists' form window: 51 rows of which 14 show, at screen
  // row 5; two number fields a row.
  const WindowId tall = kit.window_open(51, 78, 1, 1);
  kit.window_set_view(tall, 14, 78);
  kit.window_move(tall, 5, 1);
  kit.window_show(tall, 1);
  std::array<std::uint16_t, 100> v{};
  Form f(kit, tall);
  for (int k = 0; k < 100; ++k) {
    v[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(k);
    f.field_define(number(k / 2, k % 2 == 0 ? 3 : 41, "99", v[static_cast<std::size_t>(k)]));
    if (k % 2 == 0) f.text_define(k / 2, 8, "row " + std::to_string(k / 2));
  }
  for (int i = 0; i < 30; ++i) term.push(keys::kDown);  // to field 30, row 15
  for (int i = 0; i < 29; ++i) term.push(keys::kUp);    // back to field 1, row 0
  term.push(keys::kF10);
  f.run();
  auto line = [&](std::size_t n, int screen_row) {
    return term.history().at(n).row_text(screen_row, 1, 14);
  };
  EXPECT_EQ(line(0, 5), "    0   row 0 ");
  EXPECT_EQ(line(0, 18), "   26   row 13");
  EXPECT_EQ(line(30, 5), "    4   row 2 ");  // field 30 on the last visible row
  EXPECT_EQ(line(30, 18), "   30   row 15");
  EXPECT_EQ(cursors.at(30).row, 18);
  EXPECT_EQ(cursors.at(30).col, 4);
  EXPECT_EQ(line(59, 5), "    0   row 0 ");
  EXPECT_EQ(cursors.at(59).row, 5);
  EXPECT_EQ(cursors.at(59).col, 42);
}

TEST_F(FormTest, AFormOnAClosedWindowEndsAtOnceChangingNothing) {
  std::uint16_t a = 3;
  kit.window_close(win);
  Form f(kit, win);
  f.field_define(number(0, 0, "999", a));
  term.push(keys::kF10);
  EXPECT_EQ(f.run(), FormEnd::kEscaped);
  EXPECT_EQ(term.keys_left(), 1u);
  EXPECT_EQ(a, 3);
}

}  // namespace
}  // namespace norbix
