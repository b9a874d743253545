/*
 * Checks how terminal input becomes keys. Each table case is a script of characters, key codes and
 * passed delays that run() plays into its own KeyDecoder, and the keys that come out are compared
 * in order with the expected list. The order of steps matters because the decoder holds an ESC
 * back until the next input, or the delay, settles whether it was Esc itself or an Alt prefix. Two
 * smaller tests look at that held ESC and at key_for_char() without a decoder.
 */
#include "kit/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norbix {
namespace {

// Key codes as a terminal backend might have found them; the numbers are
// arbitrary, as the real ones depend on the terminal description.
constexpr int kCodeUp = 0403;
constexpr int kCodePgUp = 0523;
constexpr int kCodeF1 = 0411;
constexpr int kCodeCtrlLeftExtended = 0x230;  // a description's own code
constexpr int kCodeCtrlLeftBound = 0x4000;    // bound by the backend
constexpr int kCodeUnknown = 0x777;

// kCodeUnknown is left out of the table on purpose: the case for unknown codes needs one that
// finds no entry.
KeyDecoder make_decoder() {
  return KeyDecoder({{kCodeUp, keys::kUp},
                     {kCodePgUp, keys::kPgUp},
                     {kCodeF1, keys::kF1},
                     {kCodeCtrlLeftExtended, keys::kCtrlLeft},
                     {kCodeCtrlLeftBound, keys::kCtrlLeft},
                     {kCodeF1, keys::kF2}});  // a repeated code: the first entry counts
}

// One step of what the terminal reports: a character, a key code, or the
// escape delay passing with nothing read.
struct Step {
  enum Kind { kChar, kCode, kTimeout } kind;
  // Unused for kTimeout. A key code is stored unsigned here and cast back to int in run().
  std::uint32_t value = 0;
};
Step ch(char32_t c) {
  return {Step::kChar, static_cast<std::uint32_t>(c)};
}
Step code(int c) {
  return {Step::kCode, static_cast<std::uint32_t>(c)};
}
constexpr Step kDelay{Step::kTimeout, 0};

// Plays the steps in order. One step gives at most one key, and kNone stands for "nothing yet" or
// "dropped", so a case cannot tell those two apart or say which step produced a key.
std::vector<Key> run(KeyDecoder& d, const std::vector<Step>& steps) {
  std::vector<Key> out;
  for (const Step& s : steps) {
    Key k = keys::kNone;
    switch (s.kind) {
      case Step::kChar:
        k = d.feed(TermInput::character(s.value));
        break;
      case Step::kCode:
        k = d.feed(TermInput::code(static_cast<int>(s.value)));
        break;
      case Step::kTimeout:
        k = d.delay_passed();
        break;
    }
    if (k != keys::kNone) out.push_back(k);
  }
  return out;
}

struct DecodeCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<Key> expected;
};

