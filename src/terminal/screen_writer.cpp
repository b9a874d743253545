#include "terminal/screen_writer.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "text/cp437.h"

namespace norbix {
namespace {

// Unchanged cells between two changed ones on a row are written again,
// rather than jumped over, when that is shorter; looked at over this many
// cells at most.
constexpr int kMaxFill = 8;
// A run of blanks shorter than this is written as blanks, not erased.
constexpr int kMinErase = 8;

// PC colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2,
// blue 4.
int ansi_of_pc(int pc) {
  return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

std::string call(const std::function<std::string(int)>& f, int n) {
  return f ? f(n) : std::string();
}

// The shorter of two ways, an empty one counting as none.
void keep_shorter(std::string& best, std::string candidate) {
  if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) {
    best = std::move(candidate);
  }
}

// The parameters of a plain select-graphic-rendition sequence (ESC [ ... m
// with digits and semicolons only), or nothing for any other string.
std::optional<std::string> sgr_parameters(const std::string& s) {
  if (s.size() < 3 || s[0] != '\033' || s[1] != '[' || s.back() != 'm') return std::nullopt;
  std::string p = s.substr(2, s.size() - 3);
  for (const char c : p) {
    if ((c < '0' || c > '9') && c != ';') return std::nullopt;
  }
  return p.empty() ? std::string("0") : p;
}

// The strings one after the other, neighbouring plain SGR sequences joined
// into one ("ESC[31m" "ESC[47m" as "ESC[31;47m"): the same to every terminal
// that speaks them (ECMA-48), and shorter.
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  std::string params;  // of the SGR sequence being joined
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (const auto p = sgr_parameters(part)) {
      params += params.empty() ? *p : ";" + *p;
      continue;
    }
    if (!params.empty()) out += "\033[" + params + "m";
    params.clear();
    // A string that ends in a plain SGR (sgr0 as "ESC(B ESC[m") is joined
    // from there on.
    const std::size_t last = part.rfind('\033');
    if (last != std::string::npos && last > 0) {
      if (const auto tail = sgr_parameters(part.substr(last))) {
        out += part.substr(0, last);
        params = *tail;
        continue;
      }
    }
    out += part;
  }
  if (!params.empty()) out += "\033[" + params + "m";
  return out;
}

}  // namespace

ScreenWriter::ScreenWriter(ColourMode mode, TerminalStrings strings)
    : mode_(mode), s_(std::move(strings)) {}

void ScreenWriter::set_terminal_size(int rows, int cols) {
  term_rows_ = rows;
  term_cols_ = cols;
}

ScreenWriter::Look ScreenWriter::look_of(Cell cell) const {
  const int fg = cell.attr & 0x0F;
  const int bg = (cell.attr >> 4) & 0x0F;
  Look look;
  look.glyph = cp437::to_unicode(cell.ch);
  switch (mode_) {
    case ColourMode::kSixteen:
      // Bright colours are the terminal's 8..15.  The high attribute bit is
      // taken as a bright background rather than blink.
      look.pen.fg = ansi_of_pc(fg & 7) + (fg & 8);
      look.pen.bg = ansi_of_pc(bg & 7) + (bg & 8);
      break;
    case ColourMode::kEight:
      look.pen.fg = ansi_of_pc(fg & 7);
      look.pen.bg = ansi_of_pc(bg & 7);
      look.pen.bold = (fg & 8) != 0;
      break;
    case ColourMode::kNone:
      // As a monochrome adapter shows attributes: a background means
      // reverse video, foreground 1 on black underline, bright bold, and
      // black on black nothing at all.
      if ((bg & 7) != 0) {
        look.pen.reverse = true;
      } else if ((fg & 7) == 1) {
        look.pen.underline = true;
      } else if ((fg & 7) == 0 && (fg & 8) == 0) {
        look.glyph = U' ';
      }
      look.pen.bold = (fg & 8) != 0;
      break;
  }
  return look;
}

bool ScreenWriter::looks_same(const Look& shown, const Look& wanted) const {
  if (shown.glyph != wanted.glyph) return false;
  if (wanted.glyph != U' ') return shown.pen == wanted.pen;
  // A blank shows its background; without colours, reverse video and
  // underline.
  if (mode_ == ColourMode::kNone) {
    return shown.pen.reverse == wanted.pen.reverse && shown.pen.underline == wanted.pen.underline;
  }
  return shown.pen.bg == wanted.pen.bg;
}

std::string ScreenWriter::pen_change(const Pen& to) const {
  if (pen_known_ && pen_ == to) return {};
  std::vector<std::string> out;
  Pen from = pen_;
  if (!pen_known_ || (from.bold && !to.bold) || (from.reverse && !to.reverse) ||
      (from.underline && !to.underline) || (from.fg >= 0 && to.fg < 0) ||
      (from.bg >= 0 && to.bg < 0)) {
    out.push_back(s_.sgr0);
    from = Pen{};
  }
  if (to.bold && !from.bold) out.push_back(s_.bold);
  if (to.reverse && !from.reverse) out.push_back(s_.reverse);
  if (to.underline && !from.underline) out.push_back(s_.underline);
  if (to.fg >= 0 && to.fg != from.fg) out.push_back(call(s_.setaf, to.fg));
  if (to.bg >= 0 && to.bg != from.bg) out.push_back(call(s_.setab, to.bg));
  return joined(out);
}

std::string ScreenWriter::move_to(int row, int col) const {
  std::string best;
  if (s_.cup) best = s_.cup(row, col);
  if (cur_row_ == row && cur_col_ >= 0) {
    keep_shorter(best, call(s_.hpa, col));
    if (col > cur_col_) {
      keep_shorter(best, call(s_.cuf, col - cur_col_));
    } else if (col < cur_col_) {
      keep_shorter(best, call(s_.cub, cur_col_ - col));
      if (!s_.cub1.empty() && cur_col_ - col <= 8) {
        std::string back;
        for (int i = col; i < cur_col_; ++i) back += s_.cub1;
        keep_shorter(best, std::move(back));
      }
    }
  }
  return best;
}

