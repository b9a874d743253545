// Data for the benchmarks: a scratch directory on a real disk and a set of
// data files for a user whose newest month is MAR 91.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "kit/kit.h"
#include "records/file_system.h"
#include "shell/program.h"
#include "store/images.h"

namespace norbix::bench {

// A fresh directory, removed with everything in it when the object goes.
// It lies under NORBIX_BENCH_TMP when that names a directory (bench/run.sh
// points it into the build directory, so that a flush to disk costs what
// it costs on the disk the program would use; /tmp may be a RAM disk),
// else under the system's temporary directory.  path() is empty when the
// directory could not be made.
class ScratchDir {
 public:
  explicit ScratchDir(const char* prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The kind of file system that holds `dir` ("ext4", "tmpfs", ...), for the
// table to say where a save was timed.
std::string file_system_name(const std::filesystem::path& dir);

// The master image of a user born 05/10/60 whose files were created on
// 03/05/91 (active months DEC 90 .. MAR 91), with all 15 aerobic and 50
// bodybuilding exercises of the personal lists named.
store::MasterImage bench_master();

// fty.dat from bench_master() and f1.dat .. f4.dat filled with zeros.
// False when a file cannot be written.
bool write_data_files(const std::filesystem::path& dir);

// The demo data norbix-tool makes (demo --months 4 --end 03/28/91, seed
// 1): four months of training data for ALEX J MORGAN, DEC 90 .. MAR 91,
// with exercise lists and chart definitions.  bench/run.sh gives gnuplot
// the export of the same files.  False when they cannot be written.
inline constexpr const char* kDemoEndDate = "03/28/91";
bool write_demo_files(const std::filesystem::path& dir);

// A Program for a screen on `kit`, with its data in `dir` (data drive 77),
// the real file system, and today's date and the entry date 03/15/91.  The
// master image is bench_master(); no monthly file is loaded.
std::unique_ptr<Program> bench_program(Kit& kit, FileSystem& files,
                                       const std::filesystem::path& dir);

// The directory of the norbix build (NORBIX_BUILD_DIR when set, else the
// one these benchmarks were built in).
std::string build_dir();

}  // namespace norbix::bench
