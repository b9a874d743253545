// What the real terminal says when it cannot start as it should: run in a
// child on a pseudo-terminal with no file descriptor to spare, so that the
// signal watch and the terminal description both fail for want of one.
#include "tty/terminal_ncurses.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace norbix {
namespace {

// Runs NcursesTerminal::open in a child whose standard files are a new
// pseudo-terminal and whose file limit is `files`; returns what it wrote
// there (open's own words, then "error: " and the error it returned).
std::string open_with_file_limit(rlim_t files, const char* term) {
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return "forkpty failed";
  if (child == 0) {
    setenv("TERM", term, 1);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    const rlimit limit{files, files};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
    std::string error;
    const auto terminal = NcursesTerminal::open(error);
    if (terminal) terminal->restore();
    std::fprintf(stderr, "error: %s\n", error.c_str());
    std::fflush(stderr);
    _exit(terminal ? 0 : 1);
  }
  std::string out;
  char buffer[512];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the child has gone
    }
  }
  close(master);
  int status = 0;
  waitpid(child, &status, 0);
  return out;
}

TEST(NcursesTerminalStartTest, AFailedSignalWatchIsSaidAndTooManyFilesIsNoUnknownType) {
  // Standard input, output and error take the three descriptors there are.
  const std::string out = open_with_file_limit(3, "xterm");
  EXPECT_NE(out.find("norbix: cannot watch signals: Too many open files; SIGHUP, SIGTERM, "
                     "SIGINT and SIGQUIT will end norbix at once, without saving"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("error: the terminal \"xterm\" cannot be set up: Too many open files"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("is unknown"), std::string::npos) << out;
}

TEST(NcursesTerminalStartTest, AnUnknownTypeIsSaidSo) {
  const std::string out = open_with_file_limit(64, "no-such-terminal");
  EXPECT_NE(out.find("error: the terminal type \"no-such-terminal\" is unknown"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("watch signals"), std::string::npos) << out;
}

}  // namespace
}  // namespace norbix
