#include "records/transaction.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "records/import_ledger.h"
#include "records/month_history.h"

namespace norbix::records {

namespace {

constexpr std::string_view kJournalHeader = "norbix journal 1";
// A journal is a few lines; anything far longer is no journal of ours.
constexpr std::size_t kJournalLimit = 1u << 20;

std::atomic<unsigned> next_sequence{0x4000};

// FNV-1a, 64 bits: enough to tell a whole new file from a torn one.
class Checksum {
 public:
  void add(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
      value_ ^= b;
      value_ *= 0x100000001b3ull;
    }
  }
  void add(std::string_view text) {
    add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

std::string hex(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

FileResult write_all(FileSystem& files, int fd, std::span<const std::uint8_t> bytes,
                     Checksum& sum) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::ptrdiff_t n = files.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) return FileResult::failed(FileStep::kWrite, files.error());
    if (n == 0) return FileResult::failed(FileStep::kWrite, ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  sum.add(bytes);
  return FileResult::done();
}

// Size and checksum of the regular file at `path`; nothing when it cannot
// be read whole.
std::optional<std::pair<std::uint64_t, std::uint64_t>> measure(FileSystem& files,
                                                               const std::filesystem::path& path) {
  const int fd = files.open(path, OpenMode::kReadOnly, kPrivateFileMode);
  if (fd < 0) return std::nullopt;
  FileStatus status;
  if (files.fstat(fd, status) != 0 || !status.is_regular) {
    files.close(fd);
    return std::nullopt;
  }
  Checksum sum;
  std::uint64_t size = 0;
  std::vector<std::uint8_t> chunk(16384);
  for (;;) {
    const std::ptrdiff_t n = files.read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      files.close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    sum.add(std::span(chunk).first(static_cast<std::size_t>(n)));
    size += static_cast<std::uint64_t>(n);
  }
  files.close(fd);
  return std::make_pair(size, sum.value());
}

bool same_bytes(FileSystem& files, const std::filesystem::path& path,
                std::span<const std::uint8_t> bytes) {
  Checksum sum;
  sum.add(bytes);
  const auto m = measure(files, path);
  return m && m->first == bytes.size() && m->second == sum.value();
}

// The directory part of a relative name ("" for the data directory).
std::string parent_of(const std::string& relative) {
  const std::size_t slash = relative.rfind('/');
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// A fresh temporary file beside `target` holding `bytes`, then the bytes of
// `old_file` beyond them (when it is there), flushed and closed.
FileResult write_temporary(FileSystem& files, const std::filesystem::path& target,
                           std::span<const std::uint8_t> bytes, std::filesystem::path& temporary,
                           std::uint64_t& size, std::uint64_t& checksum) {
  FileStatus old;
  const bool has_old = files.stat(target, old) == 0 && old.is_regular;
  // Health data: the new file is the owner's alone, whatever the old one was.
  const unsigned permissions = kPrivateFileMode;
  // A file far longer than the new bytes is damaged, not a tail to keep:
  // copying it would make a sparse file's holes real.
  if (has_old && old.size > bytes.size() + kTailAllowance) {
    FileResult oversized{FileOutcome::kOversized, FileStep::kCopy, 0};
    oversized.size = old.size;
    return oversized;
  }
  int fd = -1;
  int error = EEXIST;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    temporary =
        target.parent_path() /
        temporary_name(target.filename().string(), static_cast<long>(::getpid()), next_sequence++);
    fd = files.open(temporary, OpenMode::kCreateNew, permissions);
    if (fd < 0) {
      error = files.error();
      if (error != EEXIST) break;
    }
  }
  if (fd < 0) return FileResult::failed(FileStep::kCreateTemporary, error);
  Checksum sum;
  FileResult r = write_all(files, fd, bytes, sum);
  size = bytes.size();
  // The old file's bytes beyond the new ones, up to the size it has now.
  if (r.ok() && has_old && old.size > bytes.size()) {
    const int in = files.open(target, OpenMode::kReadOnly, kPrivateFileMode);
    if (in < 0) r = FileResult::failed(FileStep::kCopy, files.error());
    std::vector<std::uint8_t> chunk(16384);
    std::uint64_t position = 0;
    while (r.ok() && in >= 0 && position < old.size) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), old.size - position));
      const std::ptrdiff_t n = files.read(in, chunk.data(), want);
      if (n < 0) r = FileResult::failed(FileStep::kCopy, files.error());
      if (n <= 0) break;
      const std::size_t got = static_cast<std::size_t>(n);
      std::size_t from = 0;
      if (position < bytes.size()) {
        from = static_cast<std::size_t>(std::min<std::uint64_t>(got, bytes.size() - position));
      }
      position += got;
      if (from < got) {
        r = write_all(files, fd, std::span(chunk).subspan(from, got - from), sum);
        size += got - from;
      }
    }
    if (in >= 0) files.close(in);
  }
  if (r.ok() && files.fsync(fd) != 0) r = FileResult::failed(FileStep::kFlush, files.error());
  if (files.close(fd) != 0 && r.ok()) {
    r = FileResult::failed(FileStep::kCloseTemporary, files.error());
  }
  if (!r.ok()) files.unlink(temporary);
  checksum = sum.value();
  return r;
}

