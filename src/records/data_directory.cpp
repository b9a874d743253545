/*
 * Loads and saves the fixed set of data files through the FileSystem seam, reporting failures as
 * FileResult values. A load opens the file, checks the descriptor with fstat and fills a buffer;
 * judge_read then tells from the sizes whether the image may be trusted to be complete. A save
 * runs open, write_temporary and finish in that order: the old file stays untouched until a
 * flushed temporary file is renamed over it. FileLoad and FileSave keep the state that lets a step
 * be repeated, while DataDirectory runs the same steps once. Temporary names are built and
 * recognised by a pair of functions that must agree, since the cleanup deletes by name.
 */
#include "records/data_directory.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "records/import_ledger.h"
#include "store/data_file_names.h"

namespace norbix::records {

namespace {

constexpr std::array<std::string_view, 7> kDataFileNames = {
    store::kMasterFileName,           store::kMonthlyFileNames[0], store::kMonthlyFileNames[1],
    store::kMonthlyFileNames[2],      store::kMonthlyFileNames[3], store::kAerobicListFileName,
    store::kBodybuildingListFileName,
};

// How often a save tries another temporary name when one is taken.
constexpr int kTemporaryNameTries = 64;

// Numbers the temporary files of this process, so that two saves never pick
// the same name even when one's file was left behind.
std::atomic<unsigned> next_sequence{0};

// A fresh temporary file beside `path`, under a name no file has yet:
// sets `fd` and `temporary`.
FileResult create_temporary_beside(FileSystem& files, const std::filesystem::path& path,
                                   unsigned permissions, int& fd,
                                   std::filesystem::path& temporary) {
  // Each attempt takes a new sequence number, so a name already taken is not tried again. Only
  // EEXIST is worth another try; any other error would meet the next name too. When all 64 names
  // are taken, the caller gets EEXIST.
  const std::string name = path.filename().string();
  int error = EEXIST;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    const std::filesystem::path candidate =
        path.parent_path() / temporary_name(name, static_cast<long>(::getpid()), next_sequence++);
    fd = files.open(candidate, OpenMode::kCreateNew, permissions);
    if (fd >= 0) {
      temporary = candidate;
      return FileResult::done();
    }
    error = files.error();
    if (error != EEXIST) break;
  }
  return FileResult::failed(FileStep::kCreateTemporary, error);
}

// A write may take fewer bytes than asked, so the loop goes on from where the last one stopped:
// 5000 bytes taken as 4096 and then 904 need two rounds. An empty span succeeds without a write.
FileResult write_all(FileSystem& files, int fd, std::span<const std::uint8_t> bytes,
                     FileStep step) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::ptrdiff_t n = files.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) return FileResult::failed(step, files.error());
    // A write that takes nothing makes no progress: the disk is full.
    if (n == 0) return FileResult::failed(step, ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  return FileResult::done();
}

// Empty text is refused, so a name with nothing between two dots, such as ".fty.dat..0.tmp", is
// not taken for a temporary file.
bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a failed open means: nothing there, something that is no regular
// file (a link refused by O_NOFOLLOW, a FIFO without a reader, a
// directory), or a failure.
FileResult open_failure(int error) {
  switch (error) {
    case ENOENT:
      return {FileOutcome::kMissing, FileStep::kOpen, error};
    case ELOOP:
    case ENXIO:
    case EISDIR:
    case ENODEV:
      return {FileOutcome::kNotRegular, FileStep::kOpen, error};
    default:
      return FileResult::failed(FileStep::kOpen, error);
  }
}

// Opens `path` and checks that it is a regular file: the descriptor in
// `fd` and what fstat says in `status`.  Nothing stays open on a failure.
FileResult open_regular(FileSystem& files, const std::filesystem::path& path, OpenMode mode,
                        int& fd, FileStatus& status) {
  // The check is made on the open descriptor, not on the path, so it describes the very file that
  // will be used even if the name is given to another one meanwhile.
  const int opened = files.open(path, mode, kPrivateFileMode);
  if (opened < 0) return open_failure(files.error());
  if (files.fstat(opened, status) != 0) {
    // The error is fetched before the close, which may set another one.
    const int error = files.error();
    files.close(opened);
    return FileResult::failed(FileStep::kCheck, error);
  }
  if (!status.is_regular) {
    files.close(opened);
    return {FileOutcome::kNotRegular, FileStep::kCheck, 0};
  }
  // Handed over only after both checks, so a caller's descriptor keeps its old value on every
  // failure.
  fd = opened;
  return FileResult::done();
}

}  // namespace

