// The targets that drive screens with the key script.
#include <memory>

#include "charts/chart_setup.h"
#include "charts/data_analysis.h"
#include "charts/display_mode.h"
#include "entry/aerobic_entry.h"
#include "entry/bodybuilding_entry.h"
#include "entry/physical_entry.h"
#include "fuzz_input.h"
#include "lists/exercise_lists.h"
#include "shell/main_menu.h"
#include "shell/run_program.h"
#include "targets.h"
#include "terminal/video_display.h"

namespace norbix::fuzz {

namespace {

ScreenTable all_screens() {
  ScreenTable t;
  t.aerobic = [](Program& p, int months, int drive) { enter_aerobic_data(p, months, drive); };
  t.bodybuilding = [](Program& p, int months, int drive) {
    enter_bodybuilding_data(p, months, drive);
  };
  t.physical = [](Program& p, int months, int drive) { enter_physical_data(p, months, drive); };
  t.chart_setup = [](Program& p, int months, int drive) { select_charts(p, months, drive); };
  t.exercise_lists = [](Program& p) { maintain_exercise_lists(p); };
  t.display_mode = [](Program& p) { select_display_mode(p); };
  t.analysis = [](Program& p) { data_analysis(p); };
  return t;
}

// The images as the screens find them after start-up: the master file as
// it is read (a short one fills the front), no monthly file loaded.
void load_master(Program& p, const FuzzInput& in) {
  std::copy(in.master.begin(), in.master.end(), p.pty.bytes.begin());
}

}  // namespace

int startup_menu(const std::uint8_t* data, std::size_t size) {
  const FuzzInput in = split_input(data, size);
  FuzzProgram fp(in);
  // A display that speaks sixel, so that the graphics modes and the chart
  // layer are reached too; frames are kept in memory.
  fp.terminal().set_graphics(GraphicsProtocol::kSixel);
  const std::unique_ptr<VideoDisplay> display = make_display(
      fp.terminal(), fp.program().kit, [](const char*) -> const char* { return nullptr; });
  fp.program().display = display.get();
  run_guarded(fp, [&] { run_program(fp.program(), all_screens()); });
  return 0;
}

int entry_screens(const std::uint8_t* data, std::size_t size) {
  FuzzInput in = split_input(data, size);
  const int which = in.keys.empty() ? 0 : in.keys.front() % 3;
  if (!in.keys.empty()) in.keys.erase(in.keys.begin());
  FuzzProgram fp(in);
  Program& p = fp.program();
  load_master(p, in);
  run_guarded(fp, [&] {
    switch (which) {
      case 0:
        enter_aerobic_data(p, 4, kProgramDrive);
        break;
      case 1:
        enter_bodybuilding_data(p, 4, kProgramDrive);
        break;
      default:
        enter_physical_data(p, 4, kProgramDrive);
        break;
    }
  });
  return 0;
}

int exercise_lists(const std::uint8_t* data, std::size_t size) {
  const FuzzInput in = split_input(data, size);
  FuzzProgram fp(in);
  load_master(fp.program(), in);
  run_guarded(fp, [&] { maintain_exercise_lists(fp.program()); });
  return 0;
}

int chart_setup(const std::uint8_t* data, std::size_t size) {
  const FuzzInput in = split_input(data, size);
  FuzzProgram fp(in);
  load_master(fp.program(), in);
  run_guarded(fp, [&] { select_charts(fp.program(), 4, kProgramDrive); });
  return 0;
}

}  // namespace norbix::fuzz
