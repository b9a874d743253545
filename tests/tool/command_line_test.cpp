// What the command line refuses before any file is touched, and how it
// fails when the data directory is not there or the output cannot be
// written: one message naming the real cause, exit status 1.
#include "tool/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

namespace fs = std::filesystem;

// Each bad date goes to --today or --end and must be refused as a usage error, with nothing
// written. 02/29/91 has the right form but 1991 is no leap year; 02/29/92 at the end is accepted
// because 1992 is one.
TEST(CommandLineTest, ADateIsExactlyMmDdYyAndOnTheCalendar) {
  TempDir dir;
  // Real data files are in place, so a missing data directory cannot be what stops the chart rows.
  DataFiles().write(dir.path());
  const std::string d = dir.path().string();
  const std::string c = (dir.path() / "c.png").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--dir", d, "chart", "--chart", "1", "--period", "30-days", "--output", c, "--today",
        "1/1/1"},
       "--today is a date MM/DD/YY, not '1/1/1'"},
      {{"--dir", d, "chart", "--chart", "1", "--period", "30-days", "--output", c, "--today",
        "03/28/91x"},
       "--today is a date MM/DD/YY, not '03/28/91x'"},
      {{"--dir", d, "chart", "--chart", "1", "--period", "30-days", "--output", c, "--today",
        "3/28/91"},
       "--today is a date MM/DD/YY, not '3/28/91'"},
      {{"--dir", d, "chart", "--pie", "wxr", "--period", "30-days", "--output", c, "--today",
        "02/29/91"},
       "--today is a date MM/DD/YY, not '02/29/91'"},
      {{"demo", (dir.path() / "demo").string(), "--end", "1/1/1"},
       "--end is a date MM/DD/YY, not '1/1/1'"},
      {{"demo", (dir.path() / "demo").string(), "--end", "03/28/91x"},
       "--end is a date MM/DD/YY, not '03/28/91x'"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    const ToolRun r = run_tool(k.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("norbix-tool: ") + k.message + " (try norbix-tool --help)\n");
    // Both possible outputs are checked after every row. The demo directory must still be absent
    // when the loop ends, since the accepted date below writes to that same path.
    EXPECT_FALSE(fs::exists(c));
    EXPECT_FALSE(fs::exists(dir.path() / "demo"));
  }
  // A real date goes through.
  const ToolRun r =
      run_tool({"demo", (dir.path() / "demo").string(), "--months", "1", "--end", "02/29/92"});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(CommandLineTest, ADataDirectoryThatIsNotThereIsOneFailure) {
  TempDir tmp;
  const fs::path missing = tmp.path() / "nowhere";
  const fs::path file = tmp.path() / "a-file";
  // One byte is enough to make the path exist as a regular file, which gives the second cause
  // tested below.
  write_bytes(file, reinterpret_cast<const std::uint8_t*>("x"), 1);
  const std::string output = (tmp.path() / "c.png").string();
  const std::vector<std::string> commands[] = {
      {"check"},
      {"export", "--format", "json"},
      {"chart", "--chart", "1", "--period", "30-days", "--output", output},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.front());
    // Deduction turns both texts into const char*, so the two pairs have one type although the
    // literals differ in length.
    for (const auto& [dir, why] :
         {std::pair{missing, "does not exist"}, std::pair{file, "is not a directory"}}) {
      // --dir goes in front of the command, and the command's own arguments follow unchanged.
      std::vector<std::string> args = {"--dir", dir.string()};
      args.insert(args.end(), command.begin(), command.end());
      const ToolRun r = run_tool(args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "norbix-tool: " + command.front() + ": the data directory " + dir.string() +
                           " " + why + ".\n");
    }
  }
  EXPECT_FALSE(fs::exists(output));
}

