/*
 * Runs norbix in a terminal session by sending keys and reading back its screen and raw output,
 * and reads process data from /proc. Driver's steps share one failure text, and while it is empty
 * they act on the session. Text screens are awaited by their words, pictures and byte counts
 * through the growing output, which settle() watches until it goes quiet. The pid that
 * child_named() finds is what peak_resident_bytes() takes, while that process still runs.
 */
#include "norbix_session.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bench_data.h"

namespace norbix::bench {

e2e::SessionOptions norbix_options(const std::filesystem::path& data) {
  e2e::SessionOptions o;
  o.program = build_dir() + "/norbix";
  o.env = {{"NORBIX_DATA_DIR", data.string()}};
  return o;
}

void Driver::key(Key k) {
  if (ok()) s_.send_key(k);
}

void Driver::type(std::string_view text) {
  if (ok()) s_.type(text);
}

bool Driver::wait(std::string_view text) {
  if (!ok()) return false;
  if (s_.wait_for_text(text)) return true;
  fail("\"" + std::string(text) + "\" did not appear");
  return false;
}

void Driver::fail(const std::string& why) {
  // An empty failure_ means ok, so `why` must not be empty when no step is named.
  if (ok()) failure_ = step_.empty() ? why : step_ + ": " + why;
}

void Driver::to_main_menu() {
  if (!s_.started()) fail("norbix did not start");
  wait("Welcome to");
  type(" ");
  wait("**** A Few Basic Thoughts ****");
  type(" ");
  wait("Data Drive Selection");
  key(keys::kEnter);
  wait("TODAY'S DATE:");
  type("031591");
  key(keys::kEnter);
  wait("**** MAIN MENU. ****");
}

void Driver::settle(int first_ms, int quiet_ms) {
  if (!ok()) return;
  const std::size_t before = s_.output().size();
  // With first_ms 0 this loop is skipped, and settle(0) just drains what is still coming.
  for (int waited = 0; waited < first_ms && s_.output().size() == before; waited += 10) s_.pump(10);
  for (;;) {
    const std::size_t seen = s_.output().size();
    s_.pump(quiet_ms);
    if (s_.output().size() == seen) return;
  }
}

std::size_t Driver::bytes_for_key(Key k) {
  if (!ok()) return 0;
  // Late output of an earlier key must be in before the count starts, or it would be charged to
  // this one.
  settle(0);
  const std::size_t before = s_.output().size();
  key(k);
  settle();
  return s_.output().size() - before;
}

void Driver::key_then_frame(Key k) {
  if (!ok()) return;
  settle(0);
  const std::size_t from = s_.output().size();
  key(k);
  for (int waited = 0; waited < e2e::kDefaultWaitMs; waited += 20) {
    // Searching from `from` keeps a picture sent before the key from counting as its answer.
    const std::size_t start = s_.output().find("\x1bP", from);
    if (start != std::string::npos && s_.output().find("\x1b\\", start) != std::string::npos) {
      settle(0);
      return;
    }
    s_.pump(20);
  }
  fail("no sixel picture came (" + std::to_string(s_.output().size() - from) +
       " bytes after the key)");
}

pid_t child_named(std::string_view name) {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return 0;
  const pid_t self = ::getpid();
  pid_t found = 0;
  while (const dirent* entry = ::readdir(proc)) {
    // atoi gives 0 for names that are not numbers, such as "self", which the next line skips.
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    // /proc/PID/stat: pid (comm) state ppid ...; comm may hold blanks and
    // parentheses, so it is what lies between the first '(' and the last ')'.
    std::ifstream in("/proc/" + std::string(entry->d_name) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    const std::size_t open = stat.find('(');
    const std::size_t close = stat.rfind(')');
    // A process that ended since readdir leaves stat empty, and it is passed over here.
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    const std::string comm = stat.substr(open + 1, close - open - 1);
    // For "12 (a) b) S 7", comm is "a) b" and ppid is 7.
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    long ppid = 0;
    rest >> state >> ppid;
    if (ppid == self && comm == name) {
      found = pid;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

double peak_resident_bytes(pid_t pid) {
  if (pid <= 0) return 0;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // "VmHWM:  2048 kB" gives 2048 * 1024 = 2097152, as atof skips the blanks and stops at the
    // unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;  // kB
  }
  return 0;
}

}  // namespace norbix::bench
