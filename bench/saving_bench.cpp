// Saving: the crash-safe save of fty.dat and of a monthly file, and a
// three-month roll-over, each against writing the same bytes without
// flushing them to disk.  The difference is the price of safety: the
// flushes of the file and of its directory, and the rename.
//
// The files lie in a scratch directory on the disk NORBIX_BENCH_TMP names
// (bench/run.sh: the build directory), as a RAM disk would make a flush
// free.  Times are wall-clock: waiting for the disk is the cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_table.h"
#include "shell/file_access.h"
#include "shell/select_entry_date.h"
#include "terminal/terminal_headless.h"

namespace norbix::bench {
namespace {

const char* const kMessage = "Problem is with the Master Data File.";

// The real file system, noting every byte written and to which file, so
// that the baseline can write the same bytes to the same files.
class RecordingFileSystem : public PosixFileSystem {
 public:
  struct Written {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
  };

  int open(const std::filesystem::path& path, OpenMode mode, unsigned permissions) override {
    const int fd = PosixFileSystem::open(path, mode, permissions);
    if (fd >= 0 && (mode == OpenMode::kWriteExisting || mode == OpenMode::kCreateTruncate ||
                    mode == OpenMode::kCreateNew)) {
      open_[fd] = written_.size();
      written_.push_back({path, {}});
    }
    return fd;
  }
  std::ptrdiff_t write(int fd, const void* buffer, std::size_t count) override {
    const std::ptrdiff_t n = PosixFileSystem::write(fd, buffer, count);
    if (const auto it = open_.find(fd); it != open_.end() && n > 0) {
      const auto* bytes = static_cast<const std::uint8_t*>(buffer);
      std::vector<std::uint8_t>& to = written_[it->second].bytes;
      to.insert(to.end(), bytes, bytes + n);
    }
    return n;
  }
  int close(int fd) override {
    open_.erase(fd);
    return PosixFileSystem::close(fd);
  }
  // The files that received bytes, in the order they were opened (a file
  // opened for writing only to check it is there is left out).
  std::vector<Written> written() const {
    std::vector<Written> out;
    for (const Written& w : written_) {
      if (!w.bytes.empty()) out.push_back(w);
    }
    return out;
  }