// Runs the tool with `args` in a child process that has a mount namespace
// of its own, where `mount_point` is an empty read-only tmpfs.  Nothing when
// the system allows no such namespace; `why` then says what refused it.
std::optional<ToolRun> run_on_read_only(const fs::path& mount_point,
                                        const std::vector<std::string>& args, std::string& why) {
  // The pipe carries the child's result back as text: "U " and a reason when the setup was
  // refused, or "R", the exit status, a newline and the stderr text when the tool ran. The tool's
  // stdout is not sent, so out stays empty in the returned ToolRun.
  int fds[2];
  if (::pipe(fds) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  const pid_t pid = ::fork();
  // Every path through this branch ends in report, which calls _exit. If the child returned
  // instead, it would carry on with the parent's tests and its destructors would delete the
  // parent's temporary directory.
  if (pid == 0) {
    ::close(fds[0]);
    auto report = [&](const std::string& text) {
      const ssize_t n = ::write(fds[1], text.data(), text.size());
      ::_exit(n == static_cast<ssize_t>(text.size()) ? 0 : 1);
    };
    // No O_CREAT, as these files exist in /proc already. An id map must arrive in a single write,
    // so a short write counts as failure.
    auto put = [](const char* path, const char* text) {
      const int fd = ::open(path, O_WRONLY);
      const bool ok = fd >= 0 && ::write(fd, text, std::strlen(text)) ==
                                     static_cast<ssize_t>(std::strlen(text));
      if (fd >= 0) ::close(fd);
      return ok;
    };
    // The ids are read before unshare, because inside a new user namespace without a map they show
    // up as the overflow id.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // The new user namespace gives the child the rights to make a mount namespace and mount in it
    // without being root. The kernel accepts CLONE_NEWUSER only from a single-threaded process,
    // which a freshly forked child is.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      report(std::string("U no user and mount namespace: ") + std::strerror(errno));
    }
    // Keep this user's own id inside, so that the test's files stay its own.
    const std::string uid_map = std::to_string(uid) + " " + std::to_string(uid) + " 1";
    // The fields are the id inside, the id outside and the length of the range: gid 1000 gives
    // "1000 1000 1".
    const std::string gid_map = std::to_string(gid) + " " + std::to_string(gid) + " 1";
    // The order matters: without privilege in the parent namespace, the kernel refuses gid_map
    // until setgroups is set to deny. The || chain keeps that order and stops at the first
    // failure, leaving its errno for the report.
    if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", uid_map.c_str()) ||
        !put("/proc/self/gid_map", gid_map.c_str())) {
      report(std::string("U no id mapping: ") + std::strerror(errno));
    }
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    // The mount is seen only in this child's namespace and goes away with it, so the parent has
    // nothing to unmount.
    if (::mount("tmpfs", mount_point.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
      report(std::string("U no read-only tmpfs: ") + std::strerror(errno));
    }
    const ToolRun r = run_tool(args);
    report("R" + std::to_string(r.status) + "\n" + r.err);
  }
  ::close(fds[1]);
  std::string got;
  char buf[512];
  // Reading ends when the last write end is closed, which is why the parent closed its own first.
  // It also comes before waitpid, so a long report cannot fill the pipe and leave both sides
  // waiting.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, buf + n);
  ::close(fds[0]);
  int status = 0;
  // After a failed fork pid is -1, and waitpid would take that to mean any child.
  if (pid > 0) ::waitpid(pid, &status, 0);
  if (pid < 0 || got.empty()) {
    why = pid < 0 ? std::strerror(errno) : "the child process reported nothing";
    return std::nullopt;
  }
  if (got[0] == 'U') {
    why = got.substr(2);
    return std::nullopt;
  }
  // For "R1\nnorbix-tool: ..." the newline is at index 2, so the status is the one character from
  // index 1 and the error text starts at index 3.
  const std::size_t line = got.find('\n');
  ToolRun r;
  r.status = std::atoi(got.substr(1, line - 1).c_str());
  r.err = got.substr(line + 1);
  return r;
}

TEST(CommandLineTest, AnOutputOnAReadOnlyFileSystemNamesThatCause) {
  TempDir tmp;
  const fs::path data = tmp.path() / "data";
  const fs::path ro = tmp.path() / "ro";
  fs::create_directories(data);
  fs::create_directories(ro);
  fs::permissions(data, fs::perms::owner_all);  // private, so no line says it is not
  DataFiles().write(data);
  const std::string d = data.string();
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The path named depends on the step that fails: a new directory below ro cannot be created,
  // while ro itself exists and so fails at writing. With --table the output is a single file, and
  // that file is named.
  const Case cases[] = {
      {{"--dir", d, "export", "--output", (ro / "out").string()},
       "norbix-tool: export: cannot create the directory " + (ro / "out").string() +
           ": Read-only file system.\n"},
      {{"--dir", d, "export", "--output", ro.string()},
       "norbix-tool: export: cannot write " + ro.string() + ": Read-only file system.\n"},
      {{"--dir", d, "export", "--table", "user", "--output", (ro / "user.csv").string()},
       "norbix-tool: export: cannot write " + (ro / "user.csv").string() +
           ": Read-only file system.\n"},
      {{"--dir", d, "chart", "--chart", "1", "--period", "30-days", "--output",
        (ro / "c.png").string()},
       "norbix-tool: chart: cannot write " + (ro / "c.png").string() +
           ": Read-only file system.\n"},
      {{"demo", ro.string(), "--end", "03/20/91"},
       "norbix-tool: demo: cannot write " + ro.string() + ": Read-only file system.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::string why;
    const std::optional<ToolRun> r = run_on_read_only(ro, c.args, why);
    // The first refusal skips the rest of the test, since a system without these namespaces says
    // nothing about the tool.
    if (!r) GTEST_SKIP() << "skipped: cannot mount a read-only file system here (" << why << ")";
    EXPECT_EQ(r->status, 1);
    EXPECT_EQ(r->err, c.err);
  }
}

}  // namespace
}  // namespace norbix::tool::testing
