#include "shell/data_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/faulty_file_system.h"
#include "kit/kit.h"
#include "shell/file_access.h"
#include "shell/program.h"
#include "terminal/terminal_headless.h"

namespace norbix {
namespace {

using testing::FaultyFileSystem;
using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;
namespace fs = std::filesystem;

// The environment as a table, instead of the process's own.
records::EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

struct Rig {
  Rig() : kit(terminal, false), program(kit) { program.files = &files; }
  TempDir dir;
  FaultyFileSystem files;
  HeadlessTerminal terminal;
  Kit kit;
  Program program;
};

TEST(DataLocation, OnlyTheSevenDataFileNamesAreAccepted) {
  for (const char* name :
       {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat", "famlist.dat", "fbmlist.dat"}) {
    EXPECT_TRUE(is_data_file_name(name)) << name;
  }
  for (const char* name : {"", "f0.dat", "f5.dat", "FTY.DAT", "fty.dat ", " fty.dat", "./fty.dat",
                           "../f1.dat", "/tmp/f1.dat", "dir/fty.dat", "fty", "f1.dat\n"}) {
    EXPECT_FALSE(is_data_file_name(name)) << '"' << name << '"';
  }
}

TEST(DataLocation, DirectoryPartOfTheStartUpPath) {
  const std::vector<std::pair<const char*, fs::path>> cases = {
      {"/opt/norbix/bin/norbix", "/opt/norbix/bin"},
      {"build/src/app/norbix", "build/src/app"},
      {"./norbix", "."},
      {"norbix", "."},  // found on PATH: no directory in argument 0
      {"", "."},
      // A program file of any name: the directory, not "less 10 characters".
      {"/usr/local/games/nx", "/usr/local/games"},
  };
  for (const auto& [argv0, dir] : cases) {
    EXPECT_EQ(records::directory_part(argv0), dir) << argv0;
  }
  EXPECT_EQ(records::directory_part(nullptr), fs::path("."));
}

TEST(DataLocation, ExecutableDirectoryIsWhereTheRunningProgramIs) {
  // Whatever argument 0 claims, the directory holding this test program.
  const fs::path dir = records::executable_directory("/somewhere/else/prog");
  EXPECT_TRUE(fs::exists(dir / "shell_tests")) << dir;
}

TEST(DataLocation, ProgramDirIsTheUsersDataDirectory) {
  const std::vector<std::tuple<const char*, std::map<std::string, std::string>, fs::path>> cases = {
      {"only HOME", {{"HOME", "/home/u"}}, "/home/u/.local/share/norbix"},
      {"XDG_DATA_HOME", {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/srv/data"}}, "/srv/data/norbix"},
      {"XDG_DATA_HOME empty",
       {{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}},
       "/home/u/.local/share/norbix"},
      // The XDG rules ignore a relative data home.
      {"XDG_DATA_HOME relative",
       {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "data"}},
       "/home/u/.local/share/norbix"},
      {"NORBIX_DATA_DIR first",
       {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/srv/data"}, {"NORBIX_DATA_DIR", "/mnt/log"}},
       "/mnt/log"},
      {"NORBIX_DATA_DIR empty",
       {{"HOME", "/home/u"}, {"NORBIX_DATA_DIR", ""}},
       "/home/u/.local/share/norbix"},
      {"no HOME at all", {}, "/opt/norbix"},
  };
  for (const auto& [label, vars, expected] : cases) {
    SCOPED_TRACE(label);
    Rig rig;
    locate_data(rig.program, "/opt/norbix", env_of(vars));
    EXPECT_EQ(rig.program.program_dir, expected);
    EXPECT_EQ(rig.program.executable_dir, fs::path("/opt/norbix"));
  }
}

TEST(DataLocation, AnExecutableDirectoryHoldingFtyDatStaysTheDataPlace) {
  Rig rig;
  const fs::path exe = rig.dir.path() / "bin";
  fs::create_directories(exe);
  const auto env = env_of({{"HOME", "/home/u"}});
  locate_data(rig.program, exe, env);
  EXPECT_EQ(rig.program.program_dir, fs::path("/home/u/.local/share/norbix"));
  // The master lists beside the program do not make it a data place.
  write_bytes(exe / "famlist.dat", {1});
  locate_data(rig.program, exe, env);
  EXPECT_EQ(rig.program.program_dir, fs::path("/home/u/.local/share/norbix"));
  write_bytes(exe / "fty.dat", {1});
  locate_data(rig.program, exe, env);
  EXPECT_EQ(rig.program.program_dir, exe);
  // NORBIX_DATA_DIR still wins.
  locate_data(rig.program, exe, env_of({{"HOME", "/home/u"}, {"NORBIX_DATA_DIR", "/mnt/log"}}));
  EXPECT_EQ(rig.program.program_dir, fs::path("/mnt/log"));
}

TEST(DataLocation, TheDataDirectoryIsMadeForTheUserAlone) {
  Rig rig;
  const fs::path dir = rig.dir.path() / "home" / ".local" / "share" / "norbix";
  rig.program.program_dir = dir;
  ASSERT_TRUE(make_data_directory(rig.program));
  for (fs::path p = dir; p != rig.dir.path(); p = p.parent_path()) {
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
  }
  // An existing directory keeps its mode.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_TRUE(make_data_directory(rig.program));
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  // A file in the way: no directory.
  write_bytes(rig.dir.path() / "file", {1});
  rig.program.program_dir = rig.dir.path() / "file" / "norbix";
  EXPECT_FALSE(make_data_directory(rig.program));
}

TEST(DataLocation, DrivesAreTheDirectoriesTheDriveVariablesName) {
  Rig rig;
  const fs::path a = rig.dir.path() / "floppy";
  const fs::path c = rig.dir.path() / "disk-c";
  fs::create_directory(a);
  locate_data(rig.program, rig.dir.path(),
              env_of({{"NORBIX_DRIVE_A", a.string()},
                      {"NORBIX_DRIVE_B", ""},
                      {"NORBIX_DRIVE_C", c.string()}}));
  EXPECT_EQ(rig.program.drive_dirs[0], a);
  EXPECT_EQ(rig.program.drive_dirs[1], fs::path());
  EXPECT_EQ(rig.program.drive_dirs[2], c);
  EXPECT_EQ(rig.program.drive_dirs[3], fs::path());

  EXPECT_TRUE(drive_ready(rig.program, 1));
  EXPECT_FALSE(drive_ready(rig.program, 2));  // names nothing
  EXPECT_FALSE(drive_ready(rig.program, 3));  // names a directory that is not there
  EXPECT_FALSE(drive_ready(rig.program, 4));
  fs::create_directory(c);
  EXPECT_TRUE(drive_ready(rig.program, 3));  // ready as soon as it is there
  // The program's own place is never "not ready".
  rig.program.program_dir = rig.dir.path() / "missing";
  EXPECT_TRUE(drive_ready(rig.program, kProgramDrive));
}

TEST(DataLocation, DataFilePathIsTheDrivesDirectoryAndTheName) {
  Rig rig;
  rig.program.program_dir = "/data/norbix";
  rig.program.drive_dirs = {"/mnt/a", "", "/mnt/c", "/mnt/d"};
  EXPECT_EQ(data_file_path(rig.program, kProgramDrive, "fty.dat"),
            fs::path("/data/norbix/fty.dat"));
  EXPECT_EQ(data_file_path(rig.program, 1, "f1.dat"), fs::path("/mnt/a/f1.dat"));
  EXPECT_EQ(data_file_path(rig.program, 4, "f4.dat"), fs::path("/mnt/d/f4.dat"));
  // A letter that names nothing has no path (not the current directory).
  EXPECT_EQ(data_file_path(rig.program, 2, "fty.dat"), std::nullopt);
  for (const int drive : {0, 5, 76, 78, -1}) {
    EXPECT_EQ(data_file_path(rig.program, drive, "fty.dat"), std::nullopt) << drive;
  }
  EXPECT_EQ(data_file_path(rig.program, kProgramDrive, "../etc/passwd"), std::nullopt);
  EXPECT_EQ(data_file_path(rig.program, kProgramDrive, "f9.dat"), std::nullopt);
}

TEST(DataLocation, MasterListsMissingFromTheDataPlaceAreTakenFromBesideTheProgram) {
  Rig rig;
  const fs::path exe = rig.dir.path() / "bin";
  const fs::path data = rig.dir.path() / "data";
  fs::create_directories(exe);
  fs::create_directories(data);
  rig.program.executable_dir = exe;
  rig.program.program_dir = data;
  write_bytes(exe / "famlist.dat", {1});
  write_bytes(exe / "fbmlist.dat", {2});
  write_bytes(exe / "fty.dat", {3});
  write_bytes(data / "fbmlist.dat", {4});

  // Only in the program's directory: that one.
  EXPECT_EQ(data_file_path(rig.program, kProgramDrive, "famlist.dat"), exe / "famlist.dat");
  // In the data place too: the data place's own copy comes first.
  EXPECT_EQ(data_file_path(rig.program, kProgramDrive, "fbmlist.dat"), data / "fbmlist.dat");
  // The user's data files never come from the program's directory.
  EXPECT_EQ(data_file_path(rig.program, kProgramDrive, "fty.dat"), data / "fty.dat");
  // Lists missing everywhere belong to the data place.
  fs::remove(exe / "famlist.dat");
  EXPECT_EQ(data_file_path(rig.program, kProgramDrive, "famlist.dat"), data / "famlist.dat");
  // An installed program: the lists in ../share/norbix from its directory.
  const fs::path share = rig.dir.path() / "share" / "norbix";
  fs::create_directories(share);
  write_bytes(share / "famlist.dat", {5});
  EXPECT_EQ(data_file_path(rig.program, kProgramDrive, "famlist.dat"), share / "famlist.dat");
  // ... after the copy beside the program.
  write_bytes(exe / "famlist.dat", {6});
  EXPECT_EQ(data_file_path(rig.program, kProgramDrive, "famlist.dat"), exe / "famlist.dat");
  fs::remove(exe / "famlist.dat");
  EXPECT_EQ(records::installed_share_directory("/usr/bin"), fs::path("/usr/share/norbix"));
  EXPECT_EQ(records::installed_share_directory("/opt/nx/bin/"), fs::path("/opt/nx/share/norbix"));

  // Through the read itself, from a drive.
  write_bytes(exe / "famlist.dat", {7, 7});
  rig.program.drive_dirs[2] = data;
  std::vector<std::uint8_t> list(2, 0);
  EXPECT_EQ(read_data_file(rig.program, "famlist.dat", list, 3,
                           "Problem is with the Master Aerobic File!"),
            FileAnswer::kDone);
  EXPECT_EQ(list, (std::vector<std::uint8_t>{7, 7}));
  EXPECT_FALSE(fs::exists(data / "famlist.dat"));
}

}  // namespace
}  // namespace norbix