bool is_data_file_name(std::string_view name) {
  return std::find(kDataFileNames.begin(), kDataFileNames.end(), name) != kDataFileNames.end();
}

const char* step_name(FileStep step) {
  // There is no default case, so a compiler that checks enum switches can point out a newly added
  // step; "?" is left for a value outside the enum.
  switch (step) {
    case FileStep::kNone:
      return "none";
    case FileStep::kOpen:
      return "open";
    case FileStep::kCheck:
      return "fstat";
    case FileStep::kRead:
      return "read";
    case FileStep::kRewind:
      return "rewind";
    case FileStep::kCreateTemporary:
      return "create temporary file";
    case FileStep::kWrite:
      return "write";
    case FileStep::kCopy:
      return "copy old bytes";
    case FileStep::kFlush:
      return "fsync";
    case FileStep::kCloseTemporary:
      return "close temporary file";
    case FileStep::kClose:
      return "close";
    case FileStep::kRename:
      return "rename";
    case FileStep::kSyncDirectory:
      return "flush directory";
  }
  return "?";
}

// The layout is read back by temporary_file_owner; a change here without one there would leave
// stale files that the cleanup no longer knows.
std::string temporary_name(std::string_view name, long pid, unsigned sequence) {
  std::string out = ".";
  out += name;
  out += '.';
  out += std::to_string(pid);
  out += '.';
  out += std::to_string(sequence);
  out += ".tmp";
  return out;
}

std::optional<std::string> temporary_file_owner(std::string_view name) {
  constexpr std::string_view kSuffix = ".tmp";
  // The length test comes first because the leading dot and the suffix must be separate: ".tmp"
  // has 4 characters, fewer than the 5 needed, and would make the length of the middle part wrap
  // below zero.
  if (name.size() < 1 + kSuffix.size() || name.front() != '.' ||
      name.substr(name.size() - kSuffix.size()) != kSuffix) {
    return std::nullopt;
  }
  // The fields are taken off from the right because the file names contain dots themselves.
  // ".fty.dat.123.0.tmp" gives "fty.dat.123.0", then "fty.dat.123" once the sequence is off, then
  // "fty.dat" once the pid is off.
  std::string_view middle = name.substr(1, name.size() - 1 - kSuffix.size());
  if (is_data_file_name(middle)) return std::string(middle);  // the old fixed name
  // <name>.<pid>.<sequence>
  const std::size_t last = middle.rfind('.');
  if (last == std::string_view::npos || !all_digits(middle.substr(last + 1))) return std::nullopt;
  middle = middle.substr(0, last);
  const std::size_t pid = middle.rfind('.');
  if (pid == std::string_view::npos || !all_digits(middle.substr(pid + 1))) return std::nullopt;
  middle = middle.substr(0, pid);
  // The import ledger is accepted only here, in the numbered form; the fixed form tested above
  // holds for the data files alone.
  if (!is_data_file_name(middle) && middle != kImportLedgerFileName) return std::nullopt;
  return std::string(middle);
}

// ---- FileLoad ----

FileResult FileLoad::open_as(const std::filesystem::path& path, OpenMode mode) {
  // An object may be opened again: the earlier file is closed first, and the slot goes back to
  // kNone so that a failed open leaves no file and a later close() gives EBADF.
  close_quietly();
  slot_ = Slot::kNone;
  file_size_ = 0;
  int fd = -1;
  FileStatus status;
  const FileResult opened = open_regular(files_, path, mode, fd, status);
  if (!opened.ok()) return opened;
  fd_ = fd;
  slot_ = Slot::kOpen;
  file_size_ = status.size;
  return FileResult::done();
}

FileResult FileLoad::open(const std::filesystem::path& path) {
  return open_as(path, OpenMode::kReadOnly);
}

FileResult FileLoad::create(const std::filesystem::path& path) {
  return open_as(path, OpenMode::kCreateKeep);
}

FileResult FileLoad::read(std::span<std::uint8_t> buffer) {
  // Counting starts again at the front of the buffer, but the file position does not move. A
  // caller that repeats a failed read must call rewind() first, or the bytes would land at the
  // wrong offsets.
  bytes_read_ = 0;
  if (has_file()) std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  const int fd = has_file() ? fd_ : -1;
  while (bytes_read_ < buffer.size()) {
    const std::ptrdiff_t n =
        files_.read(fd, buffer.data() + bytes_read_, buffer.size() - bytes_read_);
    if (n < 0) return FileResult::failed(FileStep::kRead, files_.error());
    // The end of the file is no failure, even with the buffer only partly filled; the rest stays
    // zero and judge_read tells a short file from a whole one.
    if (n == 0) break;
    bytes_read_ += static_cast<std::size_t>(n);
  }
  return FileResult::done();
}

