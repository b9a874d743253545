// A Program on a headless terminal whose user answers every file pop-up the
// same way (1. TRY AGAIN, or the item that gives up) and every error box
// with a key, noting each box it was shown and running a check while the
// box is on the screen (to look at the disk at that moment).
//
// The data directory is the program's own (drive 77), and every file call
// goes through a fault-injecting file system.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/faulty_file_system.h"
#include "kit/kit.h"
#include "shell/program.h"
#include "terminal/terminal_headless.h"

namespace norbix::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr const char* kOpenReadBox = "Unable to open or find a file for reading.";
inline constexpr const char* kOpenWriteBox = "Unable to open or find a file for writing.";
inline constexpr const char* kReadBox = "Error reading file.";
inline constexpr const char* kWriteBox = "Error writing to file.";
inline constexpr const char* kCloseBox = "Error closing file.";
inline constexpr const char* kCreateBox = "Error creating file.";

// kContinue: "2. CONTINUE" where a pop-up offers it (reading, writing,
// closing), giving up elsewhere.
enum class Answer { kTryAgain, kGiveUp, kContinue };

class AnsweringRig {
 public:
  AnsweringRig() {
    program->files = &files;
    program->program_dir = dir.path();
    program->executable_dir = dir.path();
    program->system_date = [](int& m, int& d, int& y) {
      m = 3;
      d = 5;
      y = 1991;
    };
    term.on_key_request = [this](HeadlessTerminal& t) {
      // Keys still queued are the rest of an answer, or the test's own.
      if (t.keys_left() > 0) return;
      answer_box(t.screen());
    };
  }

  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }
  Bytes bytes(const std::string& name) const { return read_bytes(file(name)); }
  void put(const std::string& name, const Bytes& b) const { write_bytes(file(name), b); }

  // Names in the data directory, sorted (temporary files show up here).
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  Answer answer = Answer::kTryAgain;
  std::vector<std::string> boxes;  // each box answered: a pop-up's title, "Error code N"
  std::function<void()> while_shown;

  HeadlessTerminal term;
  Kit kit{term, false};
  FaultyFileSystem files;
  TempDir dir;
  std::unique_ptr<Program> program = std::make_unique<Program>(kit);

 private:
  static bool shows(const ScreenBuffer& s, const std::string& text) {
    for (int r = 0; r < ScreenBuffer::kRows; ++r) {
      if (s.row_text(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  void answer_box(const ScreenBuffer& s) {
    // The item that gives up, for each pop-up.
    static const std::vector<std::pair<const char*, int>> kPopups = {
        {kOpenReadBox, 3}, {kOpenWriteBox, 2}, {kReadBox, 3},
        {kWriteBox, 3},    {kCloseBox, 3},     {kCreateBox, 2},
    };
    for (const auto& [title, give_up] : kPopups) {
      if (!shows(s, title)) continue;
      boxes.push_back(title);
      if (while_shown) while_shown();
      const bool continues = std::string(title) == kReadBox || std::string(title) == kWriteBox ||
                             std::string(title) == kCloseBox;
      const int item = answer == Answer::kTryAgain                ? 1
                       : answer == Answer::kContinue && continues ? 2
                                                                  : give_up;
      term.push({static_cast<Key>('0' + item), keys::kEnter});
      return;
    }
    for (int r = 0; r < ScreenBuffer::kRows; ++r) {
      const std::string row = s.row_text(r);
      const std::size_t at = row.find("Error code ");
      if (at == std::string::npos) continue;
      boxes.push_back("Error code " + std::to_string(std::atoi(row.c_str() + at + 11)));
      if (while_shown) while_shown();
      term.push('x');
      return;
    }
    // Anything else: no key, so the script runs out and the test says so.
  }
};

// Appends one line to the counts file of the build (reliability_counts.txt
// beside the test programs), which the test script prints at the end, and
// shows it in the test's own output.
inline void note_counts(const std::string& line) {
  std::printf("[ counts ] %s\n", line.c_str());
  const char* build = std::getenv("NORBIX_BUILD_DIR");
  if (build == nullptr || *build == '\0') return;
  std::ofstream out(std::filesystem::path(build) / "reliability_counts.txt", std::ios::app);
  out << line << "\n";
}

}  // namespace norbix::testing