// The Esc Esc cases pin down when the held ESC goes. The first gives nothing, the second gives
// kEsc and leaves nothing held, so a following 'x' is a plain 'x' and not the kCtrlF10 of Alt+X.
TEST(KeyDecoderTest, DecodesWhatTerminalsSend) {
  const std::vector<DecodeCase> cases = {
      {"printable ASCII", {ch('a'), ch('Z'), ch('5'), ch(' '), ch('~')}, {'a', 'Z', '5', ' ', '~'}},
      {"CP437 letters become their bytes",
       {ch(U'é'), ch(U'Ñ'), ch(U'½'), ch(U'æ')},
       {0x82, 0xA5, 0xAB, 0x91}},
      {"look-alike typed for a CP437 glyph", {ch(U'μ')}, {0xE6}},
      {"box and block characters are CP437 too", {ch(U'═'), ch(U'█')}, {0xCD, 0xDB}},
      {"characters CP437 lacks are dropped", {ch(U'€'), ch(U'中'), ch(U'😀'), ch('b')}, {'b'}},
      {"typed PC glyphs below 0x20 never pass for control keys",
       {ch(U'←'), ch(U'♪'), ch(U'⌂'), ch('c')},
       {'c'}},
      {"Enter from CR, LF", {ch('\r'), ch('\n')}, {keys::kEnter, keys::kEnter}},
      {"Backspace from DEL and BS", {ch(127), ch(8)}, {keys::kBackspace, keys::kBackspace}},
      {"Tab", {ch('\t')}, {keys::kTab}},
      {"other control characters are dropped", {ch(1), ch(3), ch(26), ch(0x9B), ch('d')}, {'d'}},
      {"key codes through the table", {code(kCodeUp), code(kCodePgUp)}, {keys::kUp, keys::kPgUp}},
      {"both codes of one key",
       {code(kCodeCtrlLeftExtended), code(kCodeCtrlLeftBound)},
       {keys::kCtrlLeft, keys::kCtrlLeft}},
      {"first entry of a repeated code counts", {code(kCodeF1)}, {keys::kF1}},
      {"unknown key codes are dropped", {code(kCodeUnknown), ch('e')}, {'e'}},
      {"lone Esc after the delay", {ch(27), kDelay}, {keys::kEsc}},
      {"Esc waits: nothing before the delay", {ch(27)}, {}},
      {"a delay with no ESC gives nothing", {kDelay, ch('f')}, {'f'}},
      {"Esc Esc is one Esc", {ch(27), ch(27), kDelay}, {keys::kEsc}},
      {"Esc Esc then a letter", {ch(27), ch(27), ch('x')}, {keys::kEsc, 'x'}},
      {"Alt+F L H either case",
       {ch(27), ch('f'), ch(27), ch('F'), ch(27), ch('l'), ch(27), ch('L'), ch(27), ch('h'), ch(27),
        ch('H')},
       {keys::kAltF, keys::kAltF, keys::kAltL, keys::kAltL, keys::kAltH, keys::kAltH}},
      {"Alt+digits are the F-keys",
       {ch(27), ch('1'), ch(27), ch('5'), ch(27), ch('9'), ch(27), ch('0')},
       {keys::kF1, keys::kF5, keys::kF9, keys::kF10}},
      {"Alt+X is Ctrl-F10", {ch(27), ch('x'), ch(27), ch('X')}, {keys::kCtrlF10, keys::kCtrlF10}},
      {"Alt+M is Alt-F1", {ch(27), ch('m'), ch(27), ch('M')}, {keys::kAltF1, keys::kAltF1}},
      {"Alt+, and Alt+< are Ctrl+Left",
       {ch(27), ch(','), ch(27), ch('<')},
       {keys::kCtrlLeft, keys::kCtrlLeft}},
      {"Alt+. and Alt+> are Ctrl+Right",
       {ch(27), ch('.'), ch(27), ch('>')},
       {keys::kCtrlRight, keys::kCtrlRight}},
      {"ESC then PgUp is Ctrl+PgUp", {ch(27), code(kCodePgUp)}, {keys::kCtrlPgUp}},
      {"other Alt+letters drop the Alt", {ch(27), ch('q'), ch(27), ch('a')}, {'q', 'a'}},
      {"Alt with a control key gives the key",
       {ch(27), ch('\r'), ch(27), ch(127)},
       {keys::kEnter, keys::kBackspace}},
      {"ESC then another key code drops the Alt",
       {ch(27), code(kCodeUp), ch(27), code(kCodeF1)},
       {keys::kUp, keys::kF1}},
      {"Alt with a dropped character drops both", {ch(27), ch(U'€'), ch('g')}, {'g'}},
      {"Alt with a CP437 letter", {ch(27), ch(U'é')}, {0x82}},
      {"the key after an Alt combination is plain", {ch(27), ch('1'), ch('1')}, {keys::kF1, '1'}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new decoder for each case, since a case may end with an ESC still held. "Esc waits" does,
    // and the next case begins with a delay, which would then give a stray kEsc.
    KeyDecoder d = make_decoder();
    EXPECT_EQ(run(d, c.steps), c.expected);
  }
}

TEST(KeyDecoderTest, PendingEscIsVisibleAndCanBeForgotten) {
  KeyDecoder d = make_decoder();
  EXPECT_FALSE(d.esc_pending());
  EXPECT_EQ(d.feed(TermInput::character(27)), keys::kNone);
  EXPECT_TRUE(d.esc_pending());
  // After the reset the two inputs that would use a held ESC must not see one: the delay gives
  // kNone instead of kEsc, and '1' stays '1' instead of becoming kF1.
  d.reset();
  EXPECT_FALSE(d.esc_pending());
  EXPECT_EQ(d.delay_passed(), keys::kNone);
  EXPECT_EQ(d.feed(TermInput::character('1')), '1');
}

TEST(KeyForCharTest, BoundariesOfThePrintableRange) {
  struct Case {
    char32_t c;
    Key expected;
  };
  // Values on both sides of each edge: 0x1F is dropped and 0x20 kept, 0x7E is the last printable
  // and 0x7F is Backspace, 0x9F is the last C1 control and 0xA0, the no-break space, is CP437
  // 0xFF. 0xD800 is a surrogate and 0x110000 lies past the end of Unicode, so neither is a
  // character.
  const Case cases[] = {
      {0x1F, keys::kNone},     {0x20, 0x20}, {0x7E, 0x7E}, {0x7F, keys::kBackspace},
      {0x9F, keys::kNone},     {0xA0, 0xFF}, {0xFF, 0x98}, {0xD800, keys::kNone},
      {0x110000, keys::kNone}, {U'?', '?'},  {U'¿', 0xA8},
  };
  for (const Case& c : cases) {
    // The cast makes the trace show the code point as a number.
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(key_for_char(c.c), c.expected);
  }
}

}  // namespace
}  // namespace norbix
