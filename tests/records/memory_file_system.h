// A file system in memory for the records tests: regular files only, one
// flat namespace of full paths, and two ways to make trouble:
//
//   fs.fail_next(MemoryFileSystem::kRename, EIO);  // the next rename fails
//   fs.endless = "/d/fty.dat";  // reads of that file never reach an end
//   fs.kill_after(12);  // the 12th call that changes something is the last:
//                       // from then on every call fails and changes nothing,
//                       // as if the process had been killed there
//
// Directories are names in `dirs`; a renamed directory takes its files along.
//
// An endless file still reports its stored size to fstat, as a file that
// grows while it is read would.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "records/file_system.h"

namespace norbix::testing {

class MemoryFileSystem : public FileSystem {
 public:
  enum Call {
    kOpen,
    kRead,
    kWrite,
    kFsync,
    kClose,
    kRename,
    kUnlink,
    kSyncDir,
    kFstat,
    kMkdir,
    kCalls
  };

  std::map<std::string, std::vector<std::uint8_t>> files;
  std::set<std::string> dirs;
  std::string endless;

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

  // One error waits per kind of call: a second fail_next before that call replaces the first, and
  // an error of 0 cancels it.
  void fail_next(Call call, int error) { failing_[call] = error; }
  std::size_t open_descriptors() const { return open_.size(); }

  int open(const std::filesystem::path& path, OpenMode mode, unsigned) override {
    if (dead(mode != OpenMode::kReadOnly)) return fail(dead_error());
    if (int e = take(kOpen)) return fail(e);
    const std::string p = path.string();
    const bool there = files.count(p) != 0;
    switch (mode) {
      case OpenMode::kReadOnly:
      case OpenMode::kWriteExisting:
        if (!there) return fail(ENOENT);
        break;
      case OpenMode::kCreateKeep:
        files[p];
        break;
      case OpenMode::kCreateTruncate:
        files[p].clear();
        break;
      case OpenMode::kCreateNew:
        if (there) return fail(EEXIST);
        files[p];
        break;
    }
    open_[next_fd_] = Open{p, 0};
    return next_fd_++;
  }
  std::ptrdiff_t read(int fd, void* buffer, std::size_t count) override {
    if (dead(false)) return fail(EIO);
    if (int e = take(kRead)) return fail(e);
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    if (o->path == endless) {
      std::memset(buffer, 0x5A, count);
      return static_cast<std::ptrdiff_t>(count);
    }
    const std::vector<std::uint8_t>& bytes = files[o->path];
    const std::size_t n = o->pos >= bytes.size() ? 0 : std::min(count, bytes.size() - o->pos);
    if (n > 0) std::memcpy(buffer, bytes.data() + o->pos, n);
    o->pos += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  std::ptrdiff_t write(int fd, const void* buffer, std::size_t count) override {
    if (dead(true)) return fail(dead_error());
    if (int e = take(kWrite)) return fail(e);
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    std::vector<std::uint8_t>& bytes = files[o->path];
    if (bytes.size() < o->pos + count) bytes.resize(o->pos + count);
    std::memcpy(bytes.data() + o->pos, buffer, count);
    o->pos += count;
    return static_cast<std::ptrdiff_t>(count);
  }
  int fsync(int fd) override {
    if (dead(true)) return fail(dead_error());
    if (int e = take(kFsync)) return fail(e);
    return find(fd) ? 0 : fail(EBADF);
  }
  int rewind(int fd) override {
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    o->pos = 0;
    return 0;
  }
  int close(int fd) override {
    if (dead(false)) return fail(EIO);
    if (open_.erase(fd) == 0) return fail(EBADF);
    if (int e = take(kClose)) return fail(e);
    return 0;
  }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (dead(true)) return fail(dead_error());
    if (int e = take(kRename)) return fail(e);
    if (dirs.count(from.string()) != 0) return rename_directory(from.string(), to.string());
    const auto it = files.find(from.string());
    if (it == files.end()) return fail(ENOENT);
    if (dirs.count(to.string()) != 0) return fail(EISDIR);
    std::vector<std::uint8_t> bytes = std::move(it->second);
    files.erase(it);
    files[to.string()] = std::move(bytes);
    return 0;
  }
  int unlink(const std::filesystem::path& path) override {
    if (dead(true)) return fail(dead_error());
    if (int e = take(kUnlink)) return fail(e);
    return files.erase(path.string()) != 0 ? 0 : fail(ENOENT);
  }
  int sync_directory(const std::filesystem::path&) override {
    if (dead(true)) return fail(dead_error());
    if (int e = take(kSyncDir)) return fail(e);
    return 0;
  }
  int stat(const std::filesystem::path& path, FileStatus& status) override {
    if (dead(false)) return fail(EIO);
    if (dirs.count(path.string()) != 0) {
      status = FileStatus{true, false, 0, 0700};
      return 0;
    }
    const auto it = files.find(path.string());
    if (it == files.end()) return fail(ENOENT);
    status = FileStatus{false, true, it->second.size(), 0644};
    return 0;
  }
  int fstat(int fd, FileStatus& status) override {
    if (dead(false)) return fail(EIO);
    if (int e = take(kFstat)) return fail(e);
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    status = FileStatus{false, true, files[o->path].size(), 0644};
    return 0;
  }
  int list_directory(const std::filesystem::path& dir, std::vector<std::string>& names) override {
    names.clear();
    if (dead(false)) return fail(EIO);
    for (const auto& [path, bytes] : files) {
      const std::filesystem::path p(path);
      if (p.parent_path() == dir) names.push_back(p.filename().string());
    }
    for (const std::string& d : dirs) {
      const std::filesystem::path p(d);
      if (p.parent_path() == dir) names.push_back(p.filename().string());
    }
    return 0;
  }
  int make_directory(const std::filesystem::path& dir, unsigned) override {
    if (dead(true)) return fail(dead_error());
    if (int e = take(kMkdir)) return fail(e);
    if (dirs.count(dir.string()) != 0 || files.count(dir.string()) != 0) return fail(EEXIST);
    dirs.insert(dir.string());
    return 0;
  }

