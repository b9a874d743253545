#include "lists/exercise_lists.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "lists/list_form.h"
#include "lists/list_menu.h"
#include "lists/moved_list_save.h"
#include "records/list_moves.h"
#include "records/list_sort.h"
#include "shell/data_location.h"
#include "shell/error_box.h"
#include "shell/file_access.h"
#include "shell/key_legend.h"
#include "shell/unsaved_month.h"
#include "store/images.h"

namespace norbix {

namespace {

constexpr const char* kMemoryError = "Memory-Error!";
constexpr const char* kMemoryText = "Check CPU/Memory, Then REBOOT!";
constexpr const char* kDiskText = "Check Disk and Drive, Then REBOOT!";

constexpr int kWindowColour = 1;
constexpr int kBorderColour = 13;
constexpr int kFormRows = 51;
constexpr int kFormVisibleRows = 14;

// The screen's two lasting windows and the window current before them.
struct ListScreen {
  Program& program;
  WindowId previous = -1;
  WindowId legend = -1;
  WindowId main = -1;

  Kit& kit() { return program.kit; }

  void close() {
    for (WindowId w : {main, legend}) {
      if (w >= 0) {
        kit().window_clear(w);
        kit().window_close(w);
      }
    }
    main = legend = -1;
    if (previous >= 0) kit().window_select(previous);
  }
};

// The kit refused a window: the console form of the error box, with the
// kit's result as the special code.
void window_refused(Program& program, int code, WindowId result) {
  error_box(program, kMemoryError, kMemoryText, code, 1, static_cast<unsigned>(result));
}

bool open_windows(ListScreen& screen) {
  Kit& kit = screen.kit();
  screen.legend = kit.window_open(4, 80, kWindowColour, 0);
  if (screen.legend < 0) {
    window_refused(screen.program, 124, screen.legend);
    screen.legend = -1;
    return false;
  }
  kit.window_move(screen.legend, 21, 0);
  const std::array<std::array<int, 4>, 4> legend_rows = {{
      {19, 19, 19, 19},
      {19, 2, 19, 19},
      {14, 16, 15, 1},
      {19, 19, 19, 3},
  }};
  for (int row = 0; row < 4; ++row) show_key_legend(kit, screen.legend, row, legend_rows[row]);
  kit.window_show(screen.legend, 1);

  screen.main = kit.window_open(19, 78, kWindowColour, 1);
  if (screen.main < 0) {
    window_refused(screen.program, 1241, screen.main);
    screen.main = -1;
    return false;
  }
  kit.window_move(screen.main, 1, 1);
  kit.window_set_border(screen.main, kBorderColour, kDoubleBox);
  kit.window_show(screen.main, 1);
  return true;
}

std::span<std::uint8_t> personal_list_bytes(Program& program, int list_kind) {
  return list_kind == kListBodybuilding ? store::bodybuilding_list_bytes(program.pty)
                                        : store::aerobic_list_bytes(program.pty);
}

// Steps from the work list to the saved list: one form of the chosen mode
// and kind.  Returns false when a failure ends the screen.
bool edit_list(ListScreen& screen, int list_mode, int list_kind) {
  Program& program = screen.program;
  Kit& kit = screen.kit();
  const bool bodybuilding = list_kind == kListBodybuilding;
  const std::size_t entry_size =
      bodybuilding ? store::bodybuilding_list_entry_size : store::aerobic_list_entry_size;
  const std::size_t work_size = store::master_list_count * entry_size;

  // The work list starts as zero bytes.  It is small, but the screen can
  // still say so when memory runs out instead of ending the program.
  std::unique_ptr<std::uint8_t[]> work_bytes(new (std::nothrow) std::uint8_t[work_size]());
  if (!work_bytes) {
    error_box(program, kMemoryError, kMemoryText, bodybuilding ? 121 : 120, kErrorBoxWindow);
    return false;
  }
  const std::span<std::uint8_t> work(work_bytes.get(), work_size);
  program.entry_message = list_range_text(list_kind);

  const std::span<std::uint8_t> personal = personal_list_bytes(program, list_kind);
  if (list_mode == kListMaster) {
    const FileAnswer result = read_data_file(
        program,
        std::string(bodybuilding ? store::kBodybuildingListFileName : store::kAerobicListFileName),
        work, program.data_drive,
        bodybuilding ? "Problem is with the Master Bodybldg. File!"
                     : "Problem is with the Master Aerobic File!");
    if (result == FileAnswer::kGaveUp) {
      error_box(program, "Error-Reading Disk Files!", kDiskText, bodybuilding ? 1221 : 122,
                kErrorBoxWindow);
      return false;
    }
  } else {
    std::copy(personal.begin(), personal.end(), work.begin());
  }

  ListForm list(program, list_mode, list_kind, work);
  write_list_form_headings(kit, screen.main, list);
  const WindowId form_window = kit.window_open(kFormRows, 78, kWindowColour, 1);
  if (form_window < 0) {
    window_refused(program, 1242, form_window);
    return false;
  }
  kit.window_set_view(form_window, kFormVisibleRows, 78);
  kit.window_move(form_window, 5, 1);
  kit.window_show(form_window, 1);

  kit.cursor_on();
  const FormEnd end = run_list_form(list, form_window);
  kit.cursor_off();

  // "2. YES ABORT" on a master selection means that nothing is to be taken
  // over; replacing the personal list with whatever numbers the master file
  // itself carries would throw the user's list away.
  const bool keep_personal = list_mode == kListMaster && end == FormEnd::kEscaped;
  if (!keep_personal) {
    const std::vector<std::size_t> order =
        records::sort_and_compact(work, entry_size, static_cast<std::size_t>(list.entry_count()));
    const records::ListKind kind =
        bodybuilding ? records::ListKind::kBodybuilding : records::ListKind::kAerobic;
    const records::ListMoves moves =
        records::work_out_list_moves(kind, personal, order, list_mode == kListMaintain);
    if (!moves.moves_nothing()) {
      // The exercises' values go with them, all files in one change.
      const MovedSave moved = save_moved_list(program, kind, work.first(personal.size()), moves);
      if (moved == MovedSave::kGaveUp) {
        kit.window_close(form_window);
        return false;
      }
      if (moved != MovedSave::kNothingMoved) {
        kit.window_clear(form_window);
        kit.window_close(form_window, screen.main);
        return true;
      }
    }
    std::copy_n(work.begin(), personal.size(), personal.begin());
  }

  // While a month is only in memory, fty.dat waits for it (its figures
  // count the month's days): the new list stays in memory with it.
  if (!save_month_before_master(program)) {
    program.master_dirty = 1;
    kit.window_clear(form_window);
    kit.window_close(form_window, screen.main);
    return true;
  }
  const FileAnswer saved =
      write_data_file(program, std::string(store::kMasterFileName), program.pty.bytes,
                      program.data_drive, "Problem is with the Master Data File.");
  if (saved == FileAnswer::kGaveUp) {
    // The new list stays in memory; exit then saves it with the rest.
    program.master_dirty = 1;
    error_box(program, "Error-Writing Disk Files!", kDiskText, 125, kErrorBoxWindow);
    kit.window_close(form_window);
    return false;
  }

  kit.window_clear(form_window);
  kit.window_close(form_window, screen.main);
  return true;
}

}  // namespace

void maintain_exercise_lists(Program& program) {
  Kit& kit = program.kit;
  FormSettings& settings = kit.form_settings();
  settings.finish_keys[0] = keys::kF10;
  settings.finish_keys[1] = keys::kF10;
  settings.erase_key = keys::kF2;

  ListScreen screen{program};
  screen.previous = kit.window_select(-1);
  if (!open_windows(screen)) {
    screen.close();
    return;
  }

  for (;;) {
    const int list_mode = choose_list_mode(kit, screen.main);
    if (list_mode == kListExit) break;
    const int list_kind = choose_list_kind(kit, screen.main, list_mode);
    if (list_kind < 0) continue;
    if (!edit_list(screen, list_mode, list_kind)) break;
  }
  screen.close();
}

}  // namespace norbix