FileResult FileLoad::rewind() {
  if (files_.rewind(has_file() ? fd_ : -1) == 0) return FileResult::done();
  return FileResult::failed(FileStep::kRewind, files_.error());
}

FileResult FileLoad::close() {
  if (slot_ == Slot::kReleased) return FileResult::done();
  if (slot_ == Slot::kNone) return FileResult::failed(FileStep::kClose, EBADF);
  // Released before the close is tried, so a repeat after a failed close reports done instead of
  // closing a descriptor number that may by then belong to another file.
  slot_ = Slot::kReleased;
  if (files_.close(fd_) == 0) return FileResult::done();
  return FileResult::failed(FileStep::kClose, files_.error());
}

void FileLoad::close_quietly() {
  if (slot_ != Slot::kOpen) return;
  slot_ = Slot::kReleased;
  files_.close(fd_);
}

// ---- FileSave ----

FileResult FileSave::open(const std::filesystem::path& path) {
  // The descriptor opened here is never written through. It shows that the old file exists, is
  // regular and can be opened for writing, which a rename alone would not, and gives the size that
  // bounds the tail.
  close_quietly();
  slot_ = Slot::kNone;
  int fd = -1;
  FileStatus status;
  const FileResult opened = open_regular(files_, path, OpenMode::kWriteExisting, fd, status);
  if (!opened.ok()) return opened;
  path_ = path;
  fd_ = fd;
  slot_ = Slot::kOpen;
  old_size_ = status.size;
  return FileResult::done();
}

FileResult FileSave::create_temporary(int& fd) {
  const FileResult result =
      create_temporary_beside(files_, path_, kPrivateFileMode, fd, temporary_);
  temporary_exists_ = result.ok();
  return result;
}

FileResult FileSave::write_temporary(std::span<const std::uint8_t> bytes) {
  // A repeated call starts from nothing: the file of an earlier attempt goes first, so at most one
  // temporary file belongs to this object.
  discard_temporary();
  // Writing to no file fails, as writing to a closed descriptor does.
  if (!has_file()) return FileResult::failed(FileStep::kWrite, EBADF);
  // A file this much longer is damaged; copying its "tail" would turn the
  // holes of a sparse file into real bytes on every save.
  if (old_size_ > bytes.size() + kTailAllowance) {
    FileResult oversized{FileOutcome::kOversized, FileStep::kCopy, 0};
    oversized.size = old_size_;
    return oversized;
  }
  int temp = -1;
  FileResult result = create_temporary(temp);
  if (!result.ok()) return result;
  result = write_all(files_, temp, bytes, FileStep::kWrite);
  // Must follow the write of the new bytes: the tail is appended at the position where that write
  // ended.
  if (result.ok()) result = copy_tail(temp, bytes.size());
  // The flush comes before finish() can rename; otherwise a power cut could leave the data file's
  // name on contents that never reached the disk.
  if (result.ok() && files_.fsync(temp) != 0) {
    result = FileResult::failed(FileStep::kFlush, files_.error());
  }
  // The close runs on every path so the descriptor is not leaked, but its error is reported only
  // when nothing failed earlier.
  if (files_.close(temp) != 0 && result.ok()) {
    result = FileResult::failed(FileStep::kCloseTemporary, files_.error());
  }
  if (!result.ok()) discard_temporary();
  temporary_ready_ = result.ok();
  return result;
}

FileResult FileSave::copy_tail(int temp, std::size_t count) {
  // Opened a second time because the descriptor held by the save is for writing. Failures to open
  // or read here count as kCopy, failures to write the tail as kWrite.
  const int old = files_.open(path_, OpenMode::kReadOnly, kPrivateFileMode);
  if (old < 0) return FileResult::failed(FileStep::kCopy, files_.error());
  // Never past the size the file had when the save began: a file that grows
  // while it is read (or one that has no end) cannot fill the disk.
  const std::uint64_t limit = old_size_;
  std::vector<std::uint8_t> chunk(16384);
  std::uint64_t position = 0;
  FileResult result = FileResult::done();
  while (position < limit) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), limit - position));
    const std::ptrdiff_t n = files_.read(old, chunk.data(), want);
    if (n < 0) {
      result = FileResult::failed(FileStep::kCopy, files_.error());
      break;
    }
    // The old file became shorter since the save began; what is left of the tail is enough.
    if (n == 0) break;
    const std::size_t got = static_cast<std::size_t>(n);
    // The file is read from its start and the part the new bytes replace is skipped. With count
    // 20000 and an old size of 20100, the first full chunk of 16384 is skipped whole; the next
    // read brings 3716 bytes, of which 3616 are skipped and the last 100 written.
    std::size_t from = 0;
    if (position < count)
      from = static_cast<std::size_t>(std::min<std::uint64_t>(got, count - position));
    position += got;
    if (from < got) {
      result =
          write_all(files_, temp, std::span(chunk).subspan(from, got - from), FileStep::kWrite);
      if (!result.ok()) break;
    }
  }
  files_.close(old);
  return result;
}

