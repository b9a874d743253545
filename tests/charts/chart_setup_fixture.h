// The SELECT CHARTS/GRAPHS screen run headlessly on a temporary data
// directory: scripted keys in; the screens seen (one per key request), the
// master image and the bytes of fty.dat out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "charts/chart_setup.h"
#include "screen/keys.h"
#include "shell/program_fixture.h"
#include "store/images.h"

namespace norbix::testing {

// The eight bytes of a slot: level, item, subcategory, high decade, low
// decade, high step, low step, reserved.
using SlotBytes = std::array<int, 8>;

inline constexpr std::uint8_t kPlainAttr = 0x71;      // colour 1
inline constexpr std::uint8_t kHighlightAttr = 0x17;  // colour 9
inline constexpr std::uint8_t kMarkAttr = 0x74;       // colour 13
inline constexpr std::uint8_t kTitleAttr = 0x40;      // colour 5

class ChartSetupTest : public ProgramTest {
 protected:
  // --- the data before the screen runs ------------------------------------
  void set_slot(int chart, int slot, const SlotBytes& b) {
    const store::ChartParam p =
        store::chart_def(program->pty, static_cast<std::size_t>(chart)).param(slot);
    std::span<std::uint8_t> bytes = p.bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(b[i]);
  }
  // Personal list entries 0.. with personal numbers 1.. and these names.
  void set_aerobic(const std::vector<std::string>& names) {
    for (std::size_t r = 0; r < names.size(); ++r)
      fill(store::aerobic_list(program->pty, r), r, names[r]);
  }
  void set_bodybuilding(const std::vector<std::string>& names) {
    for (std::size_t s = 0; s < names.size(); ++s) {
      fill(store::bodybuilding_list(program->pty, s), s, names[s]);
    }
  }

  // --- the key script --------------------------------------------------------
  void keys(std::initializer_list<Key> ks) {
    for (Key k : ks) term.push(k);
    pushed += ks.size();
  }
  void type(const char* text) {
    term.type(text);
    pushed += std::strlen(text);
  }
  // Chart number `n`, then Enter: the letter step with slot A current.
  void open_chart(const char* n) {
    type(n);
    keys({keys::kEnter});
  }
  // The index of the screen seen when the next scripted key is asked for.
  std::size_t mark() const { return pushed; }

  // Writes fty.dat from the image (unless the test made its own) and runs
  // the screen to its end.
  void run() {
    if (!exists("fty.dat")) put_master_file(program->pty);
    select_charts(*program, 4, kProgramDrive);
    EXPECT_EQ(term.keys_left(), 0u) << "the screen ended before the script did";
  }

  // --- what the user sees and keeps ------------------------------------------
  const ScreenBuffer& screen(std::size_t at) const {
    static const ScreenBuffer none;
    return at < seen().size() ? seen()[at] : none;
  }
  // Row `row` of the main window's inside (screen row row + 1, columns
  // 1..78), without trailing blanks.
  std::string line(std::size_t at, int row) const {
    std::string t = screen(at).row_text(row + 1, 1, 78);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  Lines lines(std::size_t at, int first, int last) const {
    Lines out;
    for (int r = first; r <= last; ++r) out.push_back(line(at, r));
    return out;
  }
  // The choice panel lies over rows 10..22 of the main window.
  std::string panel_line(std::size_t at, int row) const { return line(at, row + 10); }
  Lines panel_lines(std::size_t at, int first, int last) const {
    return lines(at, first + 10, last + 10);
  }
  // Cells of a main-window row as they read (trailing blanks kept).
  std::string cells(std::size_t at, int row, int col, int len) const {
    return screen(at).row_text(row + 1, col + 1, len);
  }
  std::uint8_t attr(std::size_t at, int row, int col) const {
    return screen(at).attr_at(row + 1, col + 1);
  }
  // One mark per cell of a main-window row: 'H' highlight (colour 9), 'M'
  // colour 13, '.' colour 1, '?' anything else.
  std::string marks(std::size_t at, int row, int col, int len) const {
    return colour_marks(screen(at), kit, row + 1, col + 1, len, {{9, 'H'}, {13, 'M'}, {1, '.'}});
  }

  // True when the screen seen at `at` shows `text` somewhere.
  bool shows(std::size_t at, const std::string& text) const {
    for (int r = 0; r < ScreenBuffer::kRows; ++r) {
      if (screen(at).row_text(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  store::MasterImage saved() const {
    store::MasterImage image;
    const std::vector<std::uint8_t> bytes = file_bytes("fty.dat");
    std::memcpy(image.bytes.data(), bytes.data(), std::min(bytes.size(), image.bytes.size()));
    return image;
  }
  static SlotBytes slot_of(const store::MasterImage& image, int chart, int slot) {
    const store::ConstChartParam p =
        store::chart_def(image, static_cast<std::size_t>(chart)).param(slot);
    SlotBytes out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = p.bytes()[i];
    return out;
  }
  SlotBytes saved_slot(int chart, int slot) const { return slot_of(saved(), chart, slot); }

  std::size_t pushed = 0;

  // A line of texts at given columns, blanks between ("A." at 22 ...).
  static std::string at_cols(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string out;
    for (const auto& [col, text] : parts) {
      out.resize(static_cast<std::size_t>(col), ' ');
      out += text;
    }
    return out;
  }

 private:
  static void fill(store::ListEntry e, std::size_t position, const std::string& name) {
    e.set_master_no(static_cast<std::uint16_t>(position + 1));
    e.set_personal_no(static_cast<std::uint16_t>(position + 1));
    e.set_name(name);
  }
};

}  // namespace norbix::testing
