// The one fault-injecting file system of the tests: the calls of another
// file system (the real POSIX calls on a real, temporary directory, or the
// files in memory of memory_file_system.h), with any call made to fail or
// come up short.
//
//   fs.fail(FsOp::kWrite, EIO);                    // the next write fails
//   fs.fail(FsOp::kRead, EIO, {.file = "f1.dat"}); // a read of f1.dat fails
//   fs.shorten(FsOp::kWrite, 100);                 // the next write takes 100 bytes
//
// A fault matches calls of its kind on a file of that name (for read,
// write, fsync, rewind and close: the file the descriptor was opened on;
// for rename: the target), lets `skip` of them pass, then acts on `times` of them (-1: all).
// A failing close still closes the real descriptor, as Linux does.  Every
// call is logged as "<op> <file name>" for checks such as "nothing was read".
// A save's temporary file has a unique name (".fty.dat.<pid>.<n>.tmp"); it
// is logged, and matched by a fault's file, as ".fty.dat.tmp", so that
// tests can name it.  fstat and list_directory are not logged.
//
// And a kill, as of the process at a chosen point:
//
//   fs.kill_after(12);               // the 12th call that changes something
//                                    // is the last: from then on every call
//                                    // fails (EIO) and changes nothing
//   fs.fail_changing_call(3, EIO);   // the 3rd such call from now fails
//
// The calls that change something are open for writing, write, fsync,
// rename, unlink, the directory flush and make_directory.  A descriptor
// closed after the kill is released below all the same (the system would
// release it), but the close fails.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "records/data_directory.h"
#include "records/file_system.h"

