// The one seam every data-file call goes through.
//
// The calls mirror POSIX: each returns -1 on failure and leaves the reason
// in error() (an errno value such as EIO, ENOSPC, EACCES, ENOENT); on
// success error() is not changed.  A descriptor is the small int that
// open() returned.  Tests put a fault-injecting file system in place of the
// POSIX one to make any call fail or come up short.
//
// No open ever blocks or follows a symbolic link in the last part of the
// path: a link fails with ELOOP, and a FIFO opens at once (for reading) or
// fails with ENXIO (for writing, with no reader).  Whether what was opened
// is a regular file is for the caller to ask fstat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace norbix {

enum class OpenMode {
  kReadOnly,        // read only; the file must exist
  kWriteExisting,   // write only; the file must exist; never truncated
  kCreateKeep,      // read only; created empty when missing; never truncated
  kCreateTruncate,  // write only; created or emptied
  kCreateNew,       // write only; created, and fails with EEXIST when anything is there
};

struct FileStatus {
  bool is_directory = false;
  bool is_regular = false;
  std::uint64_t size = 0;
  unsigned permissions = 0;  // the rwx bits (0777 mask)
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // A descriptor >= 0, or -1.  `permissions` (e.g. 0666) applies only when
  // the file is created; the process umask is applied on top.
  virtual int open(const std::filesystem::path& path, OpenMode mode, unsigned permissions) = 0;
  // Bytes read (0 at the end of the file), or -1.  May return fewer bytes
  // than asked for.
  virtual std::ptrdiff_t read(int fd, void* buffer, std::size_t count) = 0;
  // Bytes written, or -1.  May write fewer bytes than asked for.
  virtual std::ptrdiff_t write(int fd, const void* buffer, std::size_t count) = 0;
  // Flush the file's data to the disk.
  virtual int fsync(int fd) = 0;
  // Move the file position to the start of the file.
  virtual int rewind(int fd) = 0;
  // Release the descriptor.  Even when this fails the descriptor is gone
  // (as on Linux) and must not be closed again.
  virtual int close(int fd) = 0;
  // Replace `to` by `from` in one step (both in the same directory).
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int unlink(const std::filesystem::path& path) = 0;
  // Flush a directory's entries (after a rename) to the disk.
  virtual int sync_directory(const std::filesystem::path& dir) = 0;
  // Follows symbolic links.  -1 with ENOENT when nothing is there.
  virtual int stat(const std::filesystem::path& path, FileStatus& status) = 0;
  // What the descriptor was opened on.
  virtual int fstat(int fd, FileStatus& status) = 0;
  // The names in a directory (without "." and ".."), in no set order.
  virtual int list_directory(const std::filesystem::path& dir, std::vector<std::string>& names) = 0;
  // Makes directory `dir` (its parent must exist) with `permissions` (the
  // umask applied on top); -1 with EEXIST when anything is there.
  virtual int make_directory(const std::filesystem::path& dir, unsigned permissions) = 0;

  // The reason of the last failed call.
  int error() const { return error_; }

 protected:
  int fail(int error) {
    error_ = error;
    return -1;
  }

 private:
  int error_ = 0;
};

// True when something (file or directory) is at `path`.
bool exists(FileSystem& files, const std::filesystem::path& path);
// True when `path` is a directory.
bool is_directory(FileSystem& files, const std::filesystem::path& path);

// The real file system.
class PosixFileSystem : public FileSystem {
 public:
  int open(const std::filesystem::path& path, OpenMode mode, unsigned permissions) override;
  std::ptrdiff_t read(int fd, void* buffer, std::size_t count) override;
  std::ptrdiff_t write(int fd, const void* buffer, std::size_t count) override;
  int fsync(int fd) override;
  int rewind(int fd) override;
  int close(int fd) override;
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int unlink(const std::filesystem::path& path) override;
  int sync_directory(const std::filesystem::path& dir) override;
  int stat(const std::filesystem::path& path, FileStatus& status) override;
  int fstat(int fd, FileStatus& status) override;
  int list_directory(const std::filesystem::path& dir, std::vector<std::string>& names) override;
  int make_directory(const std::filesystem::path& dir, unsigned permissions) override;
};

}  // namespace norbix
