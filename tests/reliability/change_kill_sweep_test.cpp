// A kill at every file call of the changes that span files, on a real
// directory: a roll-over by three months that keeps the leaving months in
// history/, an import that rolls over, and CREATE DATA FILES over a log
// with a history, and an import of an activity that writes the ledger of
// imports for the first time.  The process is stopped at the call (nothing after it
// reaches the disk); then a fresh start (the journal finished or undone,
// temporaries removed) must find every file and every history month wholly
// as before or wholly as after, and no month's days missing anywhere.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "answering_rig.h"
#include "demo_months.h"
#include "records/entry_date.h"
#include "records/file_change.h"
#include "records/month_history.h"
#include "records/transaction.h"
#include "store/monthly_files.h"
#include "tool/import_command.h"

namespace norbix::testing {
namespace {

struct Killed {};

// The real file system, stopped at the `kill_at`th call that changes
// something: that call throws Killed, as if the process died there, and
// every call after it does nothing (descriptors are still released, as the
// kernel does for a dead process).
class KillingFileSystem : public PosixFileSystem {
 public:
  explicit KillingFileSystem(long kill_at) : kill_at_(kill_at) {}
  long changing_calls() const { return calls_; }

  int open(const std::filesystem::path& p, OpenMode mode, unsigned perms) override {
    if (stop(mode != OpenMode::kReadOnly)) return fail(EIO);
    return PosixFileSystem::open(p, mode, perms);
  }
  std::ptrdiff_t read(int fd, void* b, std::size_t n) override {
    if (stop(false)) return fail(EIO);
    return PosixFileSystem::read(fd, b, n);
  }
  std::ptrdiff_t write(int fd, const void* b, std::size_t n) override {
    if (stop(true)) return fail(EIO);
    return PosixFileSystem::write(fd, b, n);
  }
  int fsync(int fd) override { return stop(true) ? fail(EIO) : PosixFileSystem::fsync(fd); }
  int close(int fd) override {
    const bool dead = dead_;
    const int r = PosixFileSystem::close(fd);
    return dead ? fail(EIO) : r;
  }
  int rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
    return stop(true) ? fail(EIO) : PosixFileSystem::rename(a, b);
  }
  int unlink(const std::filesystem::path& p) override {
    return stop(true) ? fail(EIO) : PosixFileSystem::unlink(p);
  }
  int sync_directory(const std::filesystem::path& d) override {
    return stop(true) ? fail(EIO) : PosixFileSystem::sync_directory(d);
  }
  int make_directory(const std::filesystem::path& d, unsigned perms) override {
    return stop(true) ? fail(EIO) : PosixFileSystem::make_directory(d, perms);
  }
  int stat(const std::filesystem::path& p, FileStatus& s) override {
    return stop(false) ? fail(EIO) : PosixFileSystem::stat(p, s);
  }
  int list_directory(const std::filesystem::path& d, std::vector<std::string>& n) override {
    return stop(false) ? fail(EIO) : PosixFileSystem::list_directory(d, n);
  }

 private:
  bool stop(bool changes) {
    if (dead_) return true;
    if (changes && ++calls_ == kill_at_) {
      dead_ = true;
      throw Killed{};
    }
    return false;
  }
  long kill_at_;
  long calls_ = 0;
  bool dead_ = false;
};

using State = std::map<std::string, Bytes>;

// Every file under `dir` but the lock, by its path inside `dir`.
State state_of(const std::filesystem::path& dir) {
  State out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(e.path(), dir).string();
    if (name == ".norbix.lock") continue;
    out[name] = read_bytes(e.path());
  }
  return out;
}

void put_state(const std::filesystem::path& dir, const State& state) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : state) {
    std::filesystem::create_directories((dir / name).parent_path());
    write_bytes(dir / name, bytes);
  }
}

// What norbix does when it takes the directory.
void fresh_start(const std::filesystem::path& dir) {
  PosixFileSystem files;
  (void)records::recover_transaction(files, dir);
  (void)records::DataDirectory(files, dir).remove_stale_temporaries();
  records::remove_stale_history_temporaries(files, dir);
}

// The days of every month the old state holds (active files with a value,
// and history months), each of which must still be somewhere afterwards.
std::vector<Bytes> months_of(const State& s) {
  std::vector<Bytes> out;
  for (const auto& [name, bytes] : s) {
    const bool active = name.size() == 6 && name[0] == 'f' && name.ends_with(".dat");
    const bool kept =
        records::history_month_of(std::filesystem::path(name).filename().string()).has_value();
    if ((active || kept) && bytes.size() == store::esize &&
        std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; })) {
      out.push_back(bytes);
    }
  }
  return out;
}

int months_lost(const State& before, const State& after) {
  int lost = 0;
  for (const Bytes& month : months_of(before)) {
    bool found = false;
    for (const auto& entry : after) found = found || entry.second == month;
    lost += found ? 0 : 1;
  }
  return lost;
}

struct Sweep {
  const char* name;
  // The old state is made in the directory.
  std::function<void(const std::filesystem::path&)> prepare;
  // The change, through `files`.
  std::function<void(FileSystem& files, const std::filesystem::path&)> change;
  // The change moves months (into history/, previous/) and edits none, so
  // every month of the old state must be somewhere afterwards; a change
  // that edits a month's days replaces it by design.
  bool moves_months = true;
};

