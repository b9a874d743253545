// A file system in memory for the records tests: regular files only, one
// flat namespace of full paths, and two ways to make trouble:
//
//   fs.fail_next(MemoryFileSystem::kRename, EIO);  // the next rename fails
//   fs.endless = "/d/fty.dat";  // reads of that file never reach an end
//
// An endless file still reports its stored size to fstat, as a file that
// grows while it is read would.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "records/file_system.h"

namespace norbix::testing {

// Keeps file contents in a map from full path to bytes, and gives each open a descriptor that
// holds a path and a position, so reads and writes look the bytes up by name on every call.
// Operations that have a Call value ask take() for a waiting error before they touch the files;
// close asks after it has released its descriptor. rewind, stat and list_directory have no Call
// value and cannot be made to fail through fail_next. The map is public, so a test can set up or
// inspect contents without opening anything.
class MemoryFileSystem : public FileSystem {
 public:
  // kCalls is the number of values before it and sizes failing_, so a new call goes in front of
  // it.
  enum Call { kOpen, kRead, kWrite, kFsync, kClose, kRename, kUnlink, kSyncDir, kFstat, kCalls };

  std::map<std::string, std::vector<std::uint8_t>> files;
  std::string endless;

  // One error waits per kind of call: a second fail_next before that call replaces the first, and
  // an error of 0 cancels it.
  void fail_next(Call call, int error) { failing_[call] = error; }
  std::size_t open_descriptors() const { return open_.size(); }

  int open(const std::filesystem::path& path, OpenMode mode, unsigned) override {
    if (int e = take(kOpen)) return fail(e);
    const std::string p = path.string();
    const bool there = files.count(p) != 0;
    switch (mode) {
      case OpenMode::kReadOnly:
      case OpenMode::kWriteExisting:
        if (!there) return fail(ENOENT);
        break;
      case OpenMode::kCreateKeep:
        // operator[] adds an empty file when the path is missing and leaves existing bytes alone.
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
    // Numbers only go up and are not reused, so a descriptor used after its close gets EBADF
    // instead of reaching a later file.
    open_[next_fd_] = Open{p, 0};
    return next_fd_++;
  }
  std::ptrdiff_t read(int fd, void* buffer, std::size_t count) override {
    if (int e = take(kRead)) return fail(e);
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    // The whole request is filled and the position stays put, so a caller that loops until a read
    // returns 0 needs a limit of its own.
    if (o->path == endless) {
      std::memset(buffer, 0x5A, count);
      return static_cast<std::ptrdiff_t>(count);
    }
    const std::vector<std::uint8_t>& bytes = files[o->path];
    // With 10 bytes, position 8 and count 4 this gives 2, then 0 on the next read. The first test
    // also keeps the unsigned subtraction from wrapping when the file is now shorter than the
    // position.
    const std::size_t n = o->pos >= bytes.size() ? 0 : std::min(count, bytes.size() - o->pos);
    if (n > 0) std::memcpy(buffer, bytes.data() + o->pos, n);
    o->pos += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  std::ptrdiff_t write(int fd, const void* buffer, std::size_t count) override {
    if (int e = take(kWrite)) return fail(e);
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    std::vector<std::uint8_t>& bytes = files[o->path];
    // Grows the file only when the write passes its end: 3 bytes at position 4 of a 5-byte file
    // make it 7 long, with byte 4 overwritten.
    if (bytes.size() < o->pos + count) bytes.resize(o->pos + count);
    std::memcpy(bytes.data() + o->pos, buffer, count);
    o->pos += count;
    return static_cast<std::ptrdiff_t>(count);
  }
  int fsync(int fd) override {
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
    // The descriptor goes first, so a close made to fail still releases it and open_descriptors()
    // drops. A bad descriptor leaves the waiting error in place.
    if (open_.erase(fd) == 0) return fail(EBADF);
    if (int e = take(kClose)) return fail(e);
    return 0;
  }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (int e = take(kRename)) return fail(e);
    const auto it = files.find(from.string());
    if (it == files.end()) return fail(ENOENT);
    // The bytes are taken out and the old entry erased before the target is assigned; the other
    // order would lose the file when both paths are equal.
    std::vector<std::uint8_t> bytes = std::move(it->second);
    files.erase(it);
    files[to.string()] = std::move(bytes);
    return 0;
  }
  int unlink(const std::filesystem::path& path) override {
    if (int e = take(kUnlink)) return fail(e);
    return files.erase(path.string()) != 0 ? 0 : fail(ENOENT);
  }
  int sync_directory(const std::filesystem::path&) override {
    if (int e = take(kSyncDir)) return fail(e);
    return 0;
  }
  int stat(const std::filesystem::path& path, FileStatus& status) override {
    const auto it = files.find(path.string());
    if (it == files.end()) return fail(ENOENT);
    status = FileStatus{false, true, it->second.size(), 0644};
    return 0;
  }
  int fstat(int fd, FileStatus& status) override {
    if (int e = take(kFstat)) return fail(e);
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    status = FileStatus{false, true, files[o->path].size(), 0644};
    return 0;
  }
  int list_directory(const std::filesystem::path& dir, std::vector<std::string>& names) override {
    names.clear();
    for (const auto& [path, bytes] : files) {
      const std::filesystem::path p(path);
      // Direct children only, in the map's path order. A directory with no files gives an empty
      // list and success.
      if (p.parent_path() == dir) names.push_back(p.filename().string());
    }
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
  int take(Call call) {
    // Clearing the error as it is read makes it strike once, so a retry of the same call goes
    // through.
    const int e = failing_[call];
    failing_[call] = 0;
    return e;
  }

  std::map<int, Open> open_;
  int next_fd_ = 3;
  int failing_[kCalls] = {};
};

}  // namespace norbix::testing