void ScreenWriter::write_cell(std::string& out, int row, int col, const Look& look) {
  Look written = look;
  // A blank in the pen already in force looks the same when the background
  // (and reverse video and underline) agree: no colour change for it.
  Look as_pen{pen_, U' '};
  if (!(look.glyph == U' ' && pen_known_ && looks_same(as_pen, look))) {
    out += pen_change(look.pen);
    pen_ = look.pen;
    pen_known_ = true;
  }
  written.pen = pen_;
  const bool corner = row == term_rows_ - 1 && col == term_cols_ - 1;
  if (corner && s_.am && !s_.xenl) {
    // Writing the bottom right cell would scroll the screen: with automatic
    // margins off if the terminal can, else not at all.
    if (!s_.rmam.empty() && !s_.smam.empty()) {
      out += s_.rmam;
      cp437::append_utf8(out, look.glyph);
      out += s_.smam;
    }
  } else {
    cp437::append_utf8(out, look.glyph);
  }
  shown_[row][col] = written;
  if (col + 1 >= term_cols_) {
    // In the last column the cursor stays, wraps or waits to wrap,
    // depending on the terminal.
    cur_row_ = cur_col_ = -1;
  } else {
    cur_row_ = row;
    cur_col_ = col + 1;
  }
}

void ScreenWriter::go_to(std::string& out, const ScreenBuffer& screen, int r, int c) {
  if (cur_row_ == r && cur_col_ == c) return;
  std::string move = move_to(r, c);
  // Writing the cells in between again (they look as they should) may be
  // shorter.
  if (cur_row_ == r && cur_col_ >= 0 && cur_col_ < c && c - cur_col_ <= kMaxFill) {
    const Pen pen = pen_;
    const bool pen_known = pen_known_;
    const int from = cur_col_;
    Look saved[kMaxFill];
    std::copy(&shown_[r][from], &shown_[r][c], saved);
    std::string fill;
    for (int f = from; f < c; ++f) write_cell(fill, r, f, look_of(screen.at(r, f)));
    if (fill.size() <= move.size() && cur_row_ == r && cur_col_ == c) {
      out += fill;
      return;
    }
    pen_ = pen;
    pen_known_ = pen_known;
    cur_row_ = r;
    cur_col_ = from;
    std::copy(saved, saved + (c - from), &shown_[r][from]);
  }
  out += move;
  cur_row_ = r;
  cur_col_ = c;
}

bool ScreenWriter::changed(const ScreenBuffer& screen, int r, int c) const {
  return !shown_valid_ || !looks_same(shown_[r][c], look_of(screen.at(r, c)));
}

std::string ScreenWriter::update(const ScreenBuffer& screen, const CursorState& cursor) {
  std::string out;
  for (int r = 0; r < ScreenBuffer::kRows; ++r) {
    int c = 0;
    while (c < ScreenBuffer::kCols) {
      if (!changed(screen, r, c)) {
        ++c;
        continue;
      }
      const Look wanted = look_of(screen.at(r, c));
      go_to(out, screen, r, c);
      // A long run of blanks in one pen may be erased rather than written.
      const bool can_erase = mode_ == ColourMode::kNone
                                 ? !wanted.pen.reverse && !wanted.pen.underline
                                 : s_.bce;
      if (wanted.glyph == U' ' && can_erase && s_.ech) {
        int end = c;
        while (end < ScreenBuffer::kCols) {
          const Look next = look_of(screen.at(r, end));
          if (!looks_same(next, wanted)) break;
          ++end;
        }
        const int n = end - c;
        if (n >= kMinErase) {
          // Erasing leaves the cursor where it is; the next changed cell
          // of the row is then further away.
          int next = end;
          while (next < ScreenBuffer::kCols && !changed(screen, r, next)) ++next;
          const std::string erase = s_.ech(n);
          std::size_t erase_cost = erase.size();
          std::size_t write_cost = static_cast<std::size_t>(n);
          if (next < ScreenBuffer::kCols) {
            const auto move_cost = [&](int from) {
              std::string best = call(s_.hpa, next);
              keep_shorter(best, call(s_.cuf, next - from));
              return best.empty() ? std::size_t{8} : best.size();
            };
            erase_cost += move_cost(c);
            if (next > end) write_cost += move_cost(end);
          }
          if (!erase.empty() && erase_cost < write_cost) {
            out += pen_change(wanted.pen);
            pen_ = wanted.pen;
            pen_known_ = true;
            out += erase;
            for (int f = c; f < end; ++f) shown_[r][f] = wanted;
            c = end;
            continue;
          }
        }
      }
      write_cell(out, r, c, wanted);
      ++c;
    }
  }
  shown_valid_ = true;
  if (cursor.visible) {
    go_to(out, screen, std::clamp(cursor.row, 0, ScreenBuffer::kRows - 1),
          std::clamp(cursor.col, 0, ScreenBuffer::kCols - 1));
  }
  return out;
}

std::string ScreenWriter::reset() {
  if (pen_known_ && pen_ == Pen{}) return "";
  pen_ = Pen{};
  pen_known_ = true;
  return s_.sgr0;
}

void ScreenWriter::forget() {
  shown_valid_ = false;
  forget_pen_and_cursor();
}

void ScreenWriter::forget_pen_and_cursor() {
  pen_known_ = false;
  cur_row_ = cur_col_ = -1;
}

}  // namespace norbix
