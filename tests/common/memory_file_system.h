// A file system in memory: one flat namespace of full paths.  Directories
// are names in `dirs`; a renamed directory takes its files along.  Faults
// are made as on the disk, through the one fault layer of the tests
// (faulty_file_system.h):
//
//   fs.fail(FsOp::kRename, EIO);  // the next rename fails
//   fs.kill_after(12);  // the 12th call that changes something is the last
//
// and one trouble of its own:
//
//   fs.endless = "/d/fty.dat";  // reads of that file never reach an end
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

#include "common/faulty_file_system.h"
#include "records/file_system.h"

namespace norbix::testing {

// The files themselves, with no faults.
class MemoryFiles : public FileSystem {
 public:
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::set<std::string> dirs;
  std::string endless;

  std::size_t open_descriptors() const { return open_.size(); }

  int open(const std::filesystem::path& path, OpenMode mode, unsigned) override {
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
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    std::vector<std::uint8_t>& bytes = files[o->path];
    if (bytes.size() < o->pos + count) bytes.resize(o->pos + count);
    std::memcpy(bytes.data() + o->pos, buffer, count);
    o->pos += count;
    return static_cast<std::ptrdiff_t>(count);
  }
  int fsync(int fd) override { return find(fd) ? 0 : fail(EBADF); }
  int rewind(int fd) override {
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    o->pos = 0;
    return 0;
  }
  int close(int fd) override { return open_.erase(fd) != 0 ? 0 : fail(EBADF); }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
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
    return files.erase(path.string()) != 0 ? 0 : fail(ENOENT);
  }
  int sync_directory(const std::filesystem::path&) override { return 0; }
  int stat(const std::filesystem::path& path, FileStatus& status) override {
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
    Open* o = find(fd);
    if (o == nullptr) return fail(EBADF);
    status = FileStatus{false, true, files[o->path].size(), 0644};
    return 0;
  }
  int list_directory(const std::filesystem::path& dir, std::vector<std::string>& names) override {
    names.clear();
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
  std::map<int, Open> open_;
  int next_fd_ = 3;
};

namespace memory_detail {
// Holds the files so that they are made before the fault layer on them.
struct FilesHolder {
  MemoryFiles memory;
};
}  // namespace memory_detail

// The files in memory behind the one fault layer of the tests.
class MemoryFileSystem : private memory_detail::FilesHolder, public FaultyFileSystem {
 public:
  MemoryFileSystem() : FaultyFileSystem(memory) {}

  std::map<std::string, std::vector<std::uint8_t>>& files = memory.files;
  std::set<std::string>& dirs = memory.dirs;
  std::string& endless = memory.endless;
  std::size_t open_descriptors() const { return memory.open_descriptors(); }
};

}  // namespace norbix::testing