FileResult FileSave::finish() {
  if (slot_ == Slot::kNone) return FileResult::failed(FileStep::kClose, EBADF);
  if (slot_ == Slot::kOpen) {
    // Marked before the close, so when the close fails a repeated finish() passes over it and goes
    // on to the rename.
    slot_ = Slot::kReleased;
    if (files_.close(fd_) != 0) return FileResult::failed(FileStep::kClose, files_.error());
  }
  if (temporary_ready_ && !renamed_) {
    if (files_.rename(temporary_, path_) != 0) {
      return FileResult::failed(FileStep::kRename, files_.error());
    }
    renamed_ = true;
    // The temporary name no longer exists, so discard_temporary() and the destructor have nothing
    // to remove.
    temporary_exists_ = false;
  }
  // Kept apart from the rename so that a failed directory flush can be repeated alone. By then the
  // new contents are already in place, and renamed() says so.
  if (renamed_ && !directory_synced_) {
    if (files_.sync_directory(path_.parent_path()) != 0) {
      return FileResult::failed(FileStep::kSyncDirectory, files_.error());
    }
    directory_synced_ = true;
  }
  return FileResult::done();
}

void FileSave::discard_temporary() {
  if (temporary_exists_) files_.unlink(temporary_);
  temporary_exists_ = false;
  // Cleared together with the file, so finish() cannot try to rename one that is gone.
  temporary_ready_ = false;
}

void FileSave::close_quietly() {
  if (slot_ != Slot::kOpen) return;
  slot_ = Slot::kReleased;
  files_.close(fd_);
}

// Unlike FileSave, this needs no existing file, keeps no tail and does not look at what is there.
// The rename replaces the name itself, so a symbolic link at the path is replaced and its target
// left alone.
FileResult save_whole_file(FileSystem& files, const std::filesystem::path& path,
                           std::span<const std::uint8_t> bytes, unsigned permissions) {
  int fd = -1;
  std::filesystem::path temporary;
  FileResult r = create_temporary_beside(files, path, permissions, fd, temporary);
  if (!r.ok()) return r;
  r = write_all(files, fd, bytes, FileStep::kWrite);
  if (r.ok() && files.fsync(fd) != 0) r = FileResult::failed(FileStep::kFlush, files.error());
  if (files.close(fd) != 0 && r.ok()) {
    r = FileResult::failed(FileStep::kCloseTemporary, files.error());
  }
  if (r.ok() && files.rename(temporary, path) != 0) {
    r = FileResult::failed(FileStep::kRename, files.error());
  }
  // Reached with a failure only while the temporary file is not yet renamed, so the unlink cannot
  // touch the new file in place.
  if (!r.ok()) {
    files.unlink(temporary);
    return r;
  }
  if (files.sync_directory(path.parent_path()) != 0) {
    return FileResult::failed(FileStep::kSyncDirectory, files.error());
  }
  return r;
}

// ---- damaged files ----

ReadVerdict judge_read(std::uint64_t file_size, std::size_t bytes_read, std::size_t image_size) {
  // Tested first, or an empty file would count as short. For an image of 1000 bytes, a read of 999
  // is short, a file of 5096 is whole and one of 5097 is oversized. Oversize goes by the size at
  // the open, shortness by the bytes that came.
  if (file_size == 0 && bytes_read == 0) return ReadVerdict::kEmpty;
  if (file_size > image_size + kTailAllowance) return ReadVerdict::kOversized;
  if (bytes_read < image_size) return ReadVerdict::kShort;
  return ReadVerdict::kWhole;
}

std::string damaged_name(std::string_view name, std::time_t when) {
  std::tm local{};
  // Stays as the stamp when the time cannot be converted, so the name keeps its form.
  char stamp[32] = "0000-00-00T00-00-00";
  if (localtime_r(&when, &local) != nullptr) {
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
  }
  std::string out(name);
  out += '.';
  out += stamp;
  out += ".damaged";
  return out;
}

