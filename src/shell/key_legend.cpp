/*
 * Prints a line of four key hints chosen by number from a fixed table, then recolours the part of
 * each that names the key. The table's order matters, because a caller's number is the index into
 * it.
 */
#include "shell/key_legend.h"

namespace norbix {

namespace {
constexpr int kKeyNameColour = 13;
constexpr int kLegendSpacing = 20;
}  // namespace

// The highlight counts leading blanks too: "     F1 = Help" has 5 blanks and 2 letters, giving 7.
// Entries 14 and 18 are alike, but removing one would renumber those after it.
const std::array<KeyLegend, kKeyLegendCount> key_legends = {{
    {"     F1 = Help     ", 7}, {"   F2=Erase Field  ", 5},  {" ENTER To Continue ", 6},
    {"  F10 = Finished   ", 6}, {" ↑↓→← Move Cursor  ", 6},  {"    ▲▼ PgUp PgDn   ", 6},
    {"   ESC = Go Back   ", 6}, {" Ctrl←→ Move cursor", 7},  {"   ESC = Abort!    ", 6},
    {" ↑↓→← To Highlight ", 6}, {"      ENTER To Open", 11}, {"Data Entry Area.   ", 0},
    {" F8=First, Highest,", 4}, {"and Lowest Ever.   ", 0},  {" ↑↓ Change Fields  ", 3},
    {"  ←→ Lt/Rt a char  ", 4}, {" Ctrl←→ Lt/Rt Field", 7},  {" ↑↓ Up/Down a Line ", 3},
    {" ↑↓ Change Fields  ", 3}, {"                   ", 0},  {" F4=Notices ON/OFF ", 3},
    {" ENTER To Accept   ", 6}, {"                   ", 0},  {"                   ", 0},
    {"                   ", 0},
}};

void show_key_legend(Kit& kit, WindowId window, int row, const std::array<int, 4>& numbers) {
  for (int i = 0; i < 4; ++i) {
    const int n = numbers[static_cast<std::size_t>(i)];
    // Checked before the table is indexed. Unlike a number skipped here, blank entry 19 overwrites
    // its place with spaces.
    if (n < 0 || n >= kKeyLegendCount) continue;
    const KeyLegend& legend = key_legends[static_cast<std::size_t>(n)];
    const int col = kLegendSpacing * i + 1;
    kit.print_at(window, row, col, legend.text);
    // A length of 0 would not be "nothing" to every kit call, so skip it.
    if (legend.highlight > 0) kit.area_set_attr(window, row, col, legend.highlight, kKeyNameColour);
  }
}

}  // namespace norbix
