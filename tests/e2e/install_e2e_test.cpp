// The programs as a user gets them: installed by `cmake --install` into a
// prefix of their own and from the Debian package, run from there with a
// home of their own and no NORBIX_DATA_DIR; and the man pages as man
// renders them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "text/cp437.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status = -1;
  std::string output;  // standard output and standard error
};

// `command` through the shell, with its output.  Every word a test passes
// is a path made by the test or the build, so plain single quotes do.
CommandRun run(const std::string& command) {
  CommandRun r;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> chunk;
  std::size_t n = 0;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    r.output.append(chunk.data(), n);
  const int status = ::pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string shell_quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// The names in `dir`.
std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The installed copyright file is LICENSE in Debian's machine-readable
// form: the format line, the copyright holder and the Expat terms, each
// further line of the terms indented by one blank ("." for an empty one).
void check_copyright_file(const fs::path& file) {
  const std::vector<std::uint8_t> bytes = read_file_bytes(file);
  const std::string copyright(bytes.begin(), bytes.end());
  const std::vector<std::uint8_t> license_bytes = read_file_bytes(NORBIX_LICENSE_FILE);
  const std::string license(license_bytes.begin(), license_bytes.end());
  ASSERT_FALSE(license.empty());
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u)
      << copyright;
  const std::string holder = "Copyright (c) 2027 The Norbix developers\n\n";
  const std::size_t terms_at = license.find(holder);
  ASSERT_NE(terms_at, std::string::npos) << license;
  std::string expected = "\nFiles: *\nCopyright: 2027 The Norbix developers\nLicense: Expat\n";
  std::string line;
  for (std::size_t i = terms_at + holder.size(); i < license.size(); ++i) {
    if (license[i] != '\n') {
      line += license[i];
      continue;
    }
    expected += line.empty() ? " .\n" : " " + line + "\n";
    line.clear();
  }
  EXPECT_NE(copyright.find(expected), std::string::npos) << copyright;
}

// Through the installed norbix on an empty home: the data directory is made
// for the user alone, CREATE DATA FILES writes the master and monthly
// files into it, and the programs find the master lists in share/norbix.
void check_installed_programs(const fs::path& bin) {
  DataDir home("h");  // short: the screen line shows the whole path
  ASSERT_FALSE(home.path().empty());
  const fs::path data = home.path() / ".local" / "share" / "norbix";
  {
    SessionOptions o;
    o.program = (bin / "norbix").string();
    o.env = {{"HOME", home.path().string()}};
    VtermSession s(o);
    ASSERT_TRUE(s.started());
    WAIT_FOR(s, "Welcome to");
    s.type(" ");
    WAIT_FOR(s, "**** A Few Basic Thoughts ****");
    s.type(" ");
    // The screen says where "1. Current Drive\Path" keeps the data.
    WAIT_FOR(s, " Current Drive\\Path: " + cp437::fit_end(data.string() + "/", 49) + " ");
    WAIT_FOR(s, "Data Drive Selection");
    // Back to the welcome screen, from where the harness goes on.
    s.send_key(keys::kEsc);
    WAIT_FOR(s, "Press -ESC- to Go Back, or any other key to continue.");
    s.send_key(keys::kEsc);
    ASSERT_NO_FATAL_FAILURE(create_data_files_on_screen(s, {.today = "030591",
                                                            .first = "ann",
                                                            .middle = "",
                                                            .last = "lee",
                                                            .birth = "010170",
                                                            .start = "030591",
                                                            .start_shown = "03/05/91",
                                                            .first_shown = "ANN"}));
  }
  struct stat st {};
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // What CREATE DATA FILES writes, each to its full size; the master lists
  // stay where the installation put them, and no temporary file is left.
  EXPECT_EQ(read_file_bytes(data / "fty.dat").size(), 50550u);
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    EXPECT_EQ(read_file_bytes(data / name), std::vector<std::uint8_t>(60264, 0)) << name;
  }
  for (const std::string& name : names_in(data)) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
  EXPECT_FALSE(fs::exists(home.path() / "norbix"));

  // norbix-tool reads the same data directory and the installed master
  // lists: check finds nothing wrong (a missing list would be a problem).
  const CommandRun check =
      run("env -u NORBIX_DATA_DIR -u XDG_DATA_HOME HOME=" + shell_quoted(home.path()) + " " +
          shell_quoted(bin / "norbix-tool") + " check");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find(data.string()), std::string::npos) << check.output;
  EXPECT_EQ(check.output.find("famlist.dat"), std::string::npos) << check.output;
  const CommandRun lists = run("env -u NORBIX_DATA_DIR HOME=" + shell_quoted(home.path()) + " " +
                               shell_quoted(bin / "norbix-tool") + " export --table lists");
  EXPECT_EQ(lists.status, 0) << lists.output;
}

