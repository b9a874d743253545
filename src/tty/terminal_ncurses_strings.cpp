#include "tty/terminal_ncurses_strings.h"

#include <curses.h>
#include <term.h>

#include <string>

namespace norbix {
namespace {

// A capability's string, or null when the terminal lacks it.
const char* cap(const char* name) {
  char* s = tigetstr(name);
  // terminfo's own marker for "not a string capability" is (char*)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
  return s;
}

// What tputs makes of a string: its padding ("$<5>") turned into what the
// terminal's speed asks for, as curses itself sends it.
std::string* g_collected = nullptr;

int collect(int c) {
  if (g_collected != nullptr) *g_collected += static_cast<char>(c);
  return c;
}

std::string expanded(const char* s) {
  if (s == nullptr) return {};
  std::string out;
  g_collected = &out;
  tputs(s, 1, collect);
  g_collected = nullptr;
  return out;
}

std::string plain(const char* name) {
  return expanded(cap(name));
}

std::string with(const char* s, int a) {
  if (s == nullptr) return {};
  return expanded(tiparm(s, a));
}

std::string with(const char* s, int a, int b) {
  if (s == nullptr) return {};
  return expanded(tiparm(s, a, b));
}

std::function<std::string(int)> one(const char* name) {
  const char* s = cap(name);
  if (s == nullptr) return {};
  return [s](int n) { return with(s, n); };
}

}  // namespace

TerminalStrings terminfo_strings() {
  TerminalStrings t;
  t.sgr0 = plain("sgr0");
  t.bold = plain("bold");
  t.reverse = plain("rev");
  t.underline = plain("smul");
  if (const char* cup = cap("cup")) t.cup = [cup](int row, int col) { return with(cup, row, col); };
  t.hpa = one("hpa");
  t.cuf = one("cuf");
  t.cub = one("cub");
  t.ech = one("ech");
  if (cap("setaf") != nullptr && cap("setab") != nullptr) {
    t.setaf = one("setaf");
    t.setab = one("setab");
  } else if (cap("setf") != nullptr && cap("setb") != nullptr) {
    // The old strings number colours as the PC does (blue 1, red 4).
    const auto pc = [](int ansi) { return (ansi & 10) | ((ansi & 1) << 2) | ((ansi & 4) >> 2); };
    const char* setf = cap("setf");
    const char* setb = cap("setb");
    t.setaf = [setf, pc](int n) { return with(setf, pc(n)); };
    t.setab = [setb, pc](int n) { return with(setb, pc(n)); };
  }
  t.cub1 = plain("cub1");
  t.rmam = plain("rmam");
  t.smam = plain("smam");
  t.bce = tigetflag("bce") > 0;
  t.am = tigetflag("am") > 0;
  t.xenl = tigetflag("xenl") > 0;
  return t;
}

}  // namespace norbix
