// Screen memory: 25 rows of 80 cells, each a CP437 character byte and a PC
// attribute byte (background in the high nibble, foreground in the low).
// Everything draws into memory; only a Terminal backend turns it into output.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace norbix {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct CursorState {
  bool visible = false;
  int row = 0;  // screen row 0..24
  int col = 0;  // screen column 0..79
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

class ScreenBuffer {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  ScreenBuffer() { clear(); }

  void clear(std::uint8_t attr = 0x07) { cells_.fill(Cell{' ', attr}); }
  Cell& at(int row, int col) { return cells_[row * kCols + col]; }
  const Cell& at(int row, int col) const { return cells_[row * kCols + col]; }

  // The text of a row (or part of it) as UTF-8, through the CP437 table.
  std::string row_text(int row, int col = 0, int len = kCols) const;
  std::uint8_t attr_at(int row, int col) const { return at(row, col).attr; }

  friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;

 private:
  std::array<Cell, kRows * kCols> cells_;
};

}  // namespace norbix
