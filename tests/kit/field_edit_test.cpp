#include "kit/field_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace norbix {
namespace {

// Types each character of `keys` into the field.
void type_all(FieldEdit& e, const std::string& keys) {
  for (char ch : keys) e.type(static_cast<std::uint8_t>(ch));
}

struct ShowCase {
  const char* mask;
  bool integer;
  double value;
  const char* shown;
};

TEST(FieldEdit, NumbersAreShownRightAlignedWithTheMasksDecimals) {
  const ShowCase cases[] = {
      {"999", true, 0, "  0"},
      {"999", true, 12, " 12"},
      {"999", true, 12.9, " 12"},  // the whole part, never rounded up
      {"9999", true, 9999, "9999"},
      {"/999", true, 80, "/ 80"},  // a fixed character keeps its place
      {"99.9", false, 12.3, "12.3"},
      {"99.9", false, 3.5, " 3.5"},
      {"99.9", false, 0, " 0.0"},
      {"99.9", false, 99.9, "99.9"},
      {"99.9", false, -0.04, " 0.0"},  // no "-0.0"
      {"9999.9", false, 6500.0, "6500.0"},
      {"9999.9", false, 34.5, "  34.5"},
      {"999", false, 2.0, "  2"},
      {"99", true, 123, "99"},         // too large: all nines, not its last digits
      {"99.9", false, 100.0, "99.9"},  // rounds to 100.0, which does not fit either
      {"999", true, -5, " -5"},
  };
  for (const ShowCase& c : cases) {
    FieldEdit e(c.mask, 0);
    e.show_number(c.value, c.integer);
    EXPECT_EQ(e.text(), c.shown) << c.mask << " " << c.value;
  }
}

struct ReadCase {
  const char* mask;
  const char* text;
  double value;
};

TEST(FieldEdit, NumbersAreReadFromTheirDigitsWithBlanksIgnored) {
  const ReadCase cases[] = {
      {"999.9", "5  . ", 5.0},      {"99.9", "12.3", 12.3},    {"99.9", " 3.5", 3.5},
      {"9999.9", "6500.1", 6500.1}, {"9999.9", "   0.0", 0.0}, {"999", "   ", 0.0},
      {"999", "1 2", 12.0},         {"999", "  7", 7.0},       {"/999", "/250", 250.0},
      {"99999", "99999", 99999.0},  {"999", " -5", -5.0},
  };
  for (const ReadCase& c : cases) {
    FieldEdit e(c.mask, 0);
    e.show_text(c.text);
    // Exactly the decimal typed: callers rely on (x + 0.01) * 10 giving the tenths.
    EXPECT_EQ(e.number(), c.value) << c.mask << " '" << c.text << "'";
  }
}

TEST(FieldEdit, WidthZeroIsTheMaskLengthAndPositionsPastTheMaskTakeAnything) {
  EXPECT_EQ(FieldEdit("99/99/99", 0).width(), 8);
  FieldEdit wide("!", 3);
  type_all(wide, "ab-");
  EXPECT_EQ(wide.text(), "Ab-");
}

TEST(FieldEdit, TypingSkipsFixedCharactersAndFollowsTheMask) {
  FieldEdit date("99/99/99", 0);
  date.begin(false);
  type_all(date, "0x3a0590");  // the letters do not fit a '9'
  EXPECT_EQ(date.text(), "03/05/90");

  FieldEdit name("!!!!!!", 0);
  name.begin(false);
  type_all(name, "bob 1\x81");  // ü becomes Ü
  EXPECT_EQ(name.text(), "BOB 1\x9A");
}

TEST(FieldEdit, TypingTheNextFixedCharacterJumpsPastIt) {
  FieldEdit e("999.9", 0);
  e.begin(false);
  type_all(e, "5.3");
  EXPECT_EQ(e.text(), "5  .3");
  EXPECT_EQ(e.number(), 5.3);

  FieldEdit date("99/99/99", 0);
  date.begin(false);
  type_all(date, "12/");  // the '/' just skipped: taken as typed, no jump
  EXPECT_EQ(date.text(), "12/  /  ");
  EXPECT_EQ(date.cursor(), 3);
  type_all(date, "05/90");
  EXPECT_EQ(date.text(), "12/05/90");

  FieldEdit early("99/99/99", 0);
  early.begin(false);
  type_all(early, "1/");  // a jump to the day: the month keeps its blank
  EXPECT_EQ(early.cursor(), 3);
  EXPECT_EQ(early.text(), "1 /  /  ");
}

TEST(FieldEdit, AutoClearBlanksOnTheFirstCharacterBeforeAnyMove) {
  FieldEdit e("999", 0);
  e.show_number(12, true);
  e.begin(true);
  e.type('x');  // not a digit: nothing typed, the value stays
  EXPECT_EQ(e.text(), " 12");
  e.type('5');
  EXPECT_EQ(e.text(), "5  ");
  EXPECT_EQ(e.number(), 5.0);
  e.type('6');  // only the first character clears
  EXPECT_EQ(e.text(), "56 ");

  FieldEdit moved("999", 0);
  moved.show_number(12, true);
  moved.begin(true);
  moved.right();
  moved.type('5');
  EXPECT_EQ(moved.text(), " 52");

  FieldEdit plain("999", 0);
  plain.show_number(12, true);
  plain.begin(false);
  plain.type('5');
  EXPECT_EQ(plain.text(), "512");

  FieldEdit dot("99.9", 0);
  dot.show_number(12.3, false);
  dot.begin(true);
  type_all(dot, ".5");  // the '.' counts as typed: clear, then jump
  EXPECT_EQ(dot.text(), "  .5");
}

TEST(FieldEdit, CursorMovesOverEditablePositionsAndStopsAfterTheField) {
  FieldEdit e("99/99/99", 0);
  e.begin(false);
  EXPECT_EQ(e.cursor(), 0);
  e.right();
  e.right();
  EXPECT_EQ(e.cursor(), 3);  // the '/' is skipped
  e.left();
  EXPECT_EQ(e.cursor(), 1);
  e.home();
  e.left();
  EXPECT_EQ(e.cursor(), 0);
  type_all(e, "12319099");  // "99" is one too many: the field is full
  EXPECT_EQ(e.text(), "12/31/90");
  EXPECT_EQ(e.cursor(), 8);

  FieldEdit name("!!!!!!", 0);
  name.show_text("AB");
  name.end();
  EXPECT_EQ(name.cursor(), 2);
  name.show_text("");
  name.end();
  EXPECT_EQ(name.cursor(), 0);
}

TEST(FieldEdit, BackspaceAndDelCloseUpTheFollowingCharacters) {
  FieldEdit date("99/99/99", 0);
  date.show_text("03/05/90");
  date.begin(false);
  date.del();
  EXPECT_EQ(date.text(), "30/59/0 ");

  FieldEdit name("!!!!!", 0);
  name.show_text("ABCD");
  name.begin(false);
  name.right();
  name.right();
  name.backspace();
  EXPECT_EQ(name.text(), "ACD  ");
  EXPECT_EQ(name.cursor(), 1);
  name.home();
  name.backspace();  // nothing left of the first position
  EXPECT_EQ(name.text(), "ACD  ");

  FieldEdit full("999", 0);
  full.begin(false);
  type_all(full, "123");
  full.backspace();  // from just after the field: the last digit goes
  EXPECT_EQ(full.text(), "12 ");
  full.end();
  full.del();  // nothing under the cursor
  EXPECT_EQ(full.text(), "12 ");
}

TEST(FieldEdit, InsertModeShiftsRightAndRefusesToPushTextOut) {
  FieldEdit e("!!!!", 0);
  e.show_text("ABC");
  e.begin(false);
  e.set_insert(true);
  EXPECT_TRUE(e.type('x'));
  EXPECT_EQ(e.text(), "XABC");
  EXPECT_FALSE(e.type('y'));  // the C would fall off the end
  EXPECT_EQ(e.text(), "XABC");

  FieldEdit middle("!!!!!", 0);
  middle.show_text("ABC");
  middle.begin(false);
  middle.set_insert(true);
  middle.right();
  middle.type('x');
  EXPECT_EQ(middle.text(), "AXBC ");
  EXPECT_EQ(middle.cursor(), 2);
}

TEST(FieldEdit, EraseBlanksTheFieldButKeepsFixedCharacters) {
  FieldEdit e("99/99/99", 0);
  e.show_text("03/05/90");
  e.begin(false);
  e.right();
  e.erase();
  EXPECT_EQ(e.text(), "  /  /  ");
  EXPECT_EQ(e.cursor(), 0);
  EXPECT_EQ(e.value_text(true), "  /  /");
  EXPECT_EQ(e.value_text(false), "  /  /  ");
}

}  // namespace
}  // namespace norbix
