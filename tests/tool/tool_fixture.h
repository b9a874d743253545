// Data directories for the tool's tests: a temporary directory, a set of
// data files built in memory and written there, and running the tool's
// command line with its output caught.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "store/create.h"
#include "store/images.h"
#include "store/master_list.h"
#include "tool/command_line.h"

namespace norbix::tool::testing {

using Lines = std::vector<std::string>;

using norbix::testing::TempDir;

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::filesystem::path& path, const std::uint8_t* data,
                        std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline Lines lines_of(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Small master exercise lists, as they come with the program (the demo's
// exercises among them).
inline void write_master_lists(const std::filesystem::path& dir) {
  const store::MasterListBuild aerobic = store::build_master_list(
      "WALKING\nRUNNING\nCYCLING - ROAD\nSWIMMING - FREESTYLE\nROWING MACHINE\n"
      "WALKING - TREADMILL\n",
      32);
  const store::MasterListBuild lifting = store::build_master_list(
      "BENCH PRESS\nBACK SQUAT\nDEADLIFT\nMILITARY PRESS\nBARBELL CURL\nLAT PULLDOWN\n"
      "TRICEPS PUSHDOWN\nSTANDING CALF RAISE\n",
      30);
  write_bytes(dir / "famlist.dat", aerobic.bytes.data(), aerobic.bytes.size());
  write_bytes(dir / "fbmlist.dat", lifting.bytes.data(), lifting.bytes.size());
}

// A directory standing for the one the programs are installed in: it holds
// the master exercise lists.
class ProgramsDir {
 public:
  ProgramsDir() { write_master_lists(dir_.path()); }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

// Where the master exercise lists are, as beside installed programs: one
// directory for all the tests of a test program.
inline const std::filesystem::path& programs() {
  static const ProgramsDir dir;
  return dir.path();
}

// What CREATE DATA FILES leaves for JANE Q DOE, start date 03/05/91: the
// newest month MAR 91 in f1.dat, FEB, JAN 91 and DEC 90 in f2..f4.dat; and
// two small master lists, so that the directory is complete.
struct DataFiles {
  DataFiles() {
    store::NewUser user;
    user.first_name = "JANE";
    user.middle_initial = "Q";
    user.last_name = "DOE";
    user.birth_date_text = "07/04/60";
    user.start_date_text = "03/05/91";
    pty = store::create_master_image(user).value();
  }

  // Day d (1..31) of file f<i+1>.dat.
  store::DayRecord day(int i, int d) {
    return store::day_record(monthly[static_cast<std::size_t>(i)], static_cast<std::size_t>(d - 1));
  }
  store::MonthSummary month(int k) {
    return store::month_summary(pty, static_cast<std::size_t>(k));
  }

  void write(const std::filesystem::path& dir) const {
    write_bytes(dir / "fty.dat", pty.bytes.data(), pty.bytes.size());
    for (std::size_t i = 0; i < monthly.size(); ++i) {
      const std::string name = "f" + std::to_string(i + 1) + ".dat";
      write_bytes(dir / name, monthly[i].bytes.data(), monthly[i].bytes.size());
    }
    write_master_lists(dir);
  }

  store::MasterImage pty;
  std::array<store::MonthlyImage, 4> monthly{};
};

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The tool's command line with `args`; today is 03/20/91 unless a test says
// otherwise, and the directory of the programs is `executable_dir`.
inline ToolRun run_tool(const std::vector<std::string>& args,
                        const std::filesystem::path& executable_dir = {}, int month = 3,
                        int day = 20, int year = 1991) {
  ToolEnvironment environment;
  environment.executable_dir = executable_dir;
  environment.env = [](const char*) -> const char* { return nullptr; };
  environment.today = [=](int& m, int& d, int& y) {
    m = month;
    d = day;
    y = year;
  };
  std::ostringstream out;
  std::ostringstream err;
  ToolRun r;
  r.status = norbix::tool::run_tool(args, environment, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace norbix::tool::testing