 private:
  std::map<int, std::size_t> open_;
  std::vector<Written> written_;
};

// Writing bytes as a program does that does not care about power cuts:
// open, write, close, no flush.
bool plain_write(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t count) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  while (count > 0 && ok) {
    const ssize_t n = ::write(fd, bytes, count);
    ok = n > 0;
    if (ok) {
      bytes += n;
      count -= static_cast<std::size_t>(n);
    }
  }
  return ::close(fd) == 0 && ok;
}

// A program on a headless terminal with its data in `dir` and its main
// window open, as start-up leaves it.
struct SavingProgram {
  explicit SavingProgram(const std::filesystem::path& dir, FileSystem& files)
      : program(bench_program(kit, files, dir)) {
    const WindowId w = kit.window_open(23, 78, 1, 1);
    kit.window_move(w, 1, 1);
    kit.window_show(w, 1);
  }
  HeadlessTerminal term;
  Kit kit{term, false};
  std::unique_ptr<Program> program;
};

void fail(benchmark::State& state, const char* why) {
  state.SkipWithError(why);
  while (state.KeepRunning()) {
  }
}

void time_save(benchmark::State& state, const char* name, bool master) {
  ScratchDir dir("norbix-save");
  PosixFileSystem files;
  if (dir.path().empty() || !write_data_files(dir.path())) return fail(state, "no data files");
  SavingProgram p(dir.path(), files);
  std::vector<std::uint8_t> month(store::esize, 0x25);
  const std::span<const std::uint8_t> bytes =
      master ? std::span<const std::uint8_t>(p.program->pty.bytes) : month;
  for (auto _ : state) {
    if (write_data_file(*p.program, name, bytes, kProgramDrive, kMessage) != FileAnswer::kDone) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  state.SetLabel(file_system_name(dir.path()));
}

void time_plain_write(benchmark::State& state, const char* name, std::size_t count) {
  ScratchDir dir("norbix-write");
  if (dir.path().empty()) return fail(state, "no scratch directory");
  const std::vector<std::uint8_t> bytes(count, 0x25);
  for (auto _ : state) {
    if (!plain_write(dir.path() / name, bytes.data(), bytes.size())) {
      state.SkipWithError("the write failed");
      break;
    }
  }
}

void BM_SaveMaster(benchmark::State& state) {
  time_save(state, "fty.dat", true);
}
void BM_PlainWriteMaster(benchmark::State& state) {
  time_plain_write(state, "fty.dat", store::tysize);
}
void BM_SaveMonthly(benchmark::State& state) {
  time_save(state, "f1.dat", false);
}
void BM_PlainWriteMonthly(benchmark::State& state) {
  time_plain_write(state, "f1.dat", store::esize);
}

// From MAR 91, the newest month, to JUN 91 through the date screen: the
// date typed, then UPDATE FILES.  Three monthly files are zeroed and
// fty.dat is written, each save crash-safe.  Returns "" or what failed.
std::string roll_over_three_months(const std::filesystem::path& dir, FileSystem& files) {
  SavingProgram p(dir, files);
  p.term.type("061591");
  p.term.push({keys::kEnter, keys::kEnter});
  try {
    if (select_entry_date(*p.program, 4, kProgramDrive) != EntryDateChoice::kEnterData) {
      return "no month was selected";
    }
  } catch (const KeysExhausted&) {
    return "the date screen wanted more keys";
  } catch (const ProgramEnd&) {
    return "the program ended";
  }
  if (store::master_fields(p.program->pty).current_month() != 6) return "no roll-over";
  return "";
}

void BM_RollOverThreeMonths(benchmark::State& state) {
  ScratchDir dir("norbix-rollover");
  PosixFileSystem files;
  if (dir.path().empty()) return fail(state, "no scratch directory");
  for (auto _ : state) {
    state.PauseTiming();
    const bool ready = write_data_files(dir.path());
    state.ResumeTiming();
    const std::string failure = ready ? roll_over_three_months(dir.path(), files) : "no data files";
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      break;
    }
  }
}

// The same files with the same bytes as the roll-over writes, plainly.
void BM_PlainWriteRollOver(benchmark::State& state) {
  ScratchDir dir("norbix-rollover");
  RecordingFileSystem files;
  if (dir.path().empty() || !write_data_files(dir.path())) return fail(state, "no data files");
  if (!roll_over_three_months(dir.path(), files).empty()) return fail(state, "no roll-over");
  const std::vector<RecordingFileSystem::Written> written = files.written();
  for (auto _ : state) {
    for (const RecordingFileSystem::Written& w : written) {
      if (!plain_write(w.path, w.bytes.data(), w.bytes.size())) {
        state.SkipWithError("the write failed");
        break;
      }
    }
  }
  std::size_t total = 0;
  for (const auto& w : written) total += w.bytes.size();
  state.counters["files"] = static_cast<double>(written.size());
  state.counters["bytes"] = static_cast<double>(total);
}

BENCHMARK(BM_SaveMaster)->UseRealTime()->MinTime(0.3)->Repetitions(3);
BENCHMARK(BM_PlainWriteMaster)->UseRealTime()->MinTime(0.2)->Repetitions(3);
BENCHMARK(BM_SaveMonthly)->UseRealTime()->MinTime(0.3)->Repetitions(3);
BENCHMARK(BM_PlainWriteMonthly)->UseRealTime()->MinTime(0.2)->Repetitions(3);
BENCHMARK(BM_RollOverThreeMonths)->UseRealTime()->MinTime(0.5)->Repetitions(3);
BENCHMARK(BM_PlainWriteRollOver)->UseRealTime()->MinTime(0.2)->Repetitions(3);

}  // namespace
}  // namespace norbix::bench

int main(int argc, char** argv) {
  using namespace norbix::bench;
  CollectingReporter reporter;
  run_benchmarks(argc, argv, reporter);
  std::string where;
  {
    const ScratchDir probe("norbix-fs");
    where = probe.path().empty() ? "" : " (" + file_system_name(probe.path()) + ")";
  }
  const Goal none;
  print_rows({
      compare(reporter, "5. Saving", "crash-safe save of fty.dat" + where, "BM_SaveMaster",
              "the same bytes written without flush", "BM_PlainWriteMaster", none, false),
      compare(reporter, "5. Saving", "crash-safe save of a monthly file" + where, "BM_SaveMonthly",
              "the same bytes written without flush", "BM_PlainWriteMonthly", none, false),
      compare(reporter, "5. Saving", "three-month roll-over (3 monthly files + fty.dat)" + where,
              "BM_RollOverThreeMonths", "the same bytes written without flush",
              "BM_PlainWriteRollOver", none, false),
  });
  return 0;
}