// The demo's four months ending MAR 91 rolled over to JUN 91 as norbix
// does it: three files emptied, fty.dat, three months into history/.
void roll_to_june(FileSystem& files, const std::filesystem::path& dir) {
  records::DataDirectory data(files, dir);
  auto pty = std::make_unique<store::MasterImage>();
  auto pte = std::make_unique<store::MonthlyImage>();
  ASSERT_TRUE(data.load("fty.dat", pty->bytes).ok());
  const records::LoadFile load = [&](const std::string& name, std::span<std::uint8_t> bytes) {
    return data.load(name, bytes).ok();
  };
  const records::CommitChange commit = [&](const records::FileChange& c) {
    return records::make_change(files, dir, c).ok() ? records::ChangeAnswer::kMade
                                                    : records::ChangeAnswer::kGaveUp;
  };
  (void)records::roll_over_change(*pty, *pte, 6, 91, 3, "06/01/91", load, commit);
}

const Sweep kSweeps[] = {
    {"a roll-over by three months with history", write_demo_months, roll_to_june},
    {"an import that rolls over", write_demo_months,
     [](FileSystem& files, const std::filesystem::path& dir) {
       write_bytes(dir.parent_path() / "june.csv",
                   Bytes{'D', 'a', 't', 'e', ',', 'B', 'o', 'd', 'y',  ' ', 'W', 'e', 'i',
                         'g', 'h', 't', ' ', '(', 'l', 'b', ')', '\n', '1', '9', '9', '1',
                         '-', '0', '6', '-', '0', '2', ',', '1', '8',  '1', '\n'});
       tool::ImportOptions options;
       options.files = {dir.parent_path() / "june.csv"};
       options.roll_over = true;
       std::ostringstream out, err;
       (void)tool::import_into(files, dir, options, out, err);
     }},
    {"an import of an activity that starts the ledger of imports", write_demo_months,
     [](FileSystem& files, const std::filesystem::path& dir) {
       const std::string tcx =
           "<TrainingCenterDatabase><Activities><Activity Sport=\"Running\">"
           "<Id>1991-03-15T12:00:00Z</Id><Lap StartTime=\"1991-03-15T12:00:00Z\">"
           "<TotalTimeSeconds>1500</TotalTimeSeconds><DistanceMeters>5000</DistanceMeters>"
           "</Lap></Activity></Activities></TrainingCenterDatabase>\n";
       write_bytes(dir.parent_path() / "run.tcx", Bytes(tcx.begin(), tcx.end()));
       tool::ImportOptions options;
       options.files = {dir.parent_path() / "run.tcx"};
       options.exercise = 1;
       std::ostringstream out, err;
       (void)tool::import_into(files, dir, options, out, err);
     },
     false},
    {"CREATE DATA FILES over a log with history",
     [](const std::filesystem::path& dir) {
       write_demo_months(dir);
       PosixFileSystem files;
       roll_to_june(files, dir);
     },
     [](FileSystem& files, const std::filesystem::path& dir) {
       records::FileChange c;
       c.previous_folder = "2027-01-05T10-32-00";
       for (const char* name : {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat", "history"}) {
         c.to_previous.push_back(name);
       }
       c.data_files.push_back({"fty.dat", Bytes(store::tysize, 0x42), true});
       for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
         c.data_files.push_back({name, Bytes(store::esize, 0), true});
       }
       (void)records::make_change(files, dir, c);
     }},
};

TEST(ChangeKillSweepTest, AKillAtEveryFileCallLeavesTheOldStateOrTheNewAfterTheNextStart) {
  for (const Sweep& sweep : kSweeps) {
    SCOPED_TRACE(sweep.name);
    TempDir scratch;
    const std::filesystem::path dir = scratch.path() / "data";
    ASSERT_NO_FATAL_FAILURE(sweep.prepare(dir));
    const State before = state_of(dir);
    KillingFileSystem clean(-1);
    sweep.change(clean, dir);
    const State after = state_of(dir);
    ASSERT_NE(after, before) << "the change changed nothing";
    const long calls = clean.changing_calls();
    ASSERT_GT(calls, 20);

    int kills = 0, finished = 0, undone = 0, torn = 0, lost = 0;
    for (long k = 1; k <= calls; ++k) {
      put_state(dir, before);
      KillingFileSystem killing(k);
      try {
        sweep.change(killing, dir);
      } catch (const Killed&) {
      }
      ++kills;
      fresh_start(dir);
      const State now = state_of(dir);
      if (now == after) {
        ++finished;
      } else if (now == before) {
        ++undone;
      } else {
        ++torn;
        ADD_FAILURE() << "a kill at call " << k << " of " << calls << " left neither state";
      }
      if (sweep.moves_months) lost += months_lost(before, now);
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(finished, 0);
    EXPECT_GT(undone, 0);
    note_counts(std::string("kill sweep, ") + sweep.name + ": " + std::to_string(kills) +
                " kills, " + std::to_string(finished) + " finished, " + std::to_string(undone) +
                " undone, " + std::to_string(torn) + " torn, " + std::to_string(lost) +
                " months lost");
  }
}

}  // namespace
}  // namespace norbix::testing