// ---- the journal ----

std::string journal_text(const std::vector<Transaction::Step>& steps) {
  std::string body(kJournalHeader);
  body += '\n';
  for (const Transaction::Step& s : steps) {
    if (s.kind == Transaction::Step::kMove) {
      body += "move " + s.from + " " + s.to + "\n";
    } else {
      body += "replace " + s.from + " " + s.to + " " + (s.backup.empty() ? "-" : s.backup) + " " +
              std::to_string(s.size) + " " + hex(s.checksum) + "\n";
    }
  }
  Checksum sum;
  sum.add(body);
  return body + "end " + std::to_string(steps.size()) + " " + hex(sum.value()) + "\n";
}

// A name the journal may hold: relative, inside the data directory.
bool safe_name(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  std::stringstream parts(name);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

struct ParsedJournal {
  bool whole = false;  // the end line is there and its checksum agrees
  std::vector<Transaction::Step> steps;
};

ParsedJournal parse_journal(const std::string& text) {
  ParsedJournal out;
  std::stringstream lines(text);
  std::string line;
  std::string body;
  bool first = true;
  while (std::getline(lines, line)) {
    std::stringstream words(line);
    std::string word;
    words >> word;
    if (first) {
      if (line != kJournalHeader) return out;
      first = false;
      body += line + "\n";
      continue;
    }
    if (word == "end") {
      std::size_t count = 0;
      std::string sum_text;
      words >> count >> sum_text;
      Checksum sum;
      sum.add(body);
      out.whole = count == out.steps.size() && sum_text == hex(sum.value());
      return out;
    }
    Transaction::Step step;
    if (word == "move") {
      step.kind = Transaction::Step::kMove;
      words >> step.from >> step.to;
    } else if (word == "replace") {
      std::string sum_text;
      words >> step.from >> step.to >> step.backup >> step.size >> sum_text;
      if (step.backup == "-") step.backup.clear();
      step.checksum = std::strtoull(sum_text.c_str(), nullptr, 16);
    } else {
      return out;
    }
    if (!words || !safe_name(step.from) || !safe_name(step.to) ||
        (!step.backup.empty() && !safe_name(step.backup))) {
      return out;
    }
    out.steps.push_back(step);
    body += line + "\n";
  }
  return out;
}

std::optional<std::string> read_journal(FileSystem& files, const std::filesystem::path& path) {
  const int fd = files.open(path, OpenMode::kReadOnly, kPrivateFileMode);
  if (fd < 0) return std::nullopt;
  std::string text;
  char chunk[4096];
  for (;;) {
    const std::ptrdiff_t n = files.read(fd, chunk, sizeof chunk);
    if (n < 0) {
      files.close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    if (text.size() > kJournalLimit) break;
  }
  files.close(fd);
  return text;
}

FileResult write_journal(FileSystem& files, const std::filesystem::path& dir,
                         const std::string& text) {
  const std::filesystem::path path = dir / kJournalFileName;
  const int fd = files.open(path, OpenMode::kCreateNew, kPrivateFileMode);
  if (fd < 0) return FileResult::failed(FileStep::kCreateTemporary, files.error());
  Checksum unused;
  FileResult r =
      write_all(files, fd,
                std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), unused);
  if (r.ok() && files.fsync(fd) != 0) r = FileResult::failed(FileStep::kFlush, files.error());
  if (files.close(fd) != 0 && r.ok()) {
    r = FileResult::failed(FileStep::kCloseTemporary, files.error());
  }
  if (r.ok() && files.sync_directory(dir) != 0) {
    r = FileResult::failed(FileStep::kSyncDirectory, files.error());
  }
  if (!r.ok()) files.unlink(path);
  return r;
}

// ---- the steps, forward and back ----
//
// Both look at what is there, so that they work the same for a commit that
// failed half way and for a journal found after a kill.

class Steps {
 public:
  Steps(FileSystem& files, const std::filesystem::path& dir) : files_(files), dir_(dir) {}

  bool there(const std::string& name) { return exists(files_, dir_ / name); }

  const std::string& failed_file() const { return failed_; }

  FileResult rename(const std::string& from, const std::string& to) {
    failed_ = to;
    if (files_.rename(dir_ / from, dir_ / to) != 0) {
      return FileResult::failed(FileStep::kRename, files_.error());
    }
    touched_.insert(parent_of(from));
    touched_.insert(parent_of(to));
    return FileResult::done();
  }
  FileResult remove(const std::string& name) {
    if (files_.unlink(dir_ / name) != 0 && files_.error() != ENOENT) {
      return FileResult::failed(FileStep::kRename, files_.error());
    }
    touched_.insert(parent_of(name));
    return FileResult::done();
  }

  // Whether the new contents of a step are whole where they are now.
  bool whole(const Transaction::Step& s) {
    // A moved name may already be taken again by a new file.
    if (s.kind == Transaction::Step::kMove) return there(s.from) || there(s.to);
    const std::string& at = there(s.from) ? s.from : s.to;
    const auto m = measure(files_, dir_ / at);
    return m && m->first == s.size && m->second == s.checksum;
  }

  FileResult forward(const Transaction::Step& s) {
    const FileResult r = forward_step(s);
    if (!r.ok()) failed_ = s.to;  // a backup's failure is its file's
    return r;
  }

  FileResult forward_step(const Transaction::Step& s) {
    if (s.kind == Transaction::Step::kMove) {
      // Its place in previous/ was free when it was staged: a file there is
      // the one moved (and its old name may hold a new file by now).
      if (there(s.to)) return FileResult::done();
      return rename(s.from, s.to);
    }
    if (!there(s.from))
      return there(s.to) ? FileResult::done() : FileResult::failed(FileStep::kRename, ENOENT);
    if (!s.backup.empty() && there(s.to) && !there(s.backup)) {
      const FileResult r = rename(s.to, s.backup);
      if (!r.ok()) return r;
    }
    return rename(s.from, s.to);
  }

  FileResult back(const Transaction::Step& s) {
    if (s.kind == Transaction::Step::kMove) {
      if (there(s.to) && !there(s.from)) return rename(s.to, s.from);
      return FileResult::done();
    }
    if (there(s.from)) {  // the new file never took its name
      if (!s.backup.empty() && there(s.backup) && !there(s.to)) {
        const FileResult r = rename(s.backup, s.to);
        if (!r.ok()) return r;
      }
      return remove(s.from);
    }
    if (!s.backup.empty() && there(s.backup)) return rename(s.backup, s.to);
    if (s.backup.empty()) return remove(s.to);
    return FileResult::done();
  }

  // After the steps went forward: the backups are no longer needed.
  // A backup that cannot be removed is a stale temporary for the clean-up
  // of the next start; the others go all the same.
  FileResult drop_backups(const std::vector<Transaction::Step>& steps) {
    FileResult first = FileResult::done();
    for (const Transaction::Step& s : steps) {
      if (s.kind == Transaction::Step::kReplace && !s.backup.empty() && there(s.backup)) {
        const FileResult r = remove(s.backup);
        if (first.ok()) first = r;
      }
    }
    return first;
  }

  FileResult sync_touched() {
    for (const std::string& d : touched_) {
      if (files_.sync_directory(d.empty() ? dir_ : dir_ / d) != 0) {
        return FileResult::failed(FileStep::kSyncDirectory, files_.error());
      }
    }
    touched_.clear();
    return FileResult::done();
  }

  FileResult remove_journal() {
    if (files_.unlink(dir_ / kJournalFileName) != 0 && files_.error() != ENOENT) {
      return FileResult::failed(FileStep::kClose, files_.error());
    }
    if (files_.sync_directory(dir_) != 0) {
      return FileResult::failed(FileStep::kSyncDirectory, files_.error());
    }
    return FileResult::done();
  }

  // All steps forward.  Once this is done the change is made.
  FileResult forward_all(const std::vector<Transaction::Step>& steps) {
    for (const Transaction::Step& s : steps) {
      const FileResult r = forward(s);
      if (!r.ok()) return r;
    }
    return FileResult::done();
  }

  // After the steps: the directories flushed, the backups dropped and the
  // journal removed.  A failure here leaves the change made; a journal
  // left is finished at the next start, which then has nothing to move.
  // Each part is tried even after one failed (a directory that will not
  // flush still lets its backups go); the first failure is returned.
  FileResult tidy(const std::vector<Transaction::Step>& steps) {
    FileResult first = sync_touched();
    for (const FileResult r : {drop_backups(steps), sync_touched(), remove_journal()}) {
      if (first.ok()) first = r;
    }
    return first;
  }

  // All steps back, the last first.
  FileResult undo(const std::vector<Transaction::Step>& steps) {
    FileResult first = FileResult::done();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      const FileResult r = back(*it);
      if (!r.ok() && first.ok()) first = r;
    }
    const FileResult r = sync_touched();
    return first.ok() ? r : first;
  }

 private:
  FileSystem& files_;
  const std::filesystem::path& dir_;
  std::set<std::string> touched_;
  std::string failed_;
};