TEST(InstallE2eTest, AnInstallRunsFromItsPrefixOnTheUsersDataDirectory) {
  DataDir prefix("install-prefix");
  ASSERT_FALSE(prefix.path().empty());
  const CommandRun install =
      run(std::string(NORBIX_CMAKE_COMMAND) + " --install " + shell_quoted(build_dir()) +
          " --prefix " + shell_quoted(prefix.path()));
  ASSERT_EQ(install.status, 0) << install.output;
  for (const char* file :
       {"bin/norbix", "bin/norbix-tool", "share/norbix/famlist.dat", "share/norbix/fbmlist.dat",
        "share/man/man1/norbix.1", "share/man/man1/norbix-tool.1", "share/doc/norbix/README.md",
        "share/doc/norbix/copyright"}) {
    EXPECT_TRUE(fs::exists(prefix.path() / file)) << file;
  }
  check_copyright_file(prefix.path() / "share/doc/norbix/copyright");
  // Nothing of the build beside the installed programs.
  EXPECT_EQ(names_in(prefix.path() / "bin"), (std::set<std::string>{"norbix", "norbix-tool"}));
  check_installed_programs(prefix.path() / "bin");
}

TEST(InstallE2eTest, TheDebianPackageHoldsTheInstallAndItsDependencies) {
  DataDir work("install-deb");
  ASSERT_FALSE(work.path().empty());
  const CommandRun pack = run(std::string(NORBIX_CPACK_COMMAND) + " -G DEB --config " +
                              shell_quoted(fs::path(build_dir()) / "CPackConfig.cmake") + " -B " +
                              shell_quoted(work.path()));
  ASSERT_EQ(pack.status, 0) << pack.output;
  fs::path deb;
  for (const std::string& name : names_in(work.path())) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".deb") deb = work.path() / name;
  }
  ASSERT_FALSE(deb.empty()) << pack.output;

  const CommandRun depends = run("dpkg-deb -f " + shell_quoted(deb) + " Package Depends");
  ASSERT_EQ(depends.status, 0) << depends.output;
  EXPECT_NE(depends.output.find("Package: norbix"), std::string::npos) << depends.output;
  // From dpkg-shlibdeps: the libraries the programs link; and the font.
  for (const char* package :
       {"libncursesw6", "libcairo2", "libsixel1", "libpng16-16", "libc6", "fonts-dejavu-core"}) {
    EXPECT_NE(depends.output.find(package), std::string::npos) << depends.output;
  }

  const fs::path root = work.path() / "root";
  const CommandRun unpack = run("dpkg -x " + shell_quoted(deb) + " " + shell_quoted(root));
  ASSERT_EQ(unpack.status, 0) << unpack.output;
  for (const char* file : {"usr/share/norbix/famlist.dat", "usr/share/norbix/fbmlist.dat",
                           "usr/share/man/man1/norbix.1", "usr/share/doc/norbix/README.md",
                           "usr/share/doc/norbix/copyright"}) {
    EXPECT_TRUE(fs::exists(root / file)) << file;
  }
  // Where Debian keeps every package's licence.
  check_copyright_file(root / "usr/share/doc/norbix/copyright");
  const CommandRun version = run(shell_quoted(root / "usr" / "bin" / "norbix") + " --version");
  EXPECT_EQ(version.status, 0) << version.output;
  EXPECT_NE(version.output.find("norbix "), std::string::npos) << version.output;
  check_installed_programs(root / "usr" / "bin");
}

TEST(ManPagesTest, BothPagesRenderWithoutWarnings) {
  for (const char* page : {"norbix.1", "norbix-tool.1"}) {
    SCOPED_TRACE(page);
    const fs::path source = fs::path(build_dir()) / "man" / page;
    // groff's own warnings, all of them, as man -l would meet them.
    const CommandRun groff = run("groff -ww -z -man -Tutf8 " + shell_quoted(source));
    EXPECT_EQ(groff.status, 0) << groff.output;
    EXPECT_EQ(groff.output, "") << groff.output;
    const CommandRun man =
        run("MANWIDTH=80 man -l --warnings=w " + shell_quoted(source) + " 2>&1 >/dev/null");
    EXPECT_EQ(man.status, 0) << man.output;
    EXPECT_EQ(man.output, "") << man.output;
  }
  // The sections a reader looks for.
  const CommandRun norbix =
      run("MANWIDTH=80 man -l " + shell_quoted(fs::path(build_dir()) / "man" / "norbix.1") +
          " | col -b");
  for (const char* section : {"NAME", "SYNOPSIS", "KEYS", "WHERE THE DATA LIVES", "ENVIRONMENT",
                              "EXIT STATUS", "FILES", "~/.local/share/norbix", "Alt+X"}) {
    EXPECT_NE(norbix.output.find(section), std::string::npos) << section;
  }
  const CommandRun tool =
      run("MANWIDTH=80 man -l " + shell_quoted(fs::path(build_dir()) / "man" / "norbix-tool.1") +
          " | col -b");
  for (const char* command : {"export", "check", "demo DIR", "chart --chart N", "chart --pie Q",
                              "EXIT STATUS", "share/norbix"}) {
    EXPECT_NE(tool.output.find(command), std::string::npos) << command;
  }
  // Both pages name the version the programs say they are.
  const CommandRun version = run(shell_quoted(fs::path(build_dir()) / "norbix") + " --version");
  ASSERT_EQ(version.output.rfind("norbix ", 0), 0u) << version.output;
  const std::string number = version.output.substr(7, version.output.find_first_of(" \n", 7) - 7);
  for (const CommandRun* page : {&norbix, &tool}) {
    EXPECT_NE(page->output.find("norbix " + number), std::string::npos) << page->output;
  }
}

}  // namespace
}  // namespace norbix::e2e
