/*
 * Prepares what a benchmark needs before it starts timing: a scratch directory, data files in it
 * and a Program pointed at them. The same function makes the master image for the file on disk and
 * for the Program in memory. Dates and the demo seed are fixed, so that runs on different days ask
 * for the same data. Failure shows as an empty path or false, which the caller has to check.
 */
#include "bench_data.h"

#include <linux/magic.h>
#include <stdlib.h>
#include <sys/vfs.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "store/create.h"
#include "tool/demo.h"

namespace norbix::bench {
namespace {

// The flush brings out a write error still waiting in the buffer, such as a full disk; a file that
// did not open gives false too.
bool write_file(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
  return static_cast<bool>(out.flush());
}

}  // namespace

ScratchDir::ScratchDir(const char* prefix) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::temp_directory_path(ec);
  if (const char* chosen = std::getenv("NORBIX_BENCH_TMP");
      chosen != nullptr && std::filesystem::is_directory(chosen, ec)) {
    parent = chosen;
  }
  // mkdtemp fills in the six X's in place, so it needs a writable string ending in them. path_ is
  // set only on success, and an empty one keeps the destructor from removing anything.
  std::string name = (parent / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) != nullptr) path_ = name;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string file_system_name(const std::filesystem::path& dir) {
  struct statfs info {};
  if (::statfs(dir.c_str(), &info) != 0) return "unknown file system";
  // Where f_type is a signed 32-bit field, the cast lets a magic number with its top bit set match
  // its constant.
  switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 share it
      return "ext4";
    case XFS_SUPER_MAGIC:
      return "xfs";
    case BTRFS_SUPER_MAGIC:
      return "btrfs";
    case TMPFS_MAGIC:
      return "tmpfs";
    case OVERLAYFS_SUPER_MAGIC:
      return "overlayfs";
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "fs 0x%lx", static_cast<unsigned long>(info.f_type));
      return text;
    }
  }
}

store::MasterImage bench_master() {
  store::NewUser user;
  user.first_name = "ANN";
  user.middle_initial = "B";
  user.last_name = "COOK";
  user.birth_date_text = "05/10/60";
  user.start_date_text = "03/05/91";
  store::MasterImage pty = store::create_master_image(user).value();
  char name[32];
  // Rows count from 0 and exercise numbers from 1, so r = 0 becomes "AEROBIC EXERCISE 01". The
  // setters write through entry into pty.
  for (std::size_t r = 0; r < store::aerobic_count; ++r) {
    const store::ListEntry entry = store::aerobic_list(pty, r);
    entry.set_personal_no(static_cast<std::uint16_t>(r + 1));
    entry.set_master_no(static_cast<std::uint16_t>(r + 1));
    std::snprintf(name, sizeof name, "AEROBIC EXERCISE %02zu", r + 1);
    entry.set_name(name);
  }
  for (std::size_t s = 0; s < store::bodybuilding_count; ++s) {
    const store::ListEntry entry = store::bodybuilding_list(pty, s);
    entry.set_personal_no(static_cast<std::uint16_t>(s + 1));
    entry.set_master_no(static_cast<std::uint16_t>(s + 1));
    std::snprintf(name, sizeof name, "LIFT %02zu", s + 1);
    entry.set_name(name);
  }
  return pty;
}

bool write_data_files(const std::filesystem::path& dir) {
  const store::MasterImage pty = bench_master();
  bool ok = write_file(dir / "fty.dat", pty.bytes.data(), pty.bytes.size());
  const std::vector<std::uint8_t> zeros(store::esize, 0);
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    // The write stands left of && so that the remaining files are still tried after one has
    // failed.
    ok = write_file(dir / name, zeros.data(), zeros.size()) && ok;
  }
  return ok;
}

bool write_demo_files(const std::filesystem::path& dir) {
  tool::DemoOptions options;
  options.dir = dir;
  options.executable_dir = build_dir();
  options.seed = 1;
  options.months = 4;
  options.end_date = kDemoEndDate;
  // The demo's messages end here and are dropped, which keeps standard output free for the table
  // rows.
  std::ostringstream out, err;
  return tool::run_demo(options, out, err) == 0;
}

std::unique_ptr<Program> bench_program(Kit& kit, FileSystem& files,
                                       const std::filesystem::path& dir) {
  auto program = std::make_unique<Program>(kit);
  // Only the address is kept, so files must outlive the Program.
  program->files = &files;
  program->program_dir = dir;
  program->executable_dir = build_dir();
  program->data_drive = kProgramDrive;
  program->actfile = kNoFile;
  program->pty = bench_master();
  // The year has four digits here but two in today_year and sel_year; another date has to be set
  // in all these places.
  program->system_date = [](int& m, int& d, int& y) {
    m = 3;
    d = 15;
    y = 1991;
  };
  program->today_text = "03/15/91";
  program->today_month = 3;
  program->today_day = 15;
  program->today_year = 91;
  program->sldatef = program->today_text;
  program->sel_month = 3;
  program->sel_day = 15;
  program->sel_year = 91;
  return program;
}

std::string build_dir() {
  if (const char* dir = std::getenv("NORBIX_BUILD_DIR"); dir != nullptr && *dir != '\0') return dir;
#ifdef NORBIX_BUILD_DIR
  return NORBIX_BUILD_DIR;
#else
  return ".";
#endif
}

}  // namespace norbix::bench