// Moves before replacements: a data file that takes the name of a file
// moved away needs that name free.
std::vector<Transaction::Step> in_order(std::vector<Transaction::Step> steps) {
  std::stable_partition(steps.begin(), steps.end(), [](const Transaction::Step& s) {
    return s.kind == Transaction::Step::kMove;
  });
  return steps;
}

std::string describe(const FileResult& r, const std::filesystem::path& dir) {
  std::string text = r.error != 0 ? std::strerror(r.error) : std::string("failed");
  return text + " in " + dir.string();
}

}  // namespace

std::string history_conflict_days_file(std::string_view year_month, int n) {
  return history_days_file(year_month) + ".conflict-" + std::to_string(n);
}

std::string history_conflict_master_file(std::string_view year_month, int n) {
  return history_master_file(year_month) + ".conflict-" + std::to_string(n);
}

std::optional<std::string> history_conflict_month_of(std::string_view file) {
  constexpr std::string_view kMark = ".conflict-";
  if (file.size() <= 11 + kMark.size() || file.substr(11, kMark.size()) != kMark) {
    return std::nullopt;
  }
  const std::string_view n = file.substr(11 + kMark.size());
  if (!std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return history_month_of(file.substr(0, 11));
}

std::string previous_folder_name(const std::tm& t) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

// ---- Transaction ----

Transaction::Transaction(FileSystem& files, std::filesystem::path data_dir)
    : files_(files), dir_(std::move(data_dir)) {}

Transaction::~Transaction() {
  if (!committed_) abandon();
}

bool Transaction::staged_as(const std::string& relative) const {
  return std::any_of(steps_.begin(), steps_.end(), [&](const Step& s) { return s.to == relative; });
}

FileResult Transaction::stage_data_file(std::string_view name, std::span<const std::uint8_t> bytes,
                                        bool create) {
  const std::string target(name);
  failed_file_ = target;
  const bool ours = is_data_file_name(target) || target == kImportLedgerFileName;
  if (!ours || staged_as(target)) {
    return FileResult::failed(FileStep::kCreateTemporary, EINVAL);
  }
  if (!create) {
    // The file must be there and writable, as for a single save: a file
    // made read-only is not replaced behind the user's back.
    const int fd = files_.open(at(target), OpenMode::kWriteExisting, 0600);
    if (fd < 0) {
      const int error = files_.error();
      if (error == ENOENT) return {FileOutcome::kMissing, FileStep::kOpen, error};
      if (error == ELOOP || error == ENXIO || error == EISDIR || error == ENODEV) {
        return {FileOutcome::kNotRegular, FileStep::kOpen, error};
      }
      return FileResult::failed(FileStep::kOpen, error);
    }
    FileStatus status;
    const bool checked = files_.fstat(fd, status) == 0;
    const int error = files_.error();
    files_.close(fd);
    if (!checked) return FileResult::failed(FileStep::kCheck, error);
    if (!status.is_regular) return {FileOutcome::kNotRegular, FileStep::kCheck, 0};
  }
  std::filesystem::path temporary;
  Step step;
  const FileResult r =
      write_temporary(files_, at(target), bytes, temporary, step.size, step.checksum);
  if (!r.ok()) return r;
  step.from = temporary.filename().string();
  step.to = target;
  steps_.push_back(step);
  return r;
}

FileResult Transaction::stage_history_month(std::string_view year_month,
                                            const store::MonthlyImage& days,
                                            const store::MasterImage& master, HistoryKept* kept) {
  const std::string dir = kHistoryDirName;
  if (!is_directory(files_, at(dir)) && files_.make_directory(at(dir), 0700) != 0) {
    return FileResult::failed(FileStep::kOpen, files_.error());
  }
  failed_file_ = dir + "/" + history_days_file(year_month);
  std::string days_name = dir + "/" + history_days_file(year_month);
  std::string master_name = dir + "/" + history_master_file(year_month);
  HistoryKept how = HistoryKept::kNew;
  if (exists(files_, at(days_name)) || staged_as(days_name)) {
    if (same_bytes(files_, at(days_name), days.bytes)) {
      how = HistoryKept::kSame;
    } else {
      how = HistoryKept::kConflict;
      for (int n = 1;; ++n) {
        days_name = dir + "/" + history_conflict_days_file(year_month, n);
        master_name = dir + "/" + history_conflict_master_file(year_month, n);
        if (!exists(files_, at(days_name)) && !staged_as(days_name)) break;
        if (same_bytes(files_, at(days_name), days.bytes)) {
          how = HistoryKept::kSame;
          break;
        }
      }
    }
  }
  if (kept != nullptr) *kept = how;
  // The names that go with the days, first, so that no days file is ever
  // without them; kept days whose names are missing get them now.
  const bool master_missing = !exists(files_, at(master_name)) && !staged_as(master_name);
  for (int part = 0; part < 2; ++part) {
    const std::string& name = part == 0 ? master_name : days_name;
    if (part == 0 ? !master_missing : how == HistoryKept::kSame) continue;
    const std::span<const std::uint8_t> bytes = part == 0
                                                    ? std::span<const std::uint8_t>(master.bytes)
                                                    : std::span<const std::uint8_t>(days.bytes);
    std::filesystem::path temporary;
    Step step;
    const FileResult r =
        write_temporary(files_, at(name), bytes, temporary, step.size, step.checksum);
    if (!r.ok()) return r;
    step.from = dir + "/" + temporary.filename().string();
    step.to = name;
    steps_.push_back(step);
  }
  return FileResult::done();
}

FileResult Transaction::stage_move_to_previous(std::string_view name, std::string_view folder) {
  const std::string from(name);
  failed_file_ = from;
  if (!safe_name(from) || from.find('/') != std::string::npos || !exists(files_, at(from))) {
    return FileResult::failed(FileStep::kOpen, ENOENT);
  }
  const std::string previous = kPreviousDirName;
  const std::string dated = previous + "/" + std::string(folder);
  for (const std::string& d : {previous, dated}) {
    if (!is_directory(files_, at(d)) && files_.make_directory(at(d), 0700) != 0) {
      return FileResult::failed(FileStep::kOpen, files_.error());
    }
  }
  Step step;
  step.kind = Step::kMove;
  step.from = from;
  step.to = dated + "/" + from;
  if (exists(files_, at(step.to))) return FileResult::failed(FileStep::kRename, EEXIST);
  steps_.push_back(step);
  return FileResult::done();
}

FileResult Transaction::commit() {
  if (steps_.empty()) {
    committed_ = true;
    return FileResult::done();
  }
  std::vector<Step> steps = in_order(steps_);
  // A replaced file goes to a backup beside it until the change is made,
  // unless it is moved away (into previous/) anyway.
  std::set<std::string> moved;
  for (const Step& s : steps) {
    if (s.kind == Step::kMove) moved.insert(s.from);
  }
  for (Step& s : steps) {
    if (s.kind != Step::kReplace || moved.count(s.to) != 0 || !exists(files_, at(s.to))) continue;
    const std::string parent = parent_of(s.to);
    const std::string file = s.to.substr(parent.empty() ? 0 : parent.size() + 1);
    const std::string backup = temporary_name(file, static_cast<long>(::getpid()), next_sequence++);
    s.backup = parent.empty() ? backup : parent + "/" + backup;
  }
  // The staged files' names reach the disk before the journal names them.
  failed_file_ = kJournalFileName;
  std::set<std::string> dirs;
  for (const Step& s : steps) dirs.insert(parent_of(s.to));
  for (const std::string& d : dirs) {
    if (files_.sync_directory(d.empty() ? dir_ : at(d)) != 0) {
      const FileResult r = FileResult::failed(FileStep::kSyncDirectory, files_.error());
      abandon();
      return r;
    }
  }
  // A journal of an earlier change whose tidying failed is finished first.
  if (journal_left(files_, dir_) &&
      recover_transaction(files_, dir_).outcome == RecoveryOutcome::kFailed) {
    abandon();
    return FileResult::failed(FileStep::kCreateTemporary, EEXIST);
  }
  failed_file_ = kJournalFileName;
  FileResult r = write_journal(files_, dir_, journal_text(steps));
  if (!r.ok()) {
    abandon();
    return r;
  }
  Steps apply(files_, dir_);
  r = apply.forward_all(steps);
  failed_file_ = apply.failed_file();
  if (r.ok()) {
    committed_ = true;
    steps_.clear();
    // The change is made; what is left to tidy (a backup, the journal) the
    // next start finishes, and a power cut before the flush is that case.
    (void)apply.tidy(steps);
    return FileResult::done();
  }
  // Not made: back to the old state, and the journal goes only when the
  // old state is whole again.
  unresolved_ = !(apply.undo(steps).ok() && apply.remove_journal().ok());
  steps_.clear();
  return r;
}

void Transaction::abandon() {
  for (const Step& s : steps_) {
    if (s.kind == Step::kReplace) files_.unlink(at(s.from));
  }
  steps_.clear();
}

// ---- recovery ----

bool journal_left(FileSystem& files, const std::filesystem::path& data_dir) {
  return exists(files, data_dir / kJournalFileName);
}

Recovery recover_transaction(FileSystem& files, const std::filesystem::path& data_dir) {
  Recovery out;
  const std::filesystem::path path = data_dir / kJournalFileName;
  if (!exists(files, path)) return out;
  const std::optional<std::string> text = read_journal(files, path);
  if (!text) {
    out.outcome = RecoveryOutcome::kFailed;
    out.sentence = "A change to the data files was cut short, and its journal " + path.string() +
                   " cannot be read (" + std::strerror(files.error()) +
                   "); make it readable and start again.";
    return out;
  }
  const ParsedJournal journal = parse_journal(*text);
  Steps steps(files, data_dir);
  if (!journal.whole) {
    // Torn while it was written: no step was taken.  Its temporaries go.
    for (const Transaction::Step& s : journal.steps) {
      const std::string file = std::filesystem::path(s.from).filename().string();
      if (s.kind == Transaction::Step::kReplace && file.size() > 5 && file.front() == '.' &&
          file.ends_with(".tmp")) {
        (void)steps.remove(s.from);
      }
    }
  }
  bool all_whole = journal.whole;
  for (const Transaction::Step& s : journal.steps) {
    if (!all_whole) break;
    all_whole = steps.whole(s);
  }
  FileResult r = FileResult::done();
  if (all_whole) {
    r = steps.forward_all(journal.steps);
    if (r.ok()) {
      r = steps.tidy(journal.steps);
      out.outcome = r.ok() ? RecoveryOutcome::kFinished : RecoveryOutcome::kFailed;
      out.sentence =
          r.ok()
              ? "The last change to the data files was cut short (a crash, a kill or a power "
                "cut); it has now been finished, so every file holds it."
              : "A change to the data files was cut short last time; it has now been "
                "finished, but its journal could not be removed (" +
                    describe(r, data_dir) + "); make the data directory writable and start again.";
      return out;
    }
  }
  if (journal.whole) r = steps.undo(journal.steps);
  if (r.ok()) r = steps.remove_journal();
  if (r.ok()) {
    out.outcome = RecoveryOutcome::kUndone;
    out.sentence =
        "The last change to the data files was cut short (a crash, a kill or a power cut) "
        "before it was made; it has been undone, so every file is as it was before it.";
    return out;
  }
  out.outcome = RecoveryOutcome::kFailed;
  out.sentence =
      "The last change to the data files was cut short and can be neither finished "
      "nor undone (" +
      describe(r, data_dir) + "); make the directory writable and try again.";
  return out;
}

}  // namespace norbix::records