 private:
  struct Open {
    std::string path;
    std::size_t pos = 0;
  };
  Open* find(int fd) {
    const auto it = open_.find(fd);
    return it == open_.end() ? nullptr : &it->second;
  }
  // True when the process counts as killed.  A call that changes something
  // uses up one of the calls left; the last one still happens.
  int dead_error() const { return calls_left_ == 0 ? EIO : fail_error_; }
  bool dead(bool changes) {
    if (calls_left_ == 0) return true;
    if (changes) {
      ++changing_calls_;
      if (calls_left_ > 0) --calls_left_;
      if (changing_calls_ == fail_at_) {
        fail(fail_error_);
        return true;
      }
    }
    return false;
  }
  int rename_directory(const std::string& from, const std::string& to) {
    if (dirs.count(to) != 0 || files.count(to) != 0) return fail(EEXIST);
    const std::string prefix = from + "/";
    std::map<std::string, std::vector<std::uint8_t>> moved;
    for (auto it = files.begin(); it != files.end();) {
      if (it->first.rfind(prefix, 0) == 0) {
        moved[to + "/" + it->first.substr(prefix.size())] = std::move(it->second);
        it = files.erase(it);
      } else {
        ++it;
      }
    }
    files.merge(moved);
    std::set<std::string> renamed;
    for (auto it = dirs.begin(); it != dirs.end();) {
      if (*it == from || it->rfind(prefix, 0) == 0) {
        renamed.insert(to + it->substr(from.size()));
        it = dirs.erase(it);
      } else {
        ++it;
      }
    }
    dirs.merge(renamed);
    return 0;
  }
  int take(Call call) {
    const int e = failing_[call];
    failing_[call] = 0;
    return e;
  }

  std::map<int, Open> open_;
  int next_fd_ = 3;
  long calls_left_ = -1;
  long changing_calls_ = 0;
  long fail_at_ = -1;
  int fail_error_ = 0;
  int failing_[kCalls] = {};
};

}  // namespace norbix::testing