FileResult set_aside_damaged(FileSystem& files, const std::filesystem::path& dir,
                             std::string_view name, std::time_t when, std::string* kept_as) {
  if (kept_as != nullptr) kept_as->clear();
  const std::filesystem::path path = dir / name;
  if (exists(files, path)) {
    // Never over an earlier kept file: each damaged copy stays.
    const std::string base = damaged_name(name, when);
    std::string aside = base;
    constexpr std::string_view kSuffix = ".damaged";
    // The rename would silently replace a file of that name, so a free one is sought first. The
    // number goes before the suffix: "f3.dat.2027-01-05T10-32-00.1.damaged".
    for (int n = 1; exists(files, dir / aside); ++n) {
      aside = base.substr(0, base.size() - kSuffix.size()) + "." + std::to_string(n) +
              std::string(kSuffix);
    }
    if (files.rename(path, dir / aside) != 0) {
      return FileResult::failed(FileStep::kRename, files.error());
    }
    // Set as soon as the rename is done, so the caller learns where the old bytes are even if a
    // later step fails. A repeated call then finds no file to move, clears the name and only makes
    // the empty file.
    if (kept_as != nullptr) *kept_as = aside;
  }
  FileLoad load(files);
  FileResult r = load.create(path);
  if (!r.ok()) return r;
  r = load.close();
  if (!r.ok()) return r;
  // One flush covers both changes to the directory, the renamed entry and the new one.
  if (files.sync_directory(dir) != 0) {
    return FileResult::failed(FileStep::kSyncDirectory, files.error());
  }
  return FileResult::done();
}

std::optional<unsigned> exposed_directory_mode(FileSystem& files,
                                               const std::filesystem::path& dir) {
  FileStatus status;
  // An empty path, as a bare file name has for its parent, stands for the current directory.
  const std::filesystem::path d = dir.empty() ? std::filesystem::path(".") : dir;
  if (files.stat(d, status) != 0 || !status.is_directory) return std::nullopt;
  // The mask takes the group and world bits: 0750 leaves 0050 and is returned whole as 0750, while
  // 0700 leaves nothing and counts as private.
  if ((status.permissions & 0077u) == 0) return std::nullopt;
  return status.permissions;
}

// ---- DataDirectory ----

FileResult DataDirectory::load(std::string_view name, std::span<std::uint8_t> buffer,
                               std::size_t* bytes_read, std::uint64_t* file_size) {
  // Cleared before the open, so a missing file leaves zeros too, which the read's own clearing
  // would not reach.
  std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  if (bytes_read != nullptr) *bytes_read = 0;
  if (file_size != nullptr) *file_size = 0;
  FileLoad load(files_);
  FileResult result = load.open(file(name));
  if (!result.ok()) return result;
  if (file_size != nullptr) *file_size = load.file_size();
  result = load.read(buffer);
  // Set before the result is looked at, so a failed read still reports how much came. Success does
  // not mean the file was whole: pass both counts to judge_read before saving the image back.
  if (bytes_read != nullptr) *bytes_read = load.bytes_read();
  if (!result.ok()) return result;
  return load.close();
}

FileResult DataDirectory::create_empty(std::string_view name) {
  FileLoad load(files_);
  const FileResult result = load.create(file(name));
  if (!result.ok()) return result;
  return load.close();
}

// The file must exist already, or the result is kMissing; create_empty() makes a new one first. On
// an early return the destructor of the FileSave closes the old file and removes the temporary
// one.
FileResult DataDirectory::save(std::string_view name, std::span<const std::uint8_t> bytes) {
  FileSave save(files_);
  FileResult result = save.open(file(name));
  if (!result.ok()) return result;
  result = save.write_temporary(bytes);
  if (!result.ok()) return result;
  return save.finish();
}

std::vector<std::string> DataDirectory::remove_stale_temporaries() {
  std::vector<std::string> names;
  std::vector<std::string> removed;
  // A directory that cannot be listed gives an empty result, the same as one with nothing to
  // remove.
  if (files_.list_directory(dir_, names) != 0) return removed;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!temporary_file_owner(name)) continue;
    // A file that cannot be removed is left out of the result and does not stop the others. The
    // pid in the name is not checked against running processes.
    if (files_.unlink(dir_ / name) == 0) removed.push_back(name);
  }
  return removed;
}

}  // namespace norbix::records
