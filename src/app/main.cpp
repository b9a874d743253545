// norbix: the program on the real terminal.
//
//   norbix            run the fitness log full-screen
//   norbix --help     what it is and where the data lives (also -h)
//   norbix --version
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "charts/chart_setup.h"
#include "charts/data_analysis.h"
#include "charts/display_mode.h"
#include "entry/aerobic_entry.h"
#include "entry/bodybuilding_entry.h"
#include "entry/physical_entry.h"
#include "kit/kit.h"
#include "lists/exercise_lists.h"
#include "records/data_places.h"
#include "records/file_system.h"
#include "shell/data_location.h"
#include "shell/emergency_save.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "shell/run_program.h"
#include "terminal/video_display.h"
#include "tty/terminal_ncurses.h"

namespace {

// Answers the help and version options directly; with no arguments it opens the terminal, builds
// the kit and the program state on it, and hands control to the shell with a table of screens to
// open. The shell ends by returning a status or by throwing, and run() turns both into the exit
// status. Messages for stderr wait until the terminal has been restored. The exit codes are
// repeated in the help text, so change both together.
constexpr int kUsageError = 2;
// Has the same value as EXIT_FAILURE on POSIX systems, so status 1 also results from an unexpected
// exception in run().
constexpr int kNoTerminal = 1;

void print_usage(std::FILE* out) {
  std::fputs(
      "Usage: norbix [-h | --help | --version]\n"
      "\n"
      "Norbix is a personal fitness log for one user: body measurements, aerobic\n"
      "and bodybuilding exercise, day by day, with statistics and charts.  It runs\n"
      "full-screen in a terminal of at least 80 x 25 and is used with the keyboard\n"
      "alone.  Without options it starts the program.\n"
      "\n"
      "Where the data lives:\n"
      "  At start-up you choose the data drive.  \"1. Current Drive\\Path\" is your\n"
      "  data directory: the one NORBIX_DATA_DIR names; else $XDG_DATA_HOME/norbix\n"
      "  (~/.local/share/norbix when XDG_DATA_HOME is not set), made on first use\n"
      "  with mode 0700.  A directory beside the norbix program that already holds\n"
      "  fty.dat is still used when NORBIX_DATA_DIR is not set.  The drive selection\n"
      "  screen shows the directory on its \"Current Drive\\Path:\" line.  Drives\n"
      "  A: to D: are the directories named by NORBIX_DRIVE_A .. NORBIX_DRIVE_D; a\n"
      "  drive whose variable is not set or names no directory is a drive that is\n"
      "  not ready.  The data files are fty.dat and f1.dat .. f4.dat; the master\n"
      "  exercise lists famlist.dat and fbmlist.dat come with the program (from the\n"
      "  data directory, beside the program, or ../share/norbix from it).  On a new\n"
      "  drive, choose EXIT/MISC and 3. CREATE DATA FILES first.\n"
      "\n"
      "Environment:\n"
      "  NORBIX_DATA_DIR            data directory for \"Current Drive\\Path\"\n"
      "  XDG_DATA_HOME, HOME        where the data directory is by default\n"
      "  NORBIX_DRIVE_A .. _D       directories standing for drives A: .. D:\n"
      "  NO_COLOR                   when set and not empty: no colours\n"
      "  NORBIX_GRAPHICS            sixel, kitty or none: how charts reach the\n"
      "                             terminal's pixels (default: ask the terminal)\n"
      "  NORBIX_FRAMES_DIR          write every chart picture as a PNG file here\n"
      "\n"
      "Keys a terminal may not pass on have alternatives:\n"
      "  Alt+1 .. Alt+9, Alt+0   F1 .. F9, F10\n"
      "  Alt+X                   Ctrl+F10 (confirms EXIT)\n"
      "  Alt+M                   Alt+F1\n"
      "  Alt+, or Alt+<          Ctrl+Left\n"
      "  Alt+. or Alt+>          Ctrl+Right\n"
      "  Alt+PgUp                Ctrl+PgUp\n"
      "Under tmux, lower its escape delay (set -sg escape-time 10) so that Esc\n"
      "is not taken for the start of an Alt key.\n"
      "\n"
      "Exit status: 0, or 111 after CREATE DATA FILES; 1 when there is no terminal\n"
      "to run on; 2 for a bad option.  See norbix(1) and norbix-tool(1).\n",
      out);
}

// The screens of the layers above the shell, for the main menu to open.
norbix::ScreenTable program_screens() {
  norbix::ScreenTable screens;
  // The three entry screens and the chart setup receive months and drive from the caller and pass
  // them on unchanged; the other screens take the program alone. No lambda captures anything, so
  // the table can be copied or outlive this function.
  screens.aerobic = [](norbix::Program& p, int months, int drive) {
    norbix::enter_aerobic_data(p, months, drive);
  };
  screens.bodybuilding = [](norbix::Program& p, int months, int drive) {
    norbix::enter_bodybuilding_data(p, months, drive);
  };
  screens.physical = [](norbix::Program& p, int months, int drive) {
    norbix::enter_physical_data(p, months, drive);
  };
  screens.chart_setup = [](norbix::Program& p, int months, int drive) {
    norbix::select_charts(p, months, drive);
  };
  screens.exercise_lists = [](norbix::Program& p) { norbix::maintain_exercise_lists(p); };
  screens.display_mode = [](norbix::Program& p) { norbix::select_display_mode(p); };
  screens.analysis = [](norbix::Program& p) { norbix::data_analysis(p); };
  return screens;
}

// Owns everything the program uses. Locals are destroyed in reverse order, so the terminal,
// declared first, outlives the kit and the program built on it.
int run(const char* argv0) {
  std::string error;
  std::unique_ptr<norbix::NcursesTerminal> terminal = norbix::NcursesTerminal::open(error);
  if (!terminal) {
    // Nothing has taken over the screen at this point, so the reason can be printed at once.
    std::fprintf(stderr, "norbix: %s\n", error.c_str());
    return kNoTerminal;
  }

  norbix::PosixFileSystem files;
  norbix::Kit kit(*terminal);
  // Large (two data images): kept off the stack.
  auto program = std::make_unique<norbix::Program>(kit);
  // The program gets a plain pointer to this local, which is declared earlier and so outlives it.
  program->files = &files;
  // Passes environment lookups in as a function; it yields null for a variable that is not set.
  const auto env = [](const char* name) -> const char* { return std::getenv(name); };
  // Must come before make_data_directory, which is given only the program and so relies on the
  // location already stored there.
  norbix::locate_data(*program, norbix::records::executable_directory(argv0), env);
  // A directory that cannot be made is reported by the file pop-ups when
  // the master file is opened there.
  (void)norbix::make_data_directory(*program);
  std::unique_ptr<norbix::VideoDisplay> display = norbix::make_display(*terminal, kit, env);
  // Ownership stays with the local unique_ptr, which has to last until run_program and the save
  // after a closed terminal are done.
  program->display = display.get();

  int status = 0;
  std::string failure;
  try {
    status = norbix::run_program(*program, program_screens());
  } catch (const norbix::TerminalClosed& closed) {
    // The terminal is gone but the program state still exists here, so the save can work on it;
    // its result becomes the exit status.
    status = norbix::save_after_terminal_closed(*program, closed);
  } catch (const norbix::ProgramEnd& end) {
    status = end.status;
  } catch (const std::exception& e) {
    // The text is copied because the exception object ends with its handler, while the message is
    // printed only after the restore.
    failure = e.what();
    status = EXIT_FAILURE;
  }
  // Every way out gives the terminal back before anything is printed.
  terminal->restore();
  // Text held back during the full-screen run comes out first, then the failure, if there was one.
  if (!program->deferred_stderr.empty()) std::fputs(program->deferred_stderr.c_str(), stderr);
  if (!failure.empty()) std::fprintf(stderr, "norbix: %s\n", failure.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    // An option counts only when it stands alone: with "norbix --help x" argc is 3, both tests
    // fail, and the call ends in the error below with status 2.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
      print_usage(stdout);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      // The two strings are joined at compile time, so NORBIX_VERSION must be defined as a string
      // literal.
      std::puts("norbix " NORBIX_VERSION);
      return 0;
    }
    std::fprintf(stderr, "norbix: unknown option '%s' (try norbix --help)\n", argv[1]);
    return kUsageError;
  }
  // argc can be 0, in which case argv[0] is null; run() then gets an explicit null for the
  // program's path.
  return run(argc > 0 ? argv[0] : nullptr);
}
