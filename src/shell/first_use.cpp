#include "shell/first_use.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "shell/data_location.h"
#include "store/images.h"
#include "store/monthly_files.h"
#include "text/cp437.h"

namespace norbix {

namespace {

constexpr int kBoxColour = 8;
constexpr int kBorderColour = 16;

// A bordered box of `lines` (each printed at column 0), hidden until
// shown; -1 when the kit refuses it.
WindowId open_box(Kit& kit, int row, int col, int cols, std::initializer_list<std::string> lines) {
  const WindowId box = kit.window_open(static_cast<int>(lines.size()), cols, kBoxColour, 0);
  if (box < 0) return box;
  kit.window_move(box, row, col);
  kit.window_set_border(box, kBorderColour, kDoubleBox);
  int r = 0;
  for (const std::string& line : lines) kit.print_at(box, r++, 0, line);
  return box;
}

// Shows a box of `lines` over everything, waits for a key and closes it,
// making the window current before current again.
void tell(Kit& kit, int row, int col, int cols, std::initializer_list<std::string> lines) {
  const WindowId before = kit.window_select(-1);
  const WindowId box = open_box(kit, row, col, cols, lines);
  if (box < 0) return;
  kit.window_show(box, 1);
  kit.key_get();
  kit.window_close(box, before);
}

}  // namespace

DriveVariableHint::DriveVariableHint(Program& program, int drive) : kit_(program.kit) {
  const char* variable = records::drive_variable(drive);
  if (variable == nullptr) return;
  const std::filesystem::path& dir = program.drive_dirs[static_cast<std::size_t>(drive - 1)];
  const std::string name(variable);
  if (dir.empty()) {
    box_ =
        open_box(kit_, 18, 18, 43,
                 {"  " + name + " is not set: set it to the",
                  "  directory that stands for drive " + std::string(1, drive_letter(drive)) + ":,",
                  "  then start Norbix again."});
  } else {
    box_ = open_box(kit_, 18, 18, 43,
                    {"  " + name + " names no directory:", "  " + cp437::fit_end(dir.string(), 39),
                     "  Make it, or set " + name + " anew."});
  }
  if (box_ >= 0) kit_.window_show(box_, 1);
}

DriveVariableHint::~DriveVariableHint() {
  if (box_ >= 0) kit_.window_close(box_, -1);
}

bool data_files_missing(const Program& program) {
  // A master file that holds anything at all was made, and is damaged when
  // it lacks the mark or the names (cut short, say): the date stops on it
  // with the reading box instead of sending the user to make new files.
  const auto& bytes = program.pty.bytes;
  return store::master_fields(program.pty).created_flag() != 1 &&
         !store::monthly_file_names_valid(program.pty) &&
         std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

bool tell_if_no_data_files(Program& program) {
  if (!data_files_missing(program)) return false;
  tell(
      program.kit, 9, 13, 54,
      {"", "  There are no data files on this drive yet.", "  To make them, choose EXIT/MISC, then",
       "  3. CREATE DATA FILES.  Norbix ends after that;", "  start it again to enter your data.",
       "", "  Press any key to return to the menu."});
  return true;
}

void tell_program_ends_for_new_files(Program& program) {
  tell(program.kit, 18, 13, 54,
       {"  Norbix ends now.  The next start uses the new",
        "  data files.                Press any key to end."});
}

void tell_files_not_created(Program& program) {
  tell(program.kit, 16, 13, 54,
       {"  The new data files could not be written, so the",
        "  files here are as they were.  Norbix ends now;",
        "  mend the disk, then run CREATE DATA FILES again.", "  Press any key to end."});
}

}  // namespace norbix
