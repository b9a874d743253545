// A headless exercise lists screen on a temporary data directory: scripted
// keys in, screens (one per key request) and the bytes of fty.dat out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/faulty_file_system.h"
#include "kit/kit.h"
#include "lists/exercise_lists.h"
#include "screen/keys.h"
#include "shell/program.h"
#include "store/images.h"
#include "store/layout.h"
#include "terminal/terminal_headless.h"

namespace norbix::testing {

struct NamedEntry {
  int master_no;
  int personal_no;
  std::string name;
};

inline void fill_entry(store::ListEntry e, const NamedEntry& n) {
  e.set_master_no(static_cast<std::uint16_t>(n.master_no));
  e.set_personal_no(static_cast<std::uint16_t>(n.personal_no));
  e.set_name(n.name);
}

// A master list file of 100 entries of `entry_size` bytes: entry i has
// master number i + 1 and the name "<prefix> <i + 1>" (no personal number).
inline std::vector<std::uint8_t> master_list_file(std::size_t entry_size, const char* prefix) {
  std::vector<std::uint8_t> bytes(store::master_list_count * entry_size, 0);
  for (std::size_t i = 0; i < store::master_list_count; ++i) {
    const store::ListEntry e(std::span<std::uint8_t>(bytes).subspan(i * entry_size, entry_size));
    fill_entry(e, {static_cast<int>(i + 1), 0, std::string(prefix) + " " + std::to_string(i + 1)});
  }
  return bytes;
}

class ListScreenTest : public ::testing::Test {
 protected:
  ListScreenTest() {
    program.files = &files;
    program.program_dir = dir.path();
    program.executable_dir = dir.path();
    program.data_drive = kProgramDrive;
    term.keep_history = true;
    write_bytes(path("famlist.dat"), master_list_file(store::aerobic_list_entry_size, "AEROBIC"));
    write_bytes(path("fbmlist.dat"),
                master_list_file(store::bodybuilding_list_entry_size, "WEIGHTS"));
  }

  std::filesystem::path path(const char* name) const { return dir.path() / name; }

  // The personal lists of the master image before the screen runs; fty.dat
  // gets the same bytes.
  void set_aerobic(const std::vector<NamedEntry>& entries) {
    for (std::size_t r = 0; r < entries.size(); ++r) {
      fill_entry(store::aerobic_list(program.pty, r), entries[r]);
    }
  }
  void set_bodybuilding(const std::vector<NamedEntry>& entries) {
    for (std::size_t s = 0; s < entries.size(); ++s) {
      fill_entry(store::bodybuilding_list(program.pty, s), entries[s]);
    }
  }

  // --- the key script ------------------------------------------------------
  void keys(std::initializer_list<Key> ks) {
    for (Key k : ks) term.push(k);
    pushed += ks.size();
  }
  void type(const char* text) {
    term.type(text);
    pushed += std::strlen(text);
  }
  // The screen the user sees when the next scripted key is asked for.
  std::size_t mark() const { return pushed; }

  // Menu line 1 or 2, then the kind (1 aerobic, 2 bodybuilding), into the form.
  void open_form(char menu_line, char kind) {
    const char line[2] = {menu_line, 0};
    const char which[2] = {kind, 0};
    type(line);
    keys({keys::kEnter});
    type(which);
    keys({keys::kEnter});
  }
  void leave_screen() {
    type("3");
    keys({keys::kEnter});
  }

  // Writes fty.dat from the image and runs the screen to its end.
  void run() {
    write_bytes(path("fty.dat"),
                std::vector<std::uint8_t>(program.pty.bytes.begin(), program.pty.bytes.end()));
    maintain_exercise_lists(program);
    EXPECT_EQ(term.keys_left(), 0u) << "the screen ended before the script did";
  }

  // --- what the user sees and keeps ----------------------------------------
  const ScreenBuffer& screen(std::size_t at) const {
    static const ScreenBuffer none;
    return at < term.history().size() ? term.history()[at] : none;
  }
  std::string text(std::size_t at, int row, int col, int len) const {
    return screen(at).row_text(row, col, len);
  }
  std::uint8_t attr(std::size_t at, int row, int col) const { return screen(at).attr_at(row, col); }
  // The inside of the main window on screen row `row` (columns 1..78),
  // without trailing blanks.
  std::string line(std::size_t at, int row) const {
    std::string t = text(at, row, 1, 78);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  // The whole screen, rows joined by newlines (for pop-ups whose place the
  // menu kit chooses).
  std::string all_text(std::size_t at) const {
    std::string out;
    for (int r = 0; r < ScreenBuffer::kRows; ++r) out += screen(at).row_text(r) + "\n";
    return out;
  }
  bool shows(std::size_t at, const std::string& what) const {
    return all_text(at).find(what) != std::string::npos;
  }
  std::vector<std::string> lines(std::size_t at, int first, int last) const {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(line(at, r));
    return out;
  }

  store::MasterImage saved() const {
    store::MasterImage image;
    const std::vector<std::uint8_t> bytes = read_bytes(path("fty.dat"));
    std::memcpy(image.bytes.data(), bytes.data(), std::min(bytes.size(), image.bytes.size()));
    return image;
  }
  std::vector<std::uint8_t> saved_aerobic_bytes() const {
    const store::MasterImage image = saved();
    const auto b = store::aerobic_list_bytes(image);
    return {b.begin(), b.end()};
  }
  std::vector<std::uint8_t> saved_bodybuilding_bytes() const {
    const store::MasterImage image = saved();
    const auto b = store::bodybuilding_list_bytes(image);
    return {b.begin(), b.end()};
  }

  // "number name/master" of each entry up to the last one that is not all
  // zero bytes, then "+N zero" for the all-zero tail ("-" for an all-zero
  // entry before it).
  static std::string describe(std::span<const std::uint8_t> list, std::size_t entry_size) {
    std::vector<std::string> parts;
    std::size_t used = 0;
    const std::size_t count = list.size() / entry_size;
    for (std::size_t i = 0; i < count; ++i) {
      const auto b = list.subspan(i * entry_size, entry_size);
      if (std::all_of(b.begin(), b.end(), [](std::uint8_t x) { return x == 0; })) {
        parts.push_back("-");
        continue;
      }
      const store::ConstListEntry e(b);
      parts.push_back(std::to_string(e.personal_no()) + " " + e.name() + "/" +
                      std::to_string(e.master_no()));
      used = i + 1;
    }
    std::string out;
    for (std::size_t i = 0; i < used; ++i) out += (i ? " | " : "") + parts[i];
    if (used < count) out += (used ? " | +" : "+") + std::to_string(count - used) + " zero";
    return out;
  }

  TempDir dir;
  HeadlessTerminal term;
  Kit kit{term};
  Program program{kit};
  FaultyFileSystem files;
  std::size_t pushed = 0;
};

}  // namespace norbix::testing
