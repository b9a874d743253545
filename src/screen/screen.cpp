#include "screen/screen.h"

#include <algorithm>

#include "text/cp437.h"

namespace norbix {

std::string ScreenBuffer::row_text(int row, int col, int len) const {
  std::string out;
  if (row < 0 || row >= kRows) return out;
  // Clip the asked-for span to the row, so a test can ask for "the rest".
  const long long first = std::max(col, 0);
  const long long last = std::min<long long>(kCols, static_cast<long long>(col) + len);
  for (int c = static_cast<int>(first); c < last; ++c) out += cp437::to_utf8(at(row, c).ch);
  return out;
}

}  // namespace norbix