namespace norbix::testing {

inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The names of the saves' temporary files in `dir` (records'
// temporary_file_owner knows them), sorted.
inline std::vector<std::string> temporary_files(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (records::temporary_file_owner(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

enum class FsOp {
  kOpen,
  kRead,
  kWrite,
  kFsync,
  kRewind,
  kClose,
  kRename,
  kUnlink,
  kSyncDir,
  kStat,
  kFstat,
  kList,
  kMkdir
};

struct FaultWhere {
  std::string file;  // the file name (last part of the path); "" = any
  int skip = 0;
  int times = 1;
};

class FaultyFileSystem : public FileSystem {
 public:
  // On the real POSIX calls.
  FaultyFileSystem() : real_(own_) {}
  // On the calls of `base`, which must outlive this.
  explicit FaultyFileSystem(FileSystem& base) : real_(base) {}
  FaultyFileSystem(const FaultyFileSystem&) = delete;
  FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

  void fail(FsOp op, int error, FaultWhere where = {}) {
    faults_.push_back(Fault{op, error, -1, std::move(where)});
  }
  // read / write only: hand at most `count` bytes to the real call.
  void shorten(FsOp op, std::ptrdiff_t count, FaultWhere where = {}) {
    faults_.push_back(Fault{op, 0, count, std::move(where)});
  }

  // Every fault still waiting is dropped (the disk has room again).
  void heal() { faults_.clear(); }

  void kill_after(long calls) { calls_left_ = calls; }
  // The `n`th call from now that changes something (1 = the next) fails
  // with `error` and changes nothing.
  void fail_changing_call(long n, int error) {
    fail_at_ = changing_calls_ + n;
    fail_error_ = error;
  }
  bool killed() const { return calls_left_ == 0; }
  // The calls that changed something (or tried to) so far.
  long changing_calls() const { return changing_calls_; }

  const std::vector<std::string>& log() const { return log_; }
  bool logged(const std::string& entry) const {
    for (const std::string& e : log_) {
      if (e == entry) return true;
    }
    return false;
  }
  std::size_t open_descriptors() const { return paths_.size(); }

  int open(const std::filesystem::path& path, OpenMode mode, unsigned permissions) override {
    if (dead(mode != OpenMode::kReadOnly)) return fail_with(dead_error());
    note(FsOp::kOpen, path);
    if (const Fault* f = take(FsOp::kOpen, path)) return fail_with(f->error);
    const int fd = real_.open(path, mode, permissions);
    if (fd < 0) return fail_with(real_.error());
    paths_[fd] = path;
    return fd;
  }
  std::ptrdiff_t read(int fd, void* buffer, std::size_t count) override {
    if (dead(false)) return fail_with(EIO);
    const std::filesystem::path path = path_of(fd);
    note(FsOp::kRead, path);
    if (const Fault* f = take(FsOp::kRead, path)) {
      if (f->short_count < 0) return fail_with(f->error);
      count = std::min(count, static_cast<std::size_t>(f->short_count));
    }
    const std::ptrdiff_t n = real_.read(fd, buffer, count);
    return n < 0 ? fail_with(real_.error()) : n;
  }
  std::ptrdiff_t write(int fd, const void* buffer, std::size_t count) override {
    if (dead(true)) return fail_with(dead_error());
    const std::filesystem::path path = path_of(fd);
    note(FsOp::kWrite, path);
    if (const Fault* f = take(FsOp::kWrite, path)) {
      if (f->short_count < 0) return fail_with(f->error);
      count = std::min(count, static_cast<std::size_t>(f->short_count));
    }
    const std::ptrdiff_t n = real_.write(fd, buffer, count);
    return n < 0 ? fail_with(real_.error()) : n;
  }
  int fsync(int fd) override {
    if (dead(true)) return fail_with(dead_error());
    return simple(FsOp::kFsync, path_of(fd), [&] { return real_.fsync(fd); });
  }
  int rewind(int fd) override {
    return simple(FsOp::kRewind, path_of(fd), [&] { return real_.rewind(fd); });
  }
  int close(int fd) override {
    if (dead(false)) {
      paths_.erase(fd);
      real_.close(fd);
      return fail_with(EIO);
    }
    const std::filesystem::path path = path_of(fd);
    note(FsOp::kClose, path);
    const Fault* f = take(FsOp::kClose, path);
    paths_.erase(fd);
    const int r = real_.close(fd);
    if (f != nullptr) return fail_with(f->error);
    return r < 0 ? fail_with(real_.error()) : r;
  }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (dead(true)) return fail_with(dead_error());
    note(FsOp::kRename, to);
    if (const Fault* f = take(FsOp::kRename, to)) return fail_with(f->error);
    const int r = real_.rename(from, to);
    return r < 0 ? fail_with(real_.error()) : r;
  }
  int unlink(const std::filesystem::path& path) override {
    if (dead(true)) return fail_with(dead_error());
    return simple(FsOp::kUnlink, path, [&] { return real_.unlink(path); });
  }
  int sync_directory(const std::filesystem::path& dir) override {
    if (dead(true)) return fail_with(dead_error());
    return simple(FsOp::kSyncDir, dir, [&] { return real_.sync_directory(dir); });
  }
  int stat(const std::filesystem::path& path, FileStatus& status) override {
    if (dead(false)) return fail_with(EIO);
    // Not logged: existence checks are not file access.
    if (const Fault* f = take(FsOp::kStat, path)) return fail_with(f->error);
    const int r = real_.stat(path, status);
    return r < 0 ? fail_with(real_.error()) : r;
  }
  int fstat(int fd, FileStatus& status) override {
    if (dead(false)) return fail_with(EIO);
    if (const Fault* f = take(FsOp::kFstat, path_of(fd))) return fail_with(f->error);
    const int r = real_.fstat(fd, status);
    return r < 0 ? fail_with(real_.error()) : r;
  }
  int list_directory(const std::filesystem::path& dir, std::vector<std::string>& names) override {
    if (dead(false)) {
      names.clear();
      return fail_with(EIO);
    }
    if (const Fault* f = take(FsOp::kList, dir)) return fail_with(f->error);
    const int r = real_.list_directory(dir, names);
    return r < 0 ? fail_with(real_.error()) : r;
  }

  int make_directory(const std::filesystem::path& dir, unsigned permissions) override {
    if (dead(true)) return fail_with(dead_error());
    return simple(FsOp::kMkdir, dir, [&] { return real_.make_directory(dir, permissions); });
  }

  // The name a call on `path` is logged and matched under.
  static std::string logged_name(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (const std::optional<std::string> owner = records::temporary_file_owner(name)) {
      return "." + *owner + ".tmp";
    }
    // A history file's temporary: ".<name>.<pid>.<n>.tmp" as ".<name>.tmp".
    if (name.size() > 5 && name.front() == '.' && name.ends_with(".tmp")) {
      std::string inner = name.substr(1, name.size() - 5);
      for (int part = 0; part < 2; ++part) {
        const std::size_t dot = inner.rfind('.');
        if (dot == std::string::npos || dot + 1 == inner.size() ||
            inner.find_first_not_of("0123456789", dot + 1) != std::string::npos) {
          return name;
        }
        inner.resize(dot);
      }
      return "." + inner + ".tmp";
    }
    return name;
  }

 private:
  struct Fault {
    FsOp op;
    int error;
    std::ptrdiff_t short_count;  // < 0: fail
    FaultWhere where;
  };

  static const char* name(FsOp op) {
    switch (op) {
      case FsOp::kOpen:
        return "open";
      case FsOp::kRead:
        return "read";
      case FsOp::kWrite:
        return "write";
      case FsOp::kFsync:
        return "fsync";
      case FsOp::kRewind:
        return "rewind";
      case FsOp::kClose:
        return "close";
      case FsOp::kRename:
        return "rename";
      case FsOp::kUnlink:
        return "unlink";
      case FsOp::kSyncDir:
        return "syncdir";
      case FsOp::kStat:
        return "stat";
      case FsOp::kFstat:
        return "fstat";
      case FsOp::kList:
        return "list";
      case FsOp::kMkdir:
        return "mkdir";
    }
    return "?";
  }

  void note(FsOp op, const std::filesystem::path& path) {
    log_.push_back(std::string(name(op)) + " " + logged_name(path));
  }

  std::filesystem::path path_of(int fd) const {
    const auto it = paths_.find(fd);
    return it == paths_.end() ? std::filesystem::path() : it->second;
  }

  // The fault that acts on this call, if any (counting it).
  const Fault* take(FsOp op, const std::filesystem::path& path) {
    for (Fault& f : faults_) {
      if (f.op != op || f.where.times == 0) continue;
      if (!f.where.file.empty() && logged_name(path) != f.where.file) continue;
      if (f.where.skip > 0) {
        --f.where.skip;
        continue;
      }
      if (f.where.times > 0) --f.where.times;
      return &f;
    }
    return nullptr;
  }

  int fail_with(int error) { return FileSystem::fail(error); }

  // True when the process counts as killed, or this is the changing call
  // chosen to fail.  A call that changes something uses up one of the calls
  // left; the last one still happens.
  int dead_error() const { return calls_left_ == 0 ? EIO : fail_error_; }
  bool dead(bool changes) {
    if (calls_left_ == 0) return true;
    if (changes) {
      ++changing_calls_;
      if (calls_left_ > 0) --calls_left_;
      if (changing_calls_ == fail_at_) return true;
    }
    return false;
  }

  template <class Call>
  int simple(FsOp op, const std::filesystem::path& path, Call call) {
    note(op, path);
    if (const Fault* f = take(op, path)) return fail_with(f->error);
    const int r = call();
    return r < 0 ? fail_with(real_.error()) : r;
  }

  PosixFileSystem own_;
  FileSystem& real_;
  std::vector<Fault> faults_;
  std::vector<std::string> log_;
  std::map<int, std::filesystem::path> paths_;
  long calls_left_ = -1;
  long changing_calls_ = 0;
  long fail_at_ = -1;
  int fail_error_ = 0;
};

}  // namespace norbix::testing
