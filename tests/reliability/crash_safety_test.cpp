// Crash safety, measured: a helper process saves the monthly file and the
// master file again and again through the real write_data_file, as leaving
// data entry does, and is killed with SIGKILL at random moments, a thousand
// times.  After every kill both files are whole and are states that were
// saved: the same state, or the monthly file one state ahead (it is always
// saved first).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "answering_rig.h"
#include "kit/kit.h"
#include "records/data_directory.h"
#include "records/file_system.h"
#include "shell/file_access.h"
#include "shell/program.h"
#include "store/layout.h"
#include "terminal/terminal_headless.h"

namespace norbix::testing {
namespace {

constexpr int kKills = 1000;

// The bytes of saved state `n` of a file of `size` bytes: the state number
// in the first four bytes, then bytes that depend on it and on the place,
// so that a file mixed from two states, or cut short, is seen at once.
Bytes state_bytes(std::uint32_t n, std::size_t size, std::uint8_t salt) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) {
    b[i] = static_cast<std::uint8_t>((n * 131u + i * 17u + (i >> 9) + salt) & 0xFFu);
  }
  for (int k = 0; k < 4; ++k)
    b[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(n >> (8 * k));
  return b;
}

Bytes monthly_state(std::uint32_t n) {
  return state_bytes(n, store::esize, 0x5A);
}
Bytes master_state(std::uint32_t n) {
  return state_bytes(n, store::tysize, 0xA5);
}

// The state a file holds, when it is one of the states whole.
std::optional<std::uint32_t> state_of(const Bytes& file, bool monthly) {
  if (file.size() < 4) return std::nullopt;
  const std::uint32_t n =
      static_cast<std::uint32_t>(file[0]) | static_cast<std::uint32_t>(file[1]) << 8 |
      static_cast<std::uint32_t>(file[2]) << 16 | static_cast<std::uint32_t>(file[3]) << 24;
  if (file != (monthly ? monthly_state(n) : master_state(n))) return std::nullopt;
  return n;
}

// The helper: saves state after state, from the one after the master
// file's, until it is killed.  Writes one byte to `ready` once it is set up,
// so that the time a new process takes to start is not counted in the
// moment of the kill.  Never returns.
[[noreturn]] void save_for_ever(const std::filesystem::path& dir, int ready) {
  try {
    HeadlessTerminal term;  // no keys: a pop-up ends the helper (status 3)
    Kit kit(term, false);
    PosixFileSystem files;
    auto program = std::make_unique<Program>(kit);
    program->files = &files;
    program->program_dir = dir;
    // After a kill between the two files the monthly file is one ahead; the
    // program would save that state again, with its master file.
    std::uint32_t n = state_of(read_bytes(dir / "fty.dat"), false).value_or(0);
    const char byte = 'r';
    if (write(ready, &byte, 1) != 1) _exit(4);
    for (;;) {
      ++n;
      const Bytes monthly = monthly_state(n);
      const Bytes master = master_state(n);
      if (write_data_file(*program, "f1.dat", monthly, kProgramDrive,
                          "Problem is with the Monthly Data File.") == FileAnswer::kGaveUp ||
          write_data_file(*program, "fty.dat", master, kProgramDrive,
                          "Problem is with the Master Data File.") == FileAnswer::kGaveUp) {
        _exit(2);
      }
    }
  } catch (...) {
    _exit(3);
  }
}

void sleep_us(long us) {
  timespec t{us / 1000000, (us % 1000000) * 1000};
  while (nanosleep(&t, &t) != 0) {
  }
}

TEST(CrashSafetyTest, AThousandKillsDuringSavesLeaveWholeSavedFiles) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  write_bytes(dir.path() / "f1.dat", monthly_state(0));
  write_bytes(dir.path() / "fty.dat", master_state(0));

  // How long one save of both files takes here decides only how long to
  // wait before a kill, so that the kills fall all over the save.
  long cycle_us = 0;
  {
    HeadlessTerminal term;
    Kit kit(term, false);
    PosixFileSystem files;
    auto program = std::make_unique<Program>(kit);
    program->files = &files;
    program->program_dir = dir.path();
    const auto start = std::chrono::steady_clock::now();
    const Bytes m = monthly_state(0), t = master_state(0);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(write_data_file(*program, "f1.dat", m, kProgramDrive, ""), FileAnswer::kDone);
      ASSERT_EQ(write_data_file(*program, "fty.dat", t, kProgramDrive, ""), FileAnswer::kDone);
    }
    cycle_us = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start)
                   .count() /
               3;
  }
  const long max_delay_us = std::clamp(cycle_us * 2, 200L, 30000L);

  std::mt19937 random(20240611);  // the same moments on every run
  std::uniform_int_distribution<long> delay(0, max_delay_us);
  int survived = 0, whole = 0, mid_save = 0, helper_failures = 0;
  std::uint32_t last_master = 0;
  for (int kill_no = 0; kill_no < kKills; ++kill_no) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      save_for_ever(dir.path(), ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    while (read(ready[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(ready[0]);
    sleep_us(delay(random));
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) ++helper_failures;
    ++survived;

    const std::optional<std::uint32_t> monthly = state_of(read_bytes(dir.path() / "f1.dat"), true);
    const std::optional<std::uint32_t> master = state_of(read_bytes(dir.path() / "fty.dat"), false);
    ASSERT_TRUE(monthly.has_value()) << "f1.dat torn after kill " << kill_no;
    ASSERT_TRUE(master.has_value()) << "fty.dat torn after kill " << kill_no;
    // One of the saved states: both the same, or the monthly file ahead by
    // the one save that the kill cut short; and never a step back.
    ASSERT_TRUE(*monthly == *master || *monthly == *master + 1)
        << "f1.dat state " << *monthly << ", fty.dat state " << *master;
    ASSERT_GE(*master, last_master);
    last_master = *master;
    whole += 2;
    // A kill in the middle of a save leaves its temporary file, under a
    // name of its own; the next norbix to take the directory removes it.
    // The last kill's are left, for the save below to work beside.
    if (!temporary_files(dir.path()).empty()) {
      ++mid_save;
      if (kill_no + 1 < kKills) {
        PosixFileSystem files;
        (void)records::DataDirectory(files, dir.path()).remove_stale_temporaries();
      }
    }
  }
  EXPECT_EQ(helper_failures, 0) << "the helper ended by itself instead of being killed";
  // A save after all those kills still works beside whatever temporary file
  // the last kill left behind, which the clean-up then takes away.
  {
    HeadlessTerminal term;
    Kit kit(term, false);
    PosixFileSystem files;
    auto program = std::make_unique<Program>(kit);
    program->files = &files;
    program->program_dir = dir.path();
    const Bytes m = monthly_state(last_master + 5);
    EXPECT_EQ(write_data_file(*program, "f1.dat", m, kProgramDrive, ""), FileAnswer::kDone);
    EXPECT_EQ(read_bytes(dir.path() / "f1.dat"), m);
    (void)records::DataDirectory(files, dir.path()).remove_stale_temporaries();
    EXPECT_TRUE(temporary_files(dir.path()).empty());
  }
  note_counts("crash safety: " + std::to_string(survived) + " kills survived (" +
              std::to_string(mid_save) + " in the middle of a save), " + std::to_string(whole) +
              " files found whole, " + std::to_string(last_master) + " states saved");
  // The kills must have hit saves, or the test proves nothing.
  EXPECT_GT(mid_save, kKills / 10);
  EXPECT_GT(last_master, 10u);
}

}  // namespace
}  // namespace norbix::testing
